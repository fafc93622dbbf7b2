// FindBytes: the first occurrence of a byte string in another, bytes compared
// exactly, at any byte offset. The platform's fastest search: glibc's memmem
// on Linux; Windows has none, and its build searches with the standard
// library.
#ifndef ARTICLECHECK_DATA_FIND_BYTES_H_
#define ARTICLECHECK_DATA_FIND_BYTES_H_

#include <cstddef>

namespace articlecheck {

// A pointer to the first occurrence of needle[0, needle_size) in
// haystack[0, haystack_size); nullptr when there is none. An empty needle
// is found at the start. Any thread may call.
const char* FindBytes(const char* haystack, std::size_t haystack_size, const char* needle,
                      std::size_t needle_size);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_FIND_BYTES_H_
