# CPack settings: the zip for Windows players, made from the install rules. The Debian package is
# made from debian/ by dpkg-buildpackage, as a distribution makes it, so Linux has no CPack package.
if(NOT WIN32)
  return()
endif()
set(CPACK_PACKAGE_NAME nuberapo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Nuberapo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny arcade game on a one-dimensional course")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Only the game's own files: a library built from source brings install rules of its
# own that have no place in a player's package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME nuberapo-${PROJECT_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The same source makes the same zip: its files are dated by the source, not by the build.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
set(NUBERAPO_SOURCE_DIR [==[@CMAKE_SOURCE_DIR@]==])
include([==[@CMAKE_CURRENT_LIST_DIR@/SourceDate.cmake]==])
]] @ONLY)

include(CPack)
