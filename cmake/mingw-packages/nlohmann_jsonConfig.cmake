# nlohmann-json for the MinGW-w64 build: Debian's header-only package, with its
# headers copied into the build folder so that they alone come on the include
# path. Debian's own CMake files would put all of the host's /usr/include there,
# whose C library headers are not Windows'.
set(OrvinderJsonHeaders ${CMAKE_BINARY_DIR}/mingw-packages/include)
file(COPY /usr/include/nlohmann DESTINATION ${OrvinderJsonHeaders})
if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                          INTERFACE_INCLUDE_DIRECTORIES ${OrvinderJsonHeaders})
endif()
