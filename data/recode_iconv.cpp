#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "data/ascii.h"
#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// Every conversion goes through UTF-32 in the middle: decoding errors (bytes
// of the source) and encoding errors (characters the target lacks) are then
// told apart, and each gets its own "?".
constexpr char kWideCharset[] = "UTF-32LE";
constexpr char kWideSubstitute[4] = {'?', 0, 0, 0};
constexpr std::size_t kWideUnit = 4;
// Room for one substitute in any target form.
constexpr std::size_t kSubstituteRoom = 32;

// One descriptor per conversion call: iconv keeps shift state in it, so it
// must never be shared between threads.
class Descriptor {
 public:
  Descriptor(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Descriptor() {
    if (ok()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

std::string IconvName(std::string_view name) {
  if (EqualsIgnoringAsciiCase(name, "GBK")) return kGbkCharset;
  return std::string(name);
}

// Runs `input` through `cd`, appending to *out. When the descriptor stops at
// input it cannot take (an invalid or unconvertible sequence, or an incomplete
// one at the end), `substitute(cd, buffer)` writes the replacement into a
// buffer of kSubstituteRoom bytes and returns its length, and `skip` input bytes are stepped
// over; the conversion then goes on. `expansion` is a first guess of output
// bytes per input byte. The output buffer only ever grows (geometrically),
// so input full of faults still converts in linear time.
template <typename Substitute>
void RunIconv(iconv_t cd, std::string_view input, std::size_t skip, std::size_t expansion,
              std::string* out, Substitute substitute) {
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  std::size_t used = out->size();
  auto ensure_room = [&](std::size_t want) {
    if (out->size() - used < want) out->resize(used + std::max(want, out->size()));
  };
  while (in_left > 0) {
    ensure_room(in_left * expansion + 16);
    char* dst = out->data() + used;
    std::size_t room = out->size() - used;
    std::size_t result = iconv(cd, &in, &in_left, &dst, &room);
    used = dst - out->data();
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      ensure_room(out->size() + 64);
      continue;
    }
    // EILSEQ or EINVAL; in points at the start of the offending sequence.
    char replacement[kSubstituteRoom];
    std::size_t length = substitute(cd, replacement);
    ensure_room(length);
    std::memcpy(out->data() + used, replacement, length);
    used += length;
    std::size_t n = std::min(skip, in_left);
    in += n;
    in_left -= n;
  }
  // Stateful targets close with a shift sequence.
  for (;;) {
    ensure_room(64);
    char* dst = out->data() + used;
    std::size_t room = out->size() - used;
    std::size_t result = iconv(cd, nullptr, nullptr, &dst, &room);
    used = dst - out->data();
    if (result != static_cast<std::size_t>(-1) || errno != E2BIG) break;
    ensure_room(out->size() + 64);
  }
  out->resize(used);
}

// Source bytes to UTF-32; every byte that does not begin a valid sequence
// becomes one U+003F.
std::string DecodeToWide(iconv_t cd, std::string_view input) {
  std::string wide;
  RunIconv(cd, input, 1, kWideUnit, &wide, [](iconv_t, char* buffer) {
    std::memcpy(buffer, kWideSubstitute, kWideUnit);
    return kWideUnit;
  });
  return wide;
}

// UTF-32 to the target; every character the target lacks becomes "?" in the
// target's own form.
std::string EncodeFromWide(iconv_t cd, std::string_view wide) {
  std::string out;
  RunIconv(cd, wide, kWideUnit, 1, &out, [](iconv_t cd, char* buffer) -> std::size_t {
    char* in = const_cast<char*>(kWideSubstitute);
    std::size_t in_left = kWideUnit;
    char* dst = buffer;
    std::size_t room = kSubstituteRoom;
    if (iconv(cd, &in, &in_left, &dst, &room) == static_cast<std::size_t>(-1)) return 0;
    return dst - buffer;
  });
  return out;
}

std::string RecodeOrThrowBadAlloc(std::string_view input, std::string_view from,
                                  std::string_view to, bool* ok) {
  Descriptor decoder(kWideCharset, IconvName(from));
  Descriptor encoder(IconvName(to), kWideCharset);
  if (ok != nullptr) *ok = decoder.ok() && encoder.ok();
  if (!decoder.ok() || !encoder.ok()) return {};
  return EncodeFromWide(encoder.get(), DecodeToWide(decoder.get(), input));
}

}  // namespace

// Failures come back as empty text, out-of-memory included: nothing here
// throws to the caller. Only std::bad_alloc is caught: anything else, a
// stopping thread's unwinding among it, passes through.
std::string Recode(std::string_view input, std::string_view from, std::string_view to, bool* ok) {
  try {
    return RecodeOrThrowBadAlloc(input, from, to, ok);
  } catch (const std::bad_alloc&) {
    if (ok != nullptr) *ok = false;
    return {};
  }
}

}  // namespace articlecheck
