# nlohmann-json for the browser build: the host's headers alone, as for the Windows build.
include(${CMAKE_CURRENT_LIST_DIR}/../../windows/nlohmann_json/nlohmann_jsonConfig.cmake)
