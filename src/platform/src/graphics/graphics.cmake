# The graphics canvas: its 8x14 font is converted at build time from Debian's console fonts
# (package console-setup-linux), so the programs need no font file when they run. Characters the
# VGA font lacks come from the Terminus VGA font of the same size.
set(ZO_CANVAS_FONTS
    /usr/share/consolefonts/Uni2-VGA14.psf.gz
    /usr/share/consolefonts/Uni2-TerminusBoldVGA14.psf.gz
    CACHE STRING "8x14 PC screen fonts for the graphics canvas, first choice first")

add_executable(zo_fontgen ${CMAKE_CURRENT_LIST_DIR}/fontgen/psf_font_to_cpp.cc)
target_link_libraries(zo_fontgen PRIVATE zo_warnings ZLIB::ZLIB)
# Only the header-only code page 437 table; the tool links none of the platform.
target_include_directories(zo_fontgen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
set_target_properties(zo_fontgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(zo_canvas_font_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/font8x14.cpp)
add_custom_command(
  OUTPUT ${zo_canvas_font_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND zo_fontgen ${zo_canvas_font_cpp} ${ZO_CANVAS_FONTS}
  DEPENDS zo_fontgen ${ZO_CANVAS_FONTS}
  COMMENT "Converting the 8x14 console font for the graphics canvas"
  VERBATIM)
target_sources(zo_platform PRIVATE ${zo_canvas_font_cpp})
