# What `cmake --install` puts where, and the Debian package that `cpack -G DEB` builds from it.
include(GNUInstallDirs)

install(TARGETS stampwright-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS stampwright_content_readers LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/stampwright)
if(STAMPWRIGHT_BUILD_GUI)
  install(TARGETS stampwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/stampwright.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/stampwright.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The manual pages carry the version.
set(STAMPWRIGHT_VERSION ${PROJECT_VERSION})
foreach(page stampwright-cli stampwright)
  configure_file(${PROJECT_SOURCE_DIR}/doc/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/man/stampwright-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(STAMPWRIGHT_BUILD_GUI)
  install(FILES ${PROJECT_BINARY_DIR}/man/stampwright.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME stampwright)
set(CPACK_PACKAGE_VENDOR "Stampwright")
set(CPACK_PACKAGE_CONTACT "Stampwright maintainers <maintainers@stampwright.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "change the creation, access and write times of many files and folders at once")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program and a command-line companion that change, in one batch, the creation, "
    "last-access and last-write times of files and folders, with previews, several change "
    "modes and an undo history.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY stampwright)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Qt, pugixml and the C++ runtime, as dpkg-shlibdeps finds
set(CPACK_GENERATOR DEB)
include(CPack)
