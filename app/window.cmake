# The main window, the database chooser, the settings file, message boxes and the program.

qt_add_library(orvinder_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ChooseDB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChooseDB.h
    ${CMAKE_CURRENT_LIST_DIR}/CompareLegend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareLegend.h
    ${CMAKE_CURRENT_LIST_DIR}/CompareMarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareMarks.h
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseDrops.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseDrops.h
    ${CMAKE_CURRENT_LIST_DIR}/DifferencesDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DifferencesDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/DiffView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiffView.h
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.h
    ${CMAKE_CURRENT_LIST_DIR}/ExecutablePaths.h
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.h
    ${CMAKE_CURRENT_LIST_DIR}/MarksPresenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarksPresenter.h
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxes.h
    ${CMAKE_CURRENT_LIST_DIR}/PressProgressDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PressProgressDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/RestoreDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestoreDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ReviewDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReviewDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/SessionHandlers.h
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.h
    ${CMAKE_CURRENT_LIST_DIR}/SourceFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SourceFilter.h
    ${CMAKE_CURRENT_LIST_DIR}/SourcePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SourcePane.h
    ${CMAKE_CURRENT_LIST_DIR}/Text.h
    ${CMAKE_CURRENT_LIST_DIR}/TreeForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeForm.h
    ${CMAKE_CURRENT_LIST_DIR}/TreeImages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeImages.h
    ${CMAKE_CURRENT_LIST_DIR}/TreeModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TreeViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeViews.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowActions.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowFont.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowLayout.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.h
)
target_include_directories(orvinder_window PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvinder_window PUBLIC plans saving copying Qt6::Widgets)
include(${CMAKE_CURRENT_LIST_DIR}/images.cmake)
qt_add_resources(orvinder_window orvinder_images
    PREFIX /orvinder
    BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${OrvinderImages}
)
orvinder_target_defaults(orvinder_window)

qt_add_executable(orvinder ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(orvinder PRIVATE orvinder_window help_system)
target_compile_definitions(orvinder PRIVATE ORVINDER_VERSION="${PROJECT_VERSION}"
                                            ORVINDER_LICENCE_LINE="${ORVINDER_LICENCE_LINE}"
                                            ORVINDER_DESKTOP_ID="${ORVINDER_DESKTOP_ID}")
orvinder_target_defaults(orvinder)

include(GNUInstallDirs)
install(TARGETS orvinder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(WIN32)
    # A window program: no console opens with it. Qt is linked statically, its
    # plug-ins (the platform, the style and the SQLite driver that Qt Help reads
    # help files with) among it, so the program needs no DLL beside it. Its icon
    # and version information come from its resource file.
    set_target_properties(orvinder PROPERTIES WIN32_EXECUTABLE ON)
    set(ResourceFile ${CMAKE_CURRENT_BINARY_DIR}/orvinder.rc)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/orvinder.rc.in ${ResourceFile} @ONLY)
    set_source_files_properties(${ResourceFile} PROPERTIES OBJECT_DEPENDS ${OrvinderIconFile})
    target_sources(orvinder PRIVATE ${ResourceFile} ${OrvinderIconFile})
endif()
