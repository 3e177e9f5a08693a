# embed_resources(TARGET FILES...): compiles the files into TARGET as a name -> bytes table,
# regenerated whenever one of them changes, so nothing is read from disk at run time.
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
