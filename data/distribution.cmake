# The release this source is: the top entry of "changelog", which must be
# the project's version, so that no version ships without its entry. Its
# date is the date of the manual pages and of the AppStream release.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/changelog ${CMAKE_SOURCE_DIR}/LICENSE)
file(STRINGS changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
if(NOT changelog_top MATCHES "^${GLEBE_PACKAGE} \\(([^)]+)\\)")
  message(FATAL_ERROR "data/changelog: the first line names no version: ${changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog: its top entry is for ${CMAKE_MATCH_1}; "
                      "add one for version ${PROJECT_VERSION}")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "data/changelog: the top entry's date is unreadable: ${changelog_trailer}")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(GLEBE_RELEASE_DATE ${year}-${month}-${day})

# /usr/share/doc/<package>: the copyright file in the machine-readable form,
# with the licence of LICENSE (each line indented, an empty one as " ."), and
# the changelog compressed. The user guide is installed there by tools/.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE GLEBE_LICENSE_TEXT)
string(STRIP "${GLEBE_LICENSE_TEXT}" GLEBE_LICENSE_TEXT)
# Twice: a match takes the line end that a following empty line starts with.
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" GLEBE_LICENSE_TEXT "${GLEBE_LICENSE_TEXT}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" GLEBE_LICENSE_TEXT "${GLEBE_LICENSE_TEXT}")
string(REPLACE "\n" "\n " GLEBE_LICENSE_TEXT " ${GLEBE_LICENSE_TEXT}")
configure_file(copyright.in copyright @ONLY)

find_program(GLEBE_GZIP gzip REQUIRED)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${GLEBE_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${changelog_gz}
  DEPENDS changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog_gz ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog_gz}
        DESTINATION ${GLEBE_INSTALL_DOCDIR})

add_subdirectory(man)

# AppStream metadata: what software centres list. Its launchable is the
# desktop entry below.
configure_file(metainfo.xml.in ${GLEBE_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GLEBE_APPSTREAM_ID}.metainfo.xml
        DESTINATION share/metainfo)

# Loaded by bash-completion when "glebe" is first completed.
install(FILES completion/glebe DESTINATION share/bash-completion/completions)
