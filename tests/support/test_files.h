// Whole files read and written by tests.
#ifndef ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_
#define ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace articlecheck {

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Replaces the file at `path` with `content` and gives it `mode` (private to
// its owner unless told otherwise).
void WriteFile(const std::string& path, std::string_view content, mode_t mode = 0600);

// The UTF-8 form of `path`, as the program's functions take file names
// (on Windows not the narrow form, which is in the system's code page).
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_TEST_FILES_H_
