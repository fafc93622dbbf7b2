# The message catalogs of po/ compiled into the programs (data/translation.h):
# every build, for every platform, carries the same translations, and no
# program looks for a catalog file when it runs.
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# Compiles `po` into `target` as the byte array `name`, in the header
# catalog_<language>.inc that the target's sources include.
function(articlecheck_embed_catalog target po name)
  get_filename_component(language ${po} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/catalogs/${target})
  set(inc ${dir}/catalog_${language}.inc)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_catalog.cmake)
  add_custom_command(
    OUTPUT ${inc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DMSGFMT=${MSGFMT_EXECUTABLE} -DPO=${po} -DOUT=${inc} -DNAME=${name}
            -P ${script}
    DEPENDS ${po} ${script}
    COMMENT "Compiling the ${language} message catalog into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${inc})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
