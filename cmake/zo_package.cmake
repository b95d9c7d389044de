# What an installation holds beyond the programs, and the Debian package built from it.
install(FILES docs/man/zo201.1 docs/man/brx.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/man/brx.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME brx)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zo201)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZO201 developers <zo201@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock-market breadth analysis: daily breadth data and eighteen indicators as charts")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (the C runtime; SDL2 for the window program) as the
# linker sees them: dpkg-shlibdeps names their packages. libchafa is loaded only when block
# symbols are first drawn, and cairo (with the font it draws text in) when a printout is first
# drawn as pages, so the linker never sees them: they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0, libcairo2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
