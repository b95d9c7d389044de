# The desktop entry that starts the main menu in its own window, in a chosen data directory,
# and its icon; `cmake --install` (and `./suite.sh install`) places both in the user's
# applications.
include(GNUInstallDirs)
set(ZO_DESKTOP_PROGRAM_DIR "${CMAKE_INSTALL_FULL_BINDIR}"
    CACHE PATH "Where the suite's programs are installed, all in one directory")
set(ZO_DESKTOP_DATA_DIR "$ENV{HOME}/ZO201"
    CACHE PATH "The data directory the desktop entry starts the main menu in")
# Below the install prefix unless absolute (~/.local/share/applications for one user).
set(ZO_DESKTOP_APPLICATIONS_DIR "${CMAKE_INSTALL_DATADIR}/applications"
    CACHE STRING "Where desktop entries go")
set(ZO_DESKTOP_ICONS_DIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    CACHE STRING "Where the entry's scalable icon goes")

configure_file(${CMAKE_CURRENT_LIST_DIR}/zo201.desktop.in ${CMAKE_BINARY_DIR}/desktop/zo201.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/zo201.desktop DESTINATION ${ZO_DESKTOP_APPLICATIONS_DIR}
        COMPONENT desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zo201.svg DESTINATION ${ZO_DESKTOP_ICONS_DIR} COMPONENT desktop)
