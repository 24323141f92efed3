# Qt Test cases of the window, the chooser, message boxes and the settings file.

# The window library links these; imported targets are seen only where they are found.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)

add_library(app_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppTestSupport.h
)
target_include_directories(app_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(app_test_support PUBLIC orvinder_window test_support Qt6::Test)
orvinder_target_defaults(app_test_support)

function(orvinder_window_test name)
    qt_add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE app_test_support)
    orvinder_target_defaults(${name})
    orvinder_window_test_plugins(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${OrvinderWindowTestEnvironment}"
                         TIMEOUT 120)
endfunction()

orvinder_window_test(window_settings_tests ${CMAKE_CURRENT_LIST_DIR}/IniFileTests.cpp)
orvinder_window_test(window_message_box_tests ${CMAKE_CURRENT_LIST_DIR}/MessageBoxTests.cpp)
orvinder_window_test(window_chooser_tests ${CMAKE_CURRENT_LIST_DIR}/ChooseDBTests.cpp)
orvinder_window_test(window_form_tests ${CMAKE_CURRENT_LIST_DIR}/TreeFormTests.cpp)
orvinder_window_test(window_tree_model_tests ${CMAKE_CURRENT_LIST_DIR}/TreeModelTests.cpp)
orvinder_window_test(window_compare_marks_tests ${CMAKE_CURRENT_LIST_DIR}/CompareMarksTests.cpp)
orvinder_window_test(window_source_filter_tests ${CMAKE_CURRENT_LIST_DIR}/SourceFilterTests.cpp)
orvinder_window_test(window_foreign_letter_path_tests
                     ${CMAKE_CURRENT_LIST_DIR}/ForeignLetterPathTests.cpp)
orvinder_window_test(window_differences_tests ${CMAKE_CURRENT_LIST_DIR}/DifferencesDialogTests.cpp)
orvinder_window_test(window_restore_tests ${CMAKE_CURRENT_LIST_DIR}/RestoreDialogTests.cpp)
# F1 in the dialog, through the program's own filter.
target_link_libraries(window_differences_tests PRIVATE help_system)

# The review's "Save Plan...", applied by orvinder-cli's own code in the test.
orvinder_window_test(window_save_plan_tests ${CMAKE_CURRENT_LIST_DIR}/SavePlanTests.cpp)
target_link_libraries(window_save_plan_tests PRIVATE cli)
target_compile_definitions(window_save_plan_tests PRIVATE
                           ORVINDER_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
