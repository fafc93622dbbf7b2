/*
 * Linux build of FindBytes: glibc's memmem does the search, and its void pointer result is cast
 * back to char.
 */
#include <string.h>

#include "data/find_bytes.h"

namespace articlecheck {

const char* FindBytes(const char* haystack, std::size_t haystack_size, const char* needle,
                      std::size_t needle_size) {
  return static_cast<const char*>(memmem(haystack, haystack_size, needle, needle_size));
}

}  // namespace articlecheck
