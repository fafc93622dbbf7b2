# The libraries of the Windows build, from the prefix tools/windows-deps.sh
# fills (ARTICLECHECK_WINDOWS_DEPS): libcurl on Windows' own TLS (Schannel),
# SQLite, GoogleTest, and the JSON library's headers.
if(NOT ARTICLECHECK_WINDOWS_DEPS OR NOT EXISTS ${ARTICLECHECK_WINDOWS_DEPS}/lib/libcurl.a)
  message(FATAL_ERROR "The Windows libraries are missing: run tools/windows-deps.sh "
                      "(make windows does) and pass its prefix as ARTICLECHECK_WINDOWS_DEPS")
endif()
set(deps ${ARTICLECHECK_WINDOWS_DEPS})

add_library(CURL::libcurl STATIC IMPORTED)
set_target_properties(CURL::libcurl PROPERTIES
  IMPORTED_LOCATION ${deps}/lib/libcurl.a
  INTERFACE_INCLUDE_DIRECTORIES ${deps}/include
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "bcrypt;advapi32;crypt32;ws2_32")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${deps}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${deps}/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${deps}/json/include)

# Windows 10 and later: the wide-character console and the system store
# functions the program uses are all there.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# The format checks of GCC's mingw-w64 target read "printf" as Microsoft's
# printf, which lacks %zu and %lld; the programs print through mingw-w64's
# own C99 printf (libstdc++ asks for it), so those checks only mislead here.
# The Linux build checks every format.
add_compile_options(-Wno-format)
unset(deps)
