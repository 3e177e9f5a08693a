# The form compiler on damaged copies of the main window's description: each must stop it, with a
# message that names the description and the fault, and leave no compiled data behind.
# Run as: cmake -DTOOL=make_forms -DSOURCE=resources -DWORK=scratch folder -P form_compiler_test.cmake
file(READ ${SOURCE}/Form1.json form)
file(MAKE_DIRECTORY ${WORK}/damaged)
set(failures 0)
# from | to | fault the message must name
set(cases
  "\"FormKeyDown\"|\"FormKeyUp\"|unknown handler 'FormKeyUp' for OnKeyDown"
  "\"KeyPreview\"|\"KeyPeview\"|unknown property 'KeyPeview'"
  "\"TTimer\"|\"TTicker\"|unknown class 'TTicker'"
  "\"name\": \"ImageList1\"|\"name\": \"Sprites\"|no component named 'ImageList1'"
  "\"name\": \"Timer1\"|\"name\": \"Button1\"|a second component named 'Button1'")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 fault)
  string(REPLACE "${from}" "${to}" damaged "${form}")
  if(damaged STREQUAL form)
    message(SEND_ERROR "fixture text not found: ${from}")
  endif()
  file(WRITE ${WORK}/damaged/Form1.json "${damaged}")
  file(REMOVE ${WORK}/forms.cpp)
  execute_process(COMMAND ${TOOL} ${WORK}/forms.cpp ${WORK}/damaged/Form1.json ${SOURCE}/Form2.json
                  RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
  string(FIND "${message}" "Form1.json" names_resource)
  string(FIND "${message}" "${fault}" names_fault)
  if(result EQUAL 0 OR names_resource EQUAL -1 OR names_fault EQUAL -1 OR EXISTS ${WORK}/forms.cpp)
    message(SEND_ERROR "${fault}: exit ${result}, said: ${message}")
  endif()
endforeach()
# And the real ones pass.
execute_process(COMMAND ${TOOL} ${WORK}/forms.cpp ${SOURCE}/Form1.json ${SOURCE}/Form2.json RESULT_VARIABLE result
                ERROR_VARIABLE message)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/forms.cpp)
  message(SEND_ERROR "the real descriptions were refused: ${message}")
endif()
