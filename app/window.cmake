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
target_link_libraries(orvinder_window PUBLIC plans saving copying Qt6::Widgets Qt6::Svg)
qt_add_resources(orvinder_window orvinder_images
    PREFIX /orvinder
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES
        ${CMAKE_CURRENT_LIST_DIR}/images/ClosedBook.svg
        ${CMAKE_CURRENT_LIST_DIR}/images/OpenBook.svg
        ${CMAKE_CURRENT_LIST_DIR}/images/Page.svg
        ${CMAKE_CURRENT_LIST_DIR}/images/orvinder.svg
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
    # A window program: no console opens with it.
    set_target_properties(orvinder PROPERTIES WIN32_EXECUTABLE ON)
    # Qt's libraries and plug-ins (the SQLite driver that Qt Help reads help
    # files with among them) beside the installed program, so that it starts
    # on a machine without Qt.
    find_program(OrvinderWindeployqt windeployqt
                 HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
    install(CODE "execute_process(
        COMMAND \"${OrvinderWindeployqt}\" --no-translations
                \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:orvinder>\"
        COMMAND_ERROR_IS_FATAL ANY)")
endif()
