# dtl, the diff template library (Debian's header-only libdtl-dev), as the imported
# target Orvinder::dtl. Its headers come in as system headers, so that the warnings
# of the project's own code stay errors without applying to them.
#
# The MinGW-w64 build finds headers only under its own root, and /usr/include must
# not come on its include path (the host's C library headers are not Windows'): it
# gets a copy of dtl's folder in the build folder, as nlohmann-json is given to it
# (mingw-packages).
if(CMAKE_CROSSCOMPILING AND WIN32)
    find_path(OrvinderDtlHostDir dtl/dtl.hpp PATHS /usr/include NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    if(NOT OrvinderDtlHostDir)
        message(FATAL_ERROR "dtl's header dtl/dtl.hpp was not found in /usr/include: install "
                            "libdtl-dev (scripts/install-deps.sh)")
    endif()
    set(OrvinderDtlDir ${CMAKE_BINARY_DIR}/mingw-packages/dtl-include)
    file(COPY ${OrvinderDtlHostDir}/dtl DESTINATION ${OrvinderDtlDir})
else()
    find_path(OrvinderDtlDir dtl/dtl.hpp)
    if(NOT OrvinderDtlDir)
        message(FATAL_ERROR "dtl's header dtl/dtl.hpp was not found: install libdtl-dev "
                            "(scripts/install-deps.sh)")
    endif()
endif()
if(NOT TARGET Orvinder::dtl)
    # An imported target's include folders are system include folders.
    add_library(Orvinder::dtl INTERFACE IMPORTED)
    set_target_properties(Orvinder::dtl PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                   ${OrvinderDtlDir})
endif()
