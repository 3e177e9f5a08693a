# The distribution's hardening flags (Debian's dpkg-buildflags set) for the optimised Linux builds.
# Only the native ELF build: the .exe would need mingw's libssp for them and neither PE nor wasm has
# relro; an instrumented build (sanitizers, fuzzing) checks memory itself, and fortified calls would
# only stand between it and the faults it looks for.
# NUBERAPO_HARDENED says whether this build's optimised configurations get them (the package test asks).
set(NUBERAPO_HARDENED OFF)
if(WIN32 OR EMSCRIPTEN OR CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()
set(NUBERAPO_HARDENED ON)

set(nuberapo_hardened_configs "$<CONFIG:Release,RelWithDebInfo>")
# -U first: some distributions' compilers define their own level already.
add_compile_options(
  "$<${nuberapo_hardened_configs}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
  "$<${nuberapo_hardened_configs}:-fstack-protector-strong>"
  "$<${nuberapo_hardened_configs}:-Wformat;-Werror=format-security>")
add_link_options("$<${nuberapo_hardened_configs}:LINKER:-z,relro,-z,now>")
