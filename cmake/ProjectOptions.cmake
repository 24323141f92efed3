# Compiler settings shared by every target of the project.

if(ORVINDER_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets need libFuzzer's coverage feedback and the sanitizers in every
# library they link; only the targets themselves link libFuzzer's main.
if(ORVINDER_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with "
                            "-DCMAKE_CXX_COMPILER=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Debian's hardening, for every program built for an ELF system (Linux):
# position-independent executables, stack canaries and probes, control-flow landing
# pads, C library calls that write into a buffer checked against its size, and
# relocations all resolved at start-up and then made read-only. The MinGW build for
# Windows keeps its own flags, since its loader and C library are other ones.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    include(CheckCXXCompilerFlag)
    include(CheckPIESupported)

    check_pie_supported(OUTPUT_VARIABLE PieOutput LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
        message(WARNING "The linker makes no position-independent executables: ${PieOutput}")
    endif()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)

    add_compile_options(-fstack-protector-strong)
    # Older compilers lack the stack probes for some processors, and the landing pads
    # exist for x86 only, so each is used where the compiler has it.
    check_cxx_compiler_flag(-fstack-clash-protection OrvinderHasStackClashProtection)
    if(OrvinderHasStackClashProtection)
        add_compile_options(-fstack-clash-protection)
    endif()
    check_cxx_compiler_flag(-fcf-protection OrvinderHasCfProtection)
    if(OrvinderHasCfProtection)
        add_compile_options(-fcf-protection)
    endif()

    # The checked calls need the optimiser, and glibc warns without it, which warnings
    # as errors would turn into a failed Debug build. AddressSanitizer checks these
    # calls itself and the checked forms would go past it, so the sanitizer and fuzz
    # builds go without.
    if(NOT ORVINDER_SANITIZE AND NOT ORVINDER_BUILD_FUZZ)
        add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()

    add_link_options(LINKER:-z,relro,-z,now)
endif()

# Warnings as errors on the project's own code only; third-party headers come in
# as system includes and are not affected.
function(orvinder_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
