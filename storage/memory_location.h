// Where the memory of earlier checks is kept, and how its folder and file are
// made private to their owner. One implementation per platform
// (memory_location_posix.cpp, memory_location_windows.cpp).
#ifndef ARTICLECHECK_STORAGE_MEMORY_LOCATION_H_
#define ARTICLECHECK_STORAGE_MEMORY_LOCATION_H_

#include <string>

namespace articlecheck {

// The database file shared by the window and the command-line tool:
//   POSIX    $XDG_CACHE_HOME/articlecheck/memory.sqlite3, else
//            $HOME/.cache/articlecheck/memory.sqlite3
//   Windows  %LOCALAPPDATA%\articlecheck\memory.sqlite3
// "" when the environment names no such folder (the memory is then off).
std::string DefaultMemoryPath();

// Makes sure the database at `path` can be opened privately: creates its
// folder (and missing parents) readable by the owner only, narrows an
// existing folder of the program's own to the owner, and creates the file
// with owner-only access or narrows an existing one. False with *error (in
// plain words, naming the path) when any step fails.
bool PrepareMemoryFile(const std::string& path, std::string* error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_MEMORY_LOCATION_H_
