# The picture compiler on damaged copies of the game's pictures: each must stop it, with a message that
# names the picture and the fault, and leave no compiled data behind.
# Run as: cmake -DTOOL=make_pictures -DSOURCE=resources -DWORK=scratch folder -P picture_compiler_test.cmake
file(MAKE_DIRECTORY ${WORK}/damaged)
file(READ ${SOURCE}/sprites.bmp sheet HEX)
string(SUBSTRING "${sheet}" 0 2000 cut)
file(READ ${SOURCE}/icon.ico icon HEX)
# name | bytes, as hex | fault the message must name
set(cases
  "sprites.bmp|${cut}|truncated"
  "sprites.bmp|6e6f74206120706963747572650a|not a BMP"
  "sprites.bmp|${icon}|not a BMP"
  "icon.ico|${sheet}|not an icon")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 hex)
  list(GET parts 2 fault)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  file(REMOVE ${WORK}/damaged/${name})
  # CMake writes no bytes from hex itself: through the shell's printf.
  execute_process(COMMAND bash -c "printf '${escaped}' > '${WORK}/damaged/${name}'")
  set(others)
  foreach(other sprites.bmp sprites_mask.bmp icon.ico)
    if(NOT other STREQUAL name)
      list(APPEND others ${SOURCE}/${other})
    endif()
  endforeach()
  file(REMOVE ${WORK}/pictures.cpp)
  execute_process(COMMAND ${TOOL} --compile ${WORK}/pictures.cpp ${others} ${WORK}/damaged/${name}
                  RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
  string(FIND "${message}" "${name}" names_picture)
  string(FIND "${message}" "${fault}" names_fault)
  if(result EQUAL 0 OR names_picture EQUAL -1 OR names_fault EQUAL -1 OR EXISTS ${WORK}/pictures.cpp)
    message(SEND_ERROR "${name}, ${fault}: exit ${result}, said: ${message}")
  endif()
endforeach()
# And the real ones pass.
execute_process(COMMAND ${TOOL} --compile ${WORK}/pictures.cpp ${SOURCE}/sprites.bmp ${SOURCE}/sprites_mask.bmp
                        ${SOURCE}/icon.ico RESULT_VARIABLE result ERROR_VARIABLE message)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/pictures.cpp)
  message(SEND_ERROR "the real pictures were refused: ${message}")
endif()
