# Install-time step: writes the menu entry with the full path of the installed program and installs it.
# Reads nuberapo_desktop_source, _staging, _dir and NUBERAPO_GAME_DIR, set before it runs.
set(program "${CMAKE_INSTALL_PREFIX}/${NUBERAPO_GAME_DIR}/nuberapo")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "the menu entry cannot name a program whose path has a line break: ${program}")
endif()
# Quoted as the desktop entry format says: inside double quotes a backslash goes before " ` $ and
# itself, and the whole value's backslashes are doubled again as any string value's are.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(exec "${program}")
else()
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${program}")
  string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${nuberapo_desktop_source}" entry)
string(REPLACE "\nExec=nuberapo\n" "\nExec=${exec}\n" written "${entry}")
if(written STREQUAL entry)
  message(FATAL_ERROR "${nuberapo_desktop_source} has no line Exec=nuberapo to complete")
endif()
get_filename_component(name "${nuberapo_desktop_source}" NAME)
file(WRITE "${nuberapo_desktop_staging}/${name}" "${written}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${nuberapo_desktop_dir}" TYPE FILE
     FILES "${nuberapo_desktop_staging}/${name}")
