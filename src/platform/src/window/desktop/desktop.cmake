# The desktop entry that starts the main menu in its own window (through the zo201 command, in
# the user's data directory or the one chosen here), and its icon; installed with the suite
# (`./suite.sh install`, `cmake --install`). The entry is written at install time, so it names
# the zo201 of the prefix the suite is installed under.
include(GNUInstallDirs)
set(ZO_DESKTOP_DATA_DIR "" CACHE PATH
    "The data directory the desktop entry starts the main menu in (empty: the user's data directory)")

# Written straight into the prefix being installed to (each installation its own file, so
# installations running at once never share one).
install(CODE "set(ZO_DESKTOP_TEMPLATE [[${CMAKE_CURRENT_LIST_DIR}/zo201.desktop.in]])
  set(ZO_DESKTOP_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
  set(ZO_DESKTOP_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
  set(ZO_DESKTOP_DATA_DIR [[${ZO_DESKTOP_DATA_DIR}]])"
  COMPONENT desktop)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/write_desktop_entry.cmake COMPONENT desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zo201.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT desktop)
