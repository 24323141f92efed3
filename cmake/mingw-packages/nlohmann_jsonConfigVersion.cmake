# The version of Debian's nlohmann-json, which the headers above come from.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
