# Install rules: the game binary and, on Linux, its menu entry, menu icons, AppStream entry and papers.
include(GNUInstallDirs)
include(AppIdentity)

if(WIN32)
  # The zip is unpacked wherever the player likes, so everything sits beside the .exe.
  if(TARGET nuberapo)
    install(TARGETS nuberapo RUNTIME DESTINATION . COMPONENT game)
  endif()
  # The player's own readme, not the developers', and the licence, both .txt so that a double
  # click opens them: Notepad shows Japanese right only with a BOM, and older ones lines only with CRLF.
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt CONTENT "${license_text}" @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt DESTINATION . COMPONENT game)
  file(READ ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt windows_readme)
  string(ASCII 239 187 191 utf8_bom)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/README.txt CONTENT "${utf8_bom}${windows_readme}"
       @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT game)
  return()
endif()

# Where the program goes is decided when installing, as one build is installed under /usr by its
# package and under ~/.local by a player: the system trees keep games in games/ (the FHS, Debian),
# which is on their users' PATH; a prefix of one's own has only bin/ there. The escaped \${...}
# below is read by the install script, after this.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/*$")
    set(NUBERAPO_GAME_DIR games)
  else()
    set(NUBERAPO_GAME_DIR bin)
  endif()]] COMPONENT game)
if(TARGET nuberapo)
  install(TARGETS nuberapo RUNTIME DESTINATION "\${NUBERAPO_GAME_DIR}" COMPONENT game)
  # strip leaves the compilers' notes in .comment and .note, which a package has no use for.
  install(CODE "set(nuberapo_objcopy [[${CMAKE_OBJCOPY}]])" COMPONENT game)
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "${nuberapo_objcopy}" --remove-section=.comment --remove-section=.note
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${NUBERAPO_GAME_DIR}/nuberapo"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "objcopy could not remove the notes from nuberapo")
      endif()
    endif()]] COMPONENT game)
endif()

# The menu entry names the program by its full path, so it starts wherever PATH does not reach.
install(CODE "set(nuberapo_desktop_source [[${CMAKE_SOURCE_DIR}/packaging/${NUBERAPO_APP_ID}.desktop]])
set(nuberapo_desktop_staging [[${CMAKE_BINARY_DIR}/packaging/installed]])
set(nuberapo_desktop_dir [[${CMAKE_INSTALL_DATADIR}/applications]])" COMPONENT game)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake COMPONENT game)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NUBERAPO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# The Debian package brings its own (debian/copyright, the changelog by dh) and turns these off.
option(NUBERAPO_INSTALL_DOCS "Install the licence and the changelog in the documentation folder" ON)
set(papers packaging/nuberapo.6)
if(NUBERAPO_INSTALL_DOCS)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright COMPONENT game)
  list(APPEND papers debian/changelog)
endif()

# The manual page and the changelog, compressed as Debian wants them: at the highest level and
# with no name or time stamp inside, so the same source gives the same bytes.
find_program(NUBERAPO_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
foreach(paper ${papers})
  get_filename_component(name ${paper} NAME)
  execute_process(COMMAND ${NUBERAPO_GZIP} -9 -n -c INPUT_FILE ${CMAKE_SOURCE_DIR}/${paper}
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${paper})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/nuberapo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
if(NUBERAPO_INSTALL_DOCS)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
endif()

# tools/icons makes them on the build machine; a cross build has none.
# Named one by one: the folder may still hold icons of an earlier name.
if(TARGET menu_icons)
  foreach(size ${NUBERAPO_ICON_SIZES})
    install(FILES ${NUBERAPO_ICON_DIR}/${size}x${size}/apps/${NUBERAPO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
endif()
