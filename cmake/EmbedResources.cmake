# embed_resources(TARGET FILES...): compiles the files into TARGET as a name -> bytes table,
# regenerated whenever one of them changes, so nothing is read from disk at run time.
# compile_form_descriptions(TARGET FILES...): adds the form descriptions to TARGET as compiled data.
# compile_pictures(TARGET FILES...): adds the BMP and ICO files to TARGET read already, as palettes and
# indices, so the program neither carries nor runs a file reader at start-up.
function(embed_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_data.cpp)
  set(abs_files)
  foreach(f ${ARGN})
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND abs_files ${a})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${abs_files}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake
    DEPENDS ${abs_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  # An object library, so the registering initialiser is never dropped by the linker.
  add_library(${target} OBJECT ${out})
  target_link_libraries(${target} PUBLIC platform_core)
endfunction()

# nuberapo_host_tool(NAME OUT_TOOL OUT_DEPENDS): a tool the build runs on the build machine, the form
# compiler (make_forms), the picture compiler (make_pictures) or the icon maker (make_icons, with the
# host's zlib: emscripten's would be downloaded, and a Windows copy would need Wine). A cross build first makes the host's own copies:
# this project on the host's compiler and the headless front end, of which only these tools are built.
# --fresh: its configure runs again only after a change or a failure, and a cache left by a failed
# one (no compiler yet) keeps the executable format it could not find, which breaks the next.
function(nuberapo_host_tool name out_tool out_depends)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out_tool} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(${out_depends} ${name} PARENT_SCOPE)
    return()
  endif()
  set(host ${CMAKE_BINARY_DIR}/host-tools)
  if(NOT TARGET host_tools)
    include(ExternalProject)
    ExternalProject_Add(host_tools
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${host}
      CMAKE_ARGS --fresh -DCMAKE_BUILD_TYPE=Release -DNUBERAPO_FRONT_END=headless -DNUBERAPO_TESTS=OFF
                 -DNUBERAPO_BENCH=OFF -DNUBERAPO_FUZZ=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${host} --target make_forms make_icons make_pictures
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${host}/tools/forms/make_forms ${host}/tools/icons/make_icons
                       ${host}/tools/pictures/make_pictures)
  endif()
  string(REPLACE "make_" "" folder ${name})
  set(${out_tool} ${host}/tools/${folder}/${name} PARENT_SCOPE)
  set(${out_depends} host_tools ${host}/tools/${folder}/${name} PARENT_SCOPE)
endfunction()

# Runs a host tool on FILES into one generated source of TARGET: TOOL [ARGS...] OUT FILES...
function(nuberapo_compile_into target tool suffix comment)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "ARGS;FILES")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${suffix}.cpp)
  set(abs_files)
  foreach(f ${arg_FILES})
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND abs_files ${a})
  endforeach()
  nuberapo_host_tool(${tool} tool_path tool_depends)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${tool_path} ${arg_ARGS} ${out} ${abs_files}
    DEPENDS ${tool_depends} ${abs_files}
    COMMENT "${comment} ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

function(compile_form_descriptions target)
  nuberapo_compile_into(${target} make_forms forms "Checking the form descriptions and compiling them into"
                        FILES ${ARGN})
endfunction()

function(compile_pictures target)
  nuberapo_compile_into(${target} make_pictures pictures "Reading the pictures and compiling them into"
                        ARGS --compile FILES ${ARGN})
endfunction()
