# Packages made by CPack from the installation: `cpack -G DEB` in the build
# folder gives a Debian package, `cpack -G ZIP` a portable folder.
set(CPACK_PACKAGE_NAME orvane-glebecraft)
set(CPACK_PACKAGE_VENDOR "Orvane Glebecraft")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Terrain editor for Ultima Online land maps")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop editor for the land maps of Ultima Online: tiles, altitudes, brushes, patches.")
set(CPACK_PACKAGE_CONTACT "Orvane Glebecraft developers <glebecraft@localhost>")
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(NOT CPACK_GENERATOR)
  if(WIN32)
    set(CPACK_GENERATOR ZIP)
  else()
    set(CPACK_GENERATOR DEB)
  endif()
endif()

# Debian: the Qt 6 runtime as Debian packages it; the platform plugins
# (xcb, offscreen, wayland) live in their own package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, qt6-qpa-plugins")
find_program(GLEBE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GLEBE_DPKG_SHLIBDEPS)
  # Adds the C and C++ runtime at the versions the build linked against.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# Windows: the Qt libraries and plugins go into the portable folder.
# Untried here: needs a Windows build.
if(WIN32 AND COMMAND qt_generate_deploy_app_script)
  set(CMAKE_INSTALL_BINDIR .)
  qt_generate_deploy_app_script(TARGET orvane_glebecraft OUTPUT_SCRIPT GLEBE_DEPLOY_SCRIPT
                                NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${GLEBE_DEPLOY_SCRIPT})
endif()

include(CPack)
