# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64),
# in its posix thread model so that std::thread and friends work. Programs are
# linked with a static runtime so that each .exe runs without MinGW's DLLs beside it,
# and tests run under Wine, in a Wine prefix of the build folder's own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MinGWTarget x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MinGWTarget}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MinGWTarget}-g++-posix)
set(CMAKE_RC_COMPILER ${MinGWTarget}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MinGWTarget})
# The static Qt for Windows that scripts/build-windows-qt.sh builds, when the window
# is built: its packages are found under it, its tools (moc, rcc, uic,
# qhelpgenerator) are the host's, of the same version.
if(ORVINDER_WINDOWS_QT)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${ORVINDER_WINDOWS_QT})
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVINDER_WINDOWS_QT)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's header-only packages serve the Windows build too, through CMake files
# of their own that leave the host's other headers out.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-packages CACHE PATH
    "nlohmann-json for the MinGW-w64 build")

# Every test and every test listing runs through Wine. The prefix lives in the
# build folder, so that a user's own ~/.wine is never touched; WINEDEBUG=-all
# keeps Wine's diagnostics out of the tests' output.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(OrvinderWine wine REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
        ${OrvinderWine})
endif()
