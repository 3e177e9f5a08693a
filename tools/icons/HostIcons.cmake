# The icon maker runs on the build machine, with its zlib (emscripten's would be downloaded, and a
# Windows build of it would need Wine to run). A cross build makes the host's own copy first, as a
# build of this project with the host's compiler that makes nothing else.
function(nuberapo_host_make_icons out_tool out_depends)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out_tool} $<TARGET_FILE:make_icons> PARENT_SCOPE)
    set(${out_depends} make_icons PARENT_SCOPE)
    return()
  endif()
  set(host ${CMAKE_BINARY_DIR}/host-icons)
  if(NOT TARGET host_icons)
    include(ExternalProject)
    ExternalProject_Add(host_icons
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${host}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DNUBERAPO_FRONT_END=headless -DNUBERAPO_TESTS=OFF
                 -DNUBERAPO_BENCH=OFF -DNUBERAPO_FUZZ=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${host} --target make_icons
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${host}/tools/icons/make_icons)
  endif()
  set(${out_tool} ${host}/tools/icons/make_icons PARENT_SCOPE)
  set(${out_depends} host_icons ${host}/tools/icons/make_icons PARENT_SCOPE)
endfunction()
