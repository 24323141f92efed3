# The zip of orvinder-cli for Windows: "cmake --build build-windows --target package"
# (make package-windows) makes build-windows/orvinder-cli-VERSION-windows-x64.zip.
# It holds the program, which is linked with a static runtime and so needs no DLL
# beside it, the README and the licence as text files with CR LF line ends, and
# the manual page as HTML, all in one folder named as the zip is. Of what the build installs only the
# program goes in: the zip's files are a component of their own, which a plain
# install leaves out.

set(LicenceFile ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT EXISTS ${LicenceFile})
    message(FATAL_ERROR "${LicenceFile} is missing: the zip of orvinder-cli carries it")
endif()
# A build on Windows itself may have no groff; it makes no zip.
find_program(GROFF_PROGRAM groff)
if(NOT GROFF_PROGRAM)
    message(STATUS "groff was not found: no zip of orvinder-cli is made")
    return()
endif()

set(ZipFolder ${CMAKE_BINARY_DIR}/windows-zip)
set(ZipTexts ${PROJECT_SOURCE_DIR}/README.md README.txt ${LicenceFile} LICENSE.txt)
set(ZipFiles)
while(ZipTexts)
    list(POP_FRONT ZipTexts Input Name)
    add_custom_command(
        OUTPUT ${ZipFolder}/${Name}
        COMMAND ${CMAKE_COMMAND} -DInput=${Input} -DOutput=${ZipFolder}/${Name}
                -P ${PROJECT_SOURCE_DIR}/cmake/CrlfText.cmake
        DEPENDS ${Input} ${PROJECT_SOURCE_DIR}/cmake/CrlfText.cmake
        COMMENT "Writing ${Name} with CR LF line ends"
        VERBATIM
    )
    list(APPEND ZipFiles ${ZipFolder}/${Name})
endwhile()

# The manual page with the project's version in its footer, as the Debian package has it.
configure_file(${PROJECT_SOURCE_DIR}/packaging/orvinder-cli.1.in ${ZipFolder}/orvinder-cli.1
               @ONLY)
add_custom_command(
    OUTPUT ${ZipFolder}/orvinder-cli.html
    COMMAND ${CMAKE_COMMAND} -DGroff=${GROFF_PROGRAM} -DInput=${ZipFolder}/orvinder-cli.1
            -DOutput=${ZipFolder}/orvinder-cli.html
            -P ${PROJECT_SOURCE_DIR}/cmake/ManualPageHtml.cmake
    DEPENDS ${ZipFolder}/orvinder-cli.1 ${PROJECT_SOURCE_DIR}/cmake/ManualPageHtml.cmake
    COMMENT "Rendering the manual page of orvinder-cli as HTML"
    VERBATIM
)
list(APPEND ZipFiles ${ZipFolder}/orvinder-cli.html)
add_custom_target(orvinder_windows_zip_files ALL DEPENDS ${ZipFiles})

install(TARGETS orvinder-cli RUNTIME DESTINATION . COMPONENT WindowsZip EXCLUDE_FROM_ALL)
install(FILES ${ZipFiles} DESTINATION . COMPONENT WindowsZip EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orvinder-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvinder developers")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_FILE_NAME orvinder-cli-${PROJECT_VERSION}-windows-x64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL WindowsZip)
set(CPACK_ARCHIVE_WINDOWSZIP_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The debugging information stays in the build folder's program.
set(CPACK_STRIP_FILES ON)

include(CPack)
