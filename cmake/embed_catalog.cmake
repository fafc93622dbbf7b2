# Compiles a message catalog into C++: po/<language>.po through msgfmt (which
# checks every translation's placeholders against its English, keeps only the
# translated entries that are not fuzzy, and writes them sorted by their
# English) into a byte array that data/message_catalog.h reads.
#
#   cmake -DMSGFMT=msgfmt -DPO=po/zh_CN.po -DOUT=catalog_zh_CN.inc -DNAME=kZhCnCatalog
#         -P cmake/embed_catalog.cmake
foreach(variable MSGFMT PO OUT NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "embed_catalog.cmake: ${variable} is not set")
  endif()
endforeach()

# The reader gives the one form of a text with plural forms for every count;
# a language that needs more forms needs its rule taught to it first.
file(READ "${PO}" po_text)
string(REGEX MATCH "\"Plural-Forms: *nplurals *= *([0-9]+)" plural_forms "${po_text}")
if(plural_forms AND NOT CMAKE_MATCH_1 EQUAL 1)
  message(FATAL_ERROR "${PO}: ${CMAKE_MATCH_1} plural forms; the compiled catalogs know one only")
endif()
if(NOT plural_forms AND po_text MATCHES "\nmsgid_plural ")
  message(FATAL_ERROR "${PO}: texts with plural forms but no Plural-Forms header")
endif()

set(mo "${OUT}.mo")
execute_process(COMMAND "${MSGFMT}" --check -o "${mo}" "${PO}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgfmt refused ${PO}")
endif()
file(READ "${mo}" hex HEX)
file(REMOVE "${mo}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's expressions know no {16}).
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
get_filename_component(po_name "${PO}" NAME)
file(WRITE "${OUT}"
     "// Generated from ${po_name} by cmake/embed_catalog.cmake when the programs are\n"
     "// built; do not edit. The catalog in the binary format msgfmt writes.\n"
     "// clang-format off\n"
     "static constexpr unsigned char ${NAME}[] = {\n  ${bytes}\n};\n"
     "// clang-format on\n")
