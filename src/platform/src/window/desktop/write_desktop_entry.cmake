# Run by `cmake --install`: writes the desktop entry for the prefix being installed to.
function(zo_desktop_quoted text out)
  # Inside a quoted argument of Exec, these four characters take a backslash.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" escaped "${text}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

zo_desktop_quoted("${CMAKE_INSTALL_PREFIX}/${ZO_DESKTOP_BINDIR}/zo201" ZO_DESKTOP_LAUNCHER)
set(ZO_DESKTOP_DATA_ARGUMENT "")
if(NOT ZO_DESKTOP_DATA_DIR STREQUAL "")
  zo_desktop_quoted("${ZO_DESKTOP_DATA_DIR}" quoted_dir)
  set(ZO_DESKTOP_DATA_ARGUMENT " ${quoted_dir}")
endif()
set(entry "${CMAKE_INSTALL_PREFIX}/${ZO_DESKTOP_DATADIR}/applications/zo201.desktop")
set(output "$ENV{DESTDIR}${entry}")
message(STATUS "Installing: ${output}")
configure_file(${ZO_DESKTOP_TEMPLATE} ${output} @ONLY)
# Listed in install_manifest.txt like every installed file (without DESTDIR, as they are), so
# that removing an installation by its manifest removes the entry too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
