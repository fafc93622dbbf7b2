// The command-line tool's edge to its operating system: arguments, the
// standard streams, input files and the user's request to stop. One file per
// platform (console_posix.cpp, console_windows.cpp). Text in and out is
// UTF-8.
#ifndef ARTICLECHECK_CLI_CONSOLE_H_
#define ARTICLECHECK_CLI_CONSOLE_H_

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

// The arguments after the program name, in UTF-8 (on Windows read from the
// wide command line, whatever the system's code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Call first: a closed pipe on standard output must not end the process
// (POSIX), and the standard streams carry bytes unchanged (Windows: binary
// mode, and terminal sequences on the console).
void PrepareStreams();

// True when `stream` is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// The keys that end typed input on this system's terminal, for telling the
// user ("Ctrl-D"; "Ctrl-Z, then Return" on Windows). Not translated.
const char* EndOfInputKeys();

// Writes `utf8` to `stream`: the bytes as they are, except to a Windows
// console, which gets the text as wide characters (so Chinese shows whatever
// the console's code page). Not thread-safe per stream; callers serialise.
void WriteText(std::FILE* stream, std::string_view utf8);

// Opens the file at the UTF-8 `path` for binary reading; nullptr with errno
// set when it cannot.
std::FILE* OpenForReading(const std::string& path);

// Whether something exists at `path`.
bool PathExists(const std::string& path);

// The user's request to stop: SIGINT and SIGTERM on POSIX (blocked in every
// thread started after construction, and taken here), Ctrl-C, Ctrl-Break and
// closing the console on Windows (through the console control handler).
// Construct one before any thread starts; only one may exist.
class StopRequests {
 public:
  StopRequests();
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // Waits up to `wait` for a request; the exit status it calls for (130 for
  // SIGINT and Ctrl-C, 128 + n for signal n), or 0 when none came.
  int Take(std::chrono::milliseconds wait);
};

// Ends the process at once with `status`, without running destructors or
// exit handlers (for leaving while a thread may still hold shared objects).
[[noreturn]] void ExitNow(int status);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_CONSOLE_H_
