// Whole files read and written by tests.
#ifndef ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_
#define ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_

#include <sys/types.h>

#include <string>
#include <string_view>

namespace articlecheck {

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Replaces the file at `path` with `content` and gives it `mode` (private to
// its owner unless told otherwise).
void WriteFile(const std::string& path, std::string_view content, mode_t mode = 0600);

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_
