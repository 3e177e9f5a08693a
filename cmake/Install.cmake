# Install rules: the game binary and, on Linux, its menu entry, menu icons and AppStream entry.
include(GNUInstallDirs)
include(AppIdentity)

if(WIN32)
  # The zip is unpacked wherever the player likes, so everything sits beside the .exe.
  if(TARGET nuberapo)
    install(TARGETS nuberapo RUNTIME DESTINATION . COMPONENT game)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . COMPONENT game)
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
  # tools/icons makes them on the build machine; a cross build has none.
  if(TARGET menu_icons)
    install(DIRECTORY ${NUBERAPO_ICON_DIR}/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)
  endif()
endif()
