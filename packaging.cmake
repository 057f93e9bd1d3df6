# Packages made by CPack from the installation: `cpack -G DEB` in the build
# folder gives a Debian package, `cpack -G ZIP` a portable folder.
set(CPACK_PACKAGE_NAME ${GLEBE_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Orvane Glebecraft")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${GLEBE_SUMMARY}")
# Wrapped for the 80 columns of package managers; an empty line parts
# paragraphs. No double quotes: CPack does not carry them through.
set(CPACK_PACKAGE_DESCRIPTION
"Orvane Glebecraft is a desktop editor for the land maps of Ultima Online
(map0.mul to map5.mul). It shows a map as a zoomable grid of the tile
pictures of the game folder, paints tiles and altitudes with brushes,
fills, cave patterns and random tile groups, with undo, and saves the map
back without ever leaving a half-written file.

The package also holds glebe, which runs the map tools from a shell (map
information, enlargement, copies of map areas, diff and point patches,
overview and height map pictures), and keysweep, which removes the
editor's stored settings.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(GLEBE_PACKAGE_MAINTAINER "Orvane Glebecraft developers <packager@orvane-glebecraft.invalid>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"; a packager sets their own")
set(CPACK_PACKAGE_CONTACT "${GLEBE_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(NOT CPACK_GENERATOR)
  if(WIN32)
    set(CPACK_GENERATOR ZIP)
  else()
    set(CPACK_GENERATOR DEB)
  endif()
endif()

# Debian: the Qt 6 libraries and the C and C++ runtime at the versions the
# build linked against come from dpkg-shlibdeps; the platform plugins (xcb,
# offscreen, wayland) are loaded, not linked, so they are named here.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
find_program(GLEBE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GLEBE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, libpng16-16, qt6-qpa-plugins")
endif()

# The installed programs lose the ".comment" section (the compiler's name
# and version), which strip keeps. Runs after the programs' own install rules.
if(NOT WIN32 AND CMAKE_OBJCOPY)
  foreach(program orvane_glebecraft glebe keysweep)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GLEBE_INSTALL_BINDIR}/${program}\"
                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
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
