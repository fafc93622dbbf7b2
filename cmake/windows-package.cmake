# The Windows downloads, built from the Windows programs:
#   windows-installer  articlecheck-<version>-setup.exe (NSIS, per user)
#   windows-zip        articlecheck-<version>-windows.zip (the .exe files)
find_program(MAKENSIS_PROGRAM makensis NO_CMAKE_FIND_ROOT_PATH)
find_program(ZIP_PROGRAM zip NO_CMAKE_FIND_ROOT_PATH)

set(package_programs $<TARGET_FILE:articlecheck-cli>)
set(installer_defines -DCLI_EXE=$<TARGET_FILE:articlecheck-cli>)
set(package_targets articlecheck-cli)
if(TARGET articlecheck)
  # The native window, when it is built.
  list(APPEND package_programs $<TARGET_FILE:articlecheck>)
  list(APPEND installer_defines -DWINDOW_EXE=$<TARGET_FILE:articlecheck>)
  list(APPEND package_targets articlecheck)
endif()

set(installer ${CMAKE_BINARY_DIR}/articlecheck-${PROJECT_VERSION}-setup.exe)
set(zip ${CMAKE_BINARY_DIR}/articlecheck-${PROJECT_VERSION}-windows.zip)

if(MAKENSIS_PROGRAM)
  add_custom_command(
    OUTPUT ${installer}
    COMMAND ${MAKENSIS_PROGRAM} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            ${installer_defines} -DOUTFILE=${installer}
            ${CMAKE_SOURCE_DIR}/tools/windows/articlecheck.nsi
    DEPENDS ${package_targets} ${CMAKE_SOURCE_DIR}/tools/windows/articlecheck.nsi
    COMMENT "Building the Windows installer"
    VERBATIM)
  add_custom_target(windows-installer ALL DEPENDS ${installer})
endif()

if(ZIP_PROGRAM)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${ZIP_PROGRAM} -q -j -X ${zip} ${package_programs}
    DEPENDS ${package_targets}
    COMMENT "Zipping the Windows programs"
    VERBATIM)
  add_custom_target(windows-zip ALL DEPENDS ${zip})
endif()
