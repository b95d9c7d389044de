# The real breadth histories of `brx demo --nyse` and `--nyse-long` are built into brx, never
# read from a file at run time (an installed brx has no source tree). The files and their
# sources are described in tests/data/README.md, where the tests read them too.
#
# Run with `cmake -P` it writes a source defining
# `std::string_view zo::brx::<function>()` for each CSV given.

if(CMAKE_SCRIPT_MODE_FILE)
  set(delimiter "zodata")
  set(temporary "${ZO_OUTPUT}.tmp")
  file(WRITE "${temporary}" "// Generated at build time from the sample histories: edit them, not this file.\n"
    "#include \"sample_histories.h\"\n\nnamespace zo::brx {\n")
  string(REPLACE "|" ";" histories "${ZO_HISTORIES}")
  foreach(pair ${histories})
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 function)
    list(GET parts 1 csv)
    file(READ "${csv}" content)
    string(FIND "${content}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${csv} contains the sequence )${delimiter}\" and cannot be embedded")
    endif()
    file(APPEND "${temporary}" "\nstd::string_view ${function}() {\n  return R\"${delimiter}(")
    file(APPEND "${temporary}" "${content}")
    file(APPEND "${temporary}" ")${delimiter}\";\n}\n")
  endforeach()
  file(APPEND "${temporary}" "\n}  // namespace zo::brx\n")
  file(RENAME "${temporary}" "${ZO_OUTPUT}")
  return()
endif()

set(zo_histories
  "nyseSampleCsv=${PROJECT_SOURCE_DIR}/tests/data/breadth.csv"
  "nyseLongCsv=${PROJECT_SOURCE_DIR}/tests/data/breadth_spx.csv")
string(REPLACE ";" "|" zo_histories "${zo_histories}")  # one argument of the command below
set(zo_histories_output "${CMAKE_CURRENT_BINARY_DIR}/sample_histories_embedded.cpp")
add_custom_command(
  OUTPUT "${zo_histories_output}"
  COMMAND ${CMAKE_COMMAND} "-DZO_HISTORIES=${zo_histories}" -DZO_OUTPUT=${zo_histories_output}
          -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/tests/data/breadth.csv" "${PROJECT_SOURCE_DIR}/tests/data/breadth_spx.csv"
          "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Embedding the sample breadth histories"
  VERBATIM)
target_sources(zo_brx PRIVATE "${zo_histories_output}")
