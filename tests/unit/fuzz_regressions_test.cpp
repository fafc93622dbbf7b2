// Faults found by the fuzz targets of tests/fuzz, each pinned by the smallest
// case that shows it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"

namespace articlecheck {
namespace {

// A group-readable settings file without a cookie list was refused when the
// settings read into already held cookies (from a cookie file, say): the
// privacy check looked at the merged result instead of at the file.
TEST(FuzzRegressionsTest, ReadableSettingsFileWithoutCookiesKeepsTheCallersCookies) {
  char dir[] = "/tmp/fuzz_regressions_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/settings.ini";
  std::ofstream(path, std::ios::binary) << "search_host = h\n";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  Settings settings;
  settings.cookie_list = "before=1";
  std::string error;
  EXPECT_TRUE(LoadSettings(path, &settings, &error)) << error;
  EXPECT_EQ(settings.search_host, "h");
  EXPECT_EQ(settings.cookie_list, "before=1");

  // The file itself holding cookies still has to be private.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "cookie_list = a=1\n";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  EXPECT_FALSE(LoadSettings(path, &settings, &error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos);

  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace articlecheck
