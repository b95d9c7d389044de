# Help texts are kept as plain text files beside their programs and built into the program,
# never read from a file at run time.
#
# Included from a CMakeLists.txt it defines
#   zo_embed_help_text(<target> TEXT <file.txt> NAMESPACE <ns> FUNCTION <name>)
# which generates a source defining `const zo::HelpText& <ns>::<name>()` from the file and
# adds it to <target> (which must link zo_shared). Run with `cmake -P` it does the generating.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${ZO_HELP_TEXT}" content)
  set(delimiter "zohelp")
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${ZO_HELP_TEXT} contains the sequence )${delimiter}\" and cannot be embedded")
  endif()
  get_filename_component(text_name "${ZO_HELP_TEXT}" NAME)
  set(temporary "${ZO_HELP_OUTPUT}.tmp")
  file(WRITE "${temporary}" "// Generated from ${text_name} at build time: edit the text file, not this one.\n"
    "#include \"zo/shared/help_viewer.h\"\n\n"
    "namespace ${ZO_HELP_NAMESPACE} {\n\n"
    "const zo::HelpText& ${ZO_HELP_FUNCTION}() {\n"
    "  static const zo::HelpText text = zo::HelpText::fromText(R\"${delimiter}(")
  file(APPEND "${temporary}" "${content}")
  file(APPEND "${temporary}" ")${delimiter}\");\n  return text;\n}\n\n}  // namespace ${ZO_HELP_NAMESPACE}\n")
  file(RENAME "${temporary}" "${ZO_HELP_OUTPUT}")
  return()
endif()

set(ZO_EMBED_HELP_TEXT_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(zo_embed_help_text target)
  cmake_parse_arguments(H "" "TEXT;NAMESPACE;FUNCTION" "" ${ARGN})
  get_filename_component(text "${H_TEXT}" ABSOLUTE)
  get_filename_component(stem "${text}" NAME_WE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${stem}_embedded.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DZO_HELP_TEXT=${text} -DZO_HELP_OUTPUT=${output}
            -DZO_HELP_NAMESPACE=${H_NAMESPACE} -DZO_HELP_FUNCTION=${H_FUNCTION}
            -P "${ZO_EMBED_HELP_TEXT_SCRIPT}"
    DEPENDS "${text}" "${ZO_EMBED_HELP_TEXT_SCRIPT}"
    COMMENT "Embedding help text ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
