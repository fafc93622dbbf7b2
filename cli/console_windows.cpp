#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "cli/console.h"
#include "data/wide_text_windows.h"

namespace articlecheck {
namespace {

// The console behind `stream`, or nullptr when it is a pipe or a file.
HANDLE ConsoleOf(std::FILE* stream) {
  const intptr_t os_handle = _get_osfhandle(_fileno(stream));
  if (os_handle == -1) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Set by the console control handler, which runs on a thread of its own.
std::atomic<int> g_stop_status{0};
std::atomic<HANDLE> g_stop_event{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      g_stop_status.store(130);
      if (HANDLE event = g_stop_event.load()) SetEvent(event);
      // Handled: the process is not ended by the system (for a closing
      // console, not before this handler returns).
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

void PrepareStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The progress line redraws itself with terminal sequences.
  if (HANDLE console = ConsoleOf(stderr)) {
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode)) {
      SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
}

bool IsTerminal(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

const char* EndOfInputKeys() { return "Ctrl-Z, then Return"; }

void WriteText(std::FILE* stream, std::string_view utf8) {
  HANDLE console = ConsoleOf(stream);
  if (console == nullptr) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    return;
  }
  // Whatever the stream still buffers goes first, in order.
  std::fflush(stream);
  const std::wstring wide = Utf8ToWide(utf8);
  const wchar_t* p = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(left < 16384 ? left : 16384);
    if (!WriteConsoleW(console, p, chunk, &written, nullptr) || written == 0) break;
    p += written;
    left -= written;
  }
}

std::FILE* OpenForReading(const std::string& path) {
  return _wfopen(Utf8ToWide(path).c_str(), L"rb");
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

StopRequests::StopRequests() {
  g_stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

StopRequests::~StopRequests() {
  SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
  if (HANDLE event = g_stop_event.exchange(nullptr)) CloseHandle(event);
}

int StopRequests::Take(std::chrono::milliseconds wait) {
  int status = g_stop_status.exchange(0);
  HANDLE event = g_stop_event.load();
  if (status != 0 || event == nullptr) return status;
  WaitForSingleObject(event, static_cast<DWORD>(wait.count()));
  ResetEvent(event);
  return g_stop_status.exchange(0);
}

void ExitNow(int status) { _exit(status); }

}  // namespace articlecheck
