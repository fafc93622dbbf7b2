#include <string_view>

#include "data/find_bytes.h"

namespace articlecheck {

// The standard library's search: the first byte by memchr, then the rest
// compared; the callers bound how far a run of near-misses can go before
// their own linear search takes over.
const char* FindBytes(const char* haystack, std::size_t haystack_size, const char* needle,
                      std::size_t needle_size) {
  const std::string_view text(haystack, haystack_size);
  const std::size_t at = text.find(std::string_view(needle, needle_size));
  return at == std::string_view::npos ? nullptr : haystack + at;
}

}  // namespace articlecheck
