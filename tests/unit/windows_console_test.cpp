// The command-line tool's console edge on Windows: UTF-8 goes to a pipe or a
// file as the same bytes and to a console as wide characters, and Ctrl-C
// reaches the stop requests as exit status 130.
//
// The console test needs standard output on a console that shows text: under
// wine, in a terminal (tools/windows-check.sh runs this program once so, with
// ARTICLECHECK_TEST_CONSOLE=1, which turns a missing console into a
// failure); elsewhere it is skipped. The Ctrl-C test gives the process a
// console of its own, so it comes last.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/console.h"
#include "data/wide_text_windows.h"

namespace articlecheck {
namespace {

// "检测成功：2 篇" and an ASCII tail: Chinese, full-width punctuation, digits.
const std::string kText =
    "\xe6\xa3\x80\xe6\xb5\x8b\xe6\x88\x90\xe5\x8a\x9f\xef\xbc\x9a"
    "2 \xe7\xaf\x87 ok";

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  int n = 0;
  while ((n = _read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  return bytes;
}

TEST(ConsoleTest, PipesAndFilesGetTheUtf8BytesUnchanged) {
  int ends[2];
  ASSERT_EQ(_pipe(ends, 1 << 16, _O_BINARY), 0);
  std::FILE* pipe = _fdopen(ends[1], "wb");
  ASSERT_NE(pipe, nullptr);
  EXPECT_FALSE(IsTerminal(pipe));
  WriteText(pipe, kText);
  WriteText(pipe, "\n");
  std::fclose(pipe);
  EXPECT_EQ(ReadToEnd(ends[0]), kText + "\n");
  _close(ends[0]);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(IsTerminal(file));
  WriteText(file, kText);
  std::fflush(file);
  std::rewind(file);
  EXPECT_EQ(ReadToEnd(_fileno(file)), kText);
  std::fclose(file);
}

TEST(ConsoleTest, AConsoleGetsTheTextAsWideCharacters) {
  // Standard output, as the tool writes it; read back from the screen.
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || screen == INVALID_HANDLE_VALUE) {
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    if (std::getenv("ARTICLECHECK_TEST_CONSOLE") != nullptr) FAIL() << "no console to write to";
    GTEST_SKIP() << "standard output is no console (run in a terminal)";
  }
  EXPECT_TRUE(IsTerminal(stdout));
  // The text starts a line of its own, so the cursor's row holds it from its
  // first column on. (Bytes written to the console unconverted would show
  // as other characters: the console reads them in its own code page.)
  WriteText(stdout, "\n" + kText);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()),
                                          COORD{0, info.dwCursorPosition.Y}, &read));
  row.resize(read);
  WriteText(stdout, "\n");
  CloseHandle(screen);
  const std::wstring expected = Utf8ToWide(kText);
  EXPECT_EQ(WideToUtf8(row.substr(0, expected.size())), kText);
}

// (Ctrl-Break and closing the console take the same path in the handler;
// wine generates neither, so only Ctrl-C is sent here.)
TEST(StopRequestsTest, CtrlCIsTakenAsExitStatus130) {
  // A console of the process's own: the event reaches no other program.
  // (Under wine without a terminal such a console shows no text, but it
  // delivers control events.)
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  StopRequests requests;
  EXPECT_EQ(requests.Take(std::chrono::milliseconds(0)), 0);
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    // The handler runs on a thread of its own; Take returns when it has.
    EXPECT_EQ(requests.Take(std::chrono::seconds(30)), 130);
    // Each press is taken once.
    EXPECT_EQ(requests.Take(std::chrono::milliseconds(0)), 0);
  }
}

}  // namespace
}  // namespace articlecheck
