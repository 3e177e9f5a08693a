# Toolchain for Debian's emscripten (em++, clang 14): the browser build, its tests run under Node.
# Node 20 refuses the flag emcmake would add, and its fetch() must stay off so the tests load
# their .wasm from disk rather than through it.
find_program(NUBERAPO_NODE NAMES node nodejs)
if(NUBERAPO_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${NUBERAPO_NODE};--no-experimental-fetch" CACHE STRING "")
endif()
# The host's nlohmann-json package would add /usr/include, whose C headers break emscripten's.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/web/nlohmann_json CACHE PATH "")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Exceptions are off by default in emscripten; the program and its tests rely on them. WebAssembly's
# own exceptions rather than JavaScript's: a smaller module, and no JavaScript call around every call
# that may throw. They need Chrome 95, Firefox 100, Safari 15.2 or Node 17 and later.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
