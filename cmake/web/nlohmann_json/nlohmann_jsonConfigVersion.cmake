# The version of the host's nlohmann-json, which the browser build borrows.
include(${CMAKE_CURRENT_LIST_DIR}/../../windows/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
