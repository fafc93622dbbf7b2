// Reads arbitrary bytes as a settings file. Nothing crashes, a failed read
// leaves the settings untouched, a successful one holds only clean values,
// and no error message ever shows the cookie list.
//
// Input: the first byte picks where a line holding a known secret cookie
// list goes (or that none goes in), whether the file is private (mode 600)
// or readable by its group, and whether the settings read into already hold
// a cookie list; the rest is the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace articlecheck::fuzz {
namespace {

constexpr std::string_view kSecret = "Zq9xS3CR3TxC00KIEx7";

// A folder of this process for the settings file, made on first use and
// removed when the process exits.
char scratch_dir[] = "/tmp/articlecheck_settings_fuzz_XXXXXX";

void RemoveScratch() {
  ::unlink((std::string(scratch_dir) + "/settings.ini").c_str());
  ::rmdir(scratch_dir);
}

const std::string& ScratchFile() {
  static const std::string path = [] {
    if (mkdtemp(scratch_dir) == nullptr) std::abort();
    std::atexit(RemoveScratch);
    return std::string(scratch_dir) + "/settings.ini";
  }();
  return path;
}

void WriteFile(const std::string& path, std::string_view content, mode_t mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::fchmod(fd, mode) == 0);
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    FUZZ_CHECK(n > 0);
    written += static_cast<size_t>(n);
  }
  ::close(fd);
}

// The file with the secret line put in before line `line` (1-based), or at
// the end when the file has fewer lines.
std::string WithSecretLine(std::string_view file, int line) {
  size_t at = 0;
  for (int i = 1; i < line && at < file.size(); ++i) {
    size_t end = file.find('\n', at);
    at = end == std::string_view::npos ? file.size() : end + 1;
  }
  std::string secret_line = "cookie_list = " + std::string(kSecret) + "\n";
  std::string out(file.substr(0, at));
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out + secret_line + std::string(file.substr(at));
}

bool HasControlByte(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::string_view Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// True when some line of the file gives cookie_list a non-empty value.
bool FileSetsCookies(std::string_view file) {
  for (size_t begin = 0; begin < file.size();) {
    size_t end = file.find('\n', begin);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
    if (Trim(line.substr(0, equals)) == "cookie_list" && !Trim(line.substr(equals + 1)).empty()) {
      return true;
    }
  }
  return false;
}

bool SameSettings(const Settings& a, const Settings& b) {
  return a.search_host == b.search_host && a.article_host == b.article_host &&
         a.cookie_list == b.cookie_list && a.ca_file == b.ca_file && a.proxy == b.proxy;
}

void CheckAll(const std::uint8_t* data, size_t size) {
  InputReader in(data, size);
  std::uint8_t how = in.Byte();
  std::string_view body = in.Rest();
  int secret_line = how & 0x0F;  // 0: no secret line
  mode_t mode = (how & 0x10) != 0 ? 0640 : 0600;
  std::string file = secret_line == 0 ? std::string(body) : WithSecretLine(body, secret_line);
  const std::string& path = ScratchFile();
  WriteFile(path, file, mode);

  Settings before;
  before.search_host = "before.example";
  // Cookies the caller already holds (from a cookie file, say) are no
  // reason to refuse a settings file that holds none.
  if ((how & 0x20) != 0) before.cookie_list = "before=1";
  Settings settings = before;
  std::string error;
  bool ok = LoadSettings(path, &settings, &error);
  if (ok) {
    for (const std::string* value : {&settings.search_host, &settings.article_host,
                                     &settings.cookie_list, &settings.ca_file, &settings.proxy}) {
      FUZZ_CHECK(!HasControlByte(*value));
    }
    // A readable file that sets a cookie list is refused.
    if (mode != 0600) {
      FUZZ_CHECK(settings.cookie_list.empty() || settings.cookie_list == before.cookie_list);
    }
  } else {
    FUZZ_CHECK(SameSettings(settings, before));
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(error.find(kSecret) == std::string::npos);
    FUZZ_CHECK(error.find("S3CR3T") == std::string::npos);
    if (error.find("chmod 600") != std::string::npos) {
      FUZZ_CHECK(mode != 0600 && FileSetsCookies(file));
    }
  }
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}
