# nlohmann-json for the cross build: the host's headers alone, without the rest of /usr/include.
find_path(NUBERAPO_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT NUBERAPO_HOST_JSON_INCLUDE)
  set(nlohmann_json_FOUND FALSE)
  return()
endif()
# A folder holding only nlohmann/, so the host's C headers never shadow mingw's.
set(_json_dir ${CMAKE_BINARY_DIR}/host-json-include)
if(NOT EXISTS ${_json_dir}/nlohmann/json.hpp)
  file(MAKE_DIRECTORY ${_json_dir})
  file(CREATE_LINK ${NUBERAPO_HOST_JSON_INCLUDE}/nlohmann ${_json_dir}/nlohmann COPY_ON_ERROR SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_json_dir})
endif()
set(nlohmann_json_FOUND TRUE)
