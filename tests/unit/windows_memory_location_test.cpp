// The memory's file on Windows: its folders and the file itself are made
// when missing (the database is opened without permission to create it),
// also under a folder with Chinese characters in its name, so the memory
// of earlier checks opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/memory_location.h"
#include "storage/memory_store.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

class MemoryLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("memory_location_test_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MemoryLocationTest, MakesMissingFoldersAndTheFileSoTheMemoryOpens) {
  // Two missing levels: "文章检测\记忆".
  const fs::path file = dir_ / u8"文章检测" / u8"记忆" / "memory.sqlite3";
  const std::string path = Utf8Path(file);
  std::string error;
  ASSERT_TRUE(PrepareMemoryFile(path, &error)) << error;
  EXPECT_TRUE(fs::is_regular_file(file));
  // Again, with the file there.
  ASSERT_TRUE(PrepareMemoryFile(path, &error)) << error;

  std::string problem;
  std::unique_ptr<MemoryStore> memory = MemoryStore::Open(path, MemoryStore::Options{}, &problem);
  EXPECT_NE(memory, nullptr);
  EXPECT_EQ(problem, "");
}

TEST_F(MemoryLocationTest, AFolderInThePlaceOfTheFileIsAProblem) {
  fs::create_directories(dir_ / "memory.sqlite3");
  const std::string path = Utf8Path(dir_ / "memory.sqlite3");
  std::string error;
  EXPECT_FALSE(PrepareMemoryFile(path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace articlecheck
