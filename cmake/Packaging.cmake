# CPack settings: a Debian package on Linux, a zip on Windows, both made from the install rules.
set(CPACK_PACKAGE_NAME nuberapo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Nuberapo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny arcade game on a one-dimensional course")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Walk a stick figure along a narrow course with the arrow keys, strike down the\n"
    "mounds, skeletons and snakes in the way, and reach the end before your energy\n"
    "runs out. Energy and position are shown in the title bar.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Only the game's own files: a library built from source brings install rules of its
# own that have no place in a player's package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nuberapo-${PROJECT_VERSION}-windows)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Nuberapo developers <developers@nuberapo.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The texts are Japanese; without a Japanese font they would show as boxes.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
