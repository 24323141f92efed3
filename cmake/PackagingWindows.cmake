# The downloads for Windows. "cmake --build build-windows --target package" makes the
# portable zip build-windows/orvinder-VERSION-windows-x64.zip, and the target
# windows_installer the installer build-windows/orvinder-VERSION-setup.exe (make
# package-windows makes both). Both carry the same files, in one folder:
# orvinder.exe and orvinder-cli.exe, linked with a static runtime and the window
# with a static Qt, so that neither needs a DLL beside it; the help file
# orvinder.qch; README.txt and LICENSE.txt with CR LF line ends; the manual pages as
# HTML; the two example databases; and the licences of Qt and SQLite, which the
# window carries, each headed by where its source comes from. Without the window
# (ORVINDER_BUILD_APP=OFF) the zip holds orvinder-cli and its documents alone, and
# there is no installer. Of what the build installs only these go in: they are a
# component of their own, which a plain install leaves out.

set(LicenceFile ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT EXISTS ${LicenceFile})
    message(FATAL_ERROR "${LicenceFile} is missing: the Windows downloads carry it")
endif()
# A build on Windows itself may have no groff; it makes no downloads.
find_program(GROFF_PROGRAM groff)
if(NOT GROFF_PROGRAM)
    message(STATUS "groff was not found: no Windows downloads are made")
    return()
endif()

set(ZipFolder ${CMAKE_BINARY_DIR}/windows-zip)
set(ZipTexts ${PROJECT_SOURCE_DIR}/README.md README.txt ${LicenceFile} LICENSE.txt)
set(ManPages orvinder-cli)
if(ORVINDER_BUILD_APP)
    # The licence texts that scripts/build-windows-qt.sh puts beside the Qt it builds.
    set(QtLicences ${ORVINDER_WINDOWS_QT}/licences)
    foreach(Name Qt SQLite)
        if(NOT EXISTS ${QtLicences}/${Name}.txt)
            message(FATAL_ERROR "${QtLicences}/${Name}.txt is missing: the window's downloads "
                                "carry it (give ORVINDER_WINDOWS_QT, the folder that "
                                "scripts/build-windows-qt.sh prints)")
        endif()
        list(APPEND ZipTexts ${QtLicences}/${Name}.txt ${Name}-LICENSE.txt)
    endforeach()
    list(APPEND ManPages orvinder)
endif()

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

# The manual pages with the project's version in their footer, as the Debian
# package has them.
foreach(Page IN LISTS ManPages)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${Page}.1.in ${ZipFolder}/${Page}.1 @ONLY)
    add_custom_command(
        OUTPUT ${ZipFolder}/${Page}.html
        COMMAND ${CMAKE_COMMAND} -DGroff=${GROFF_PROGRAM} -DInput=${ZipFolder}/${Page}.1
                -DOutput=${ZipFolder}/${Page}.html
                -P ${PROJECT_SOURCE_DIR}/cmake/ManualPageHtml.cmake
        DEPENDS ${ZipFolder}/${Page}.1 ${PROJECT_SOURCE_DIR}/cmake/ManualPageHtml.cmake
        COMMENT "Rendering the manual page of ${Page} as HTML"
        VERBATIM
    )
    list(APPEND ZipFiles ${ZipFolder}/${Page}.html)
endforeach()
add_custom_target(orvinder_windows_zip_files ALL DEPENDS ${ZipFiles})

set(Component COMPONENT WindowsZip EXCLUDE_FROM_ALL)
install(TARGETS orvinder-cli RUNTIME DESTINATION . ${Component})
install(FILES ${ZipFiles} DESTINATION . ${Component})
if(ORVINDER_BUILD_APP)
    install(TARGETS orvinder RUNTIME DESTINATION . ${Component})
    get_target_property(HelpFile orvinder_help HELP_FILE)
    install(FILES ${HelpFile} DESTINATION . ${Component})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/Heritage ${PROJECT_SOURCE_DIR}/examples/Parish
            DESTINATION examples ${Component})
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orvinder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvinder developers")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_FILE_NAME orvinder-${PROJECT_VERSION}-windows-x64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL WindowsZip)
set(CPACK_ARCHIVE_WINDOWSZIP_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The debugging information stays in the build folder's programs.
set(CPACK_STRIP_FILES ON)

include(CPack)

if(NOT ORVINDER_BUILD_APP)
    return()
endif()

# The installer: the same files, staged by an install of the component, then packed
# by NSIS with a list of them that its uninstaller removes one by one, so that it
# takes away what it put there and nothing else.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
    message(STATUS "makensis was not found: no installer is made")
    return()
endif()
set(InstallerFolder ${CMAKE_BINARY_DIR}/windows-installer)
set(Stage ${InstallerFolder}/files)
add_custom_target(windows_installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${Stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component WindowsZip
            --prefix ${Stage} --strip
    COMMAND ${CMAKE_COMMAND} -DStage=${Stage} -DOutput=${InstallerFolder}/files.nsh
            -P ${PROJECT_SOURCE_DIR}/cmake/NsisFileList.cmake
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DFILES=${InstallerFolder}/files.nsh
            -DICON=${CMAKE_BINARY_DIR}/app/images/orvinder.ico -DLICENCE=${Stage}/LICENSE.txt
            -DOUTFILE=${CMAKE_BINARY_DIR}/orvinder-${PROJECT_VERSION}-setup.exe
            ${PROJECT_SOURCE_DIR}/packaging/windows/orvinder.nsi
    DEPENDS orvinder orvinder-cli orvinder_help orvinder_windows_zip_files
            ${PROJECT_SOURCE_DIR}/packaging/windows/orvinder.nsi
            ${PROJECT_SOURCE_DIR}/cmake/NsisFileList.cmake
    COMMENT "Making the installer orvinder-${PROJECT_VERSION}-setup.exe"
    VERBATIM
)
