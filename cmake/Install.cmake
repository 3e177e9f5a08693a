# Install rules: the game binary and, on Linux, its menu entry, menu icons and AppStream entry.
include(GNUInstallDirs)
include(AppIdentity)

if(WIN32)
  # The zip is unpacked wherever the player likes, so everything sits beside the .exe.
  if(TARGET nuberapo)
    install(TARGETS nuberapo RUNTIME DESTINATION . COMPONENT game)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT game)
  if(EXISTS ${CMAKE_SOURCE_DIR}/README.md)
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . COMPONENT game)
  endif()
else()
  if(TARGET nuberapo)
    install(TARGETS nuberapo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NUBERAPO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NUBERAPO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright COMPONENT game)
  # The icon tool runs on the build machine, so a cross build has no menu icons to make.
  if(NOT CMAKE_CROSSCOMPILING)
    add_subdirectory(${CMAKE_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
    install(DIRECTORY ${NUBERAPO_ICON_DIR}/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)
  endif()
endif()
