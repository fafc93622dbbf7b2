// Helpers shared by the fuzz targets: a check that aborts with a message, and
// a reader that takes small parameters from the front of a fuzz input.
#ifndef ARTICLECHECK_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define ARTICLECHECK_TESTS_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace articlecheck::fuzz {

// Prints the failed condition with its place and aborts, so that libFuzzer
// (or the corpus replay) records the input as a crash.
[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::articlecheck::fuzz::Fail(#condition, __FILE__, __LINE__))

// Hands out the bytes of a fuzz input from the front. Once the input is used
// up every read gives zero or the empty text, so any input is a valid one.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  bool Flag() { return (Byte() & 1) != 0; }

  // Up to `limit` bytes, the count given by the next byte.
  std::string_view Bytes(std::size_t limit) {
    std::size_t n = Byte() % (limit + 1);
    if (n > rest_.size()) n = rest_.size();
    std::string_view taken = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return taken;
  }

  // Everything not read yet.
  std::string_view Rest() {
    std::string_view taken = rest_;
    rest_ = {};
    return taken;
  }

 private:
  std::string_view rest_;
};

}  // namespace articlecheck::fuzz

#endif  // ARTICLECHECK_TESTS_FUZZ_FUZZ_SUPPORT_H_
