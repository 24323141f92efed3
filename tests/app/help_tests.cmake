# Qt Test cases of the help file, the help window and F1, one program per area.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test Widgets ToolsTools)

get_target_property(OrvinderHelpFile orvinder_help HELP_FILE)

# Help files for the cases that the built one does not show: one of another program,
# and one of another copy of Orvinder (same namespace, other pages).
set(HelpTestData)
foreach(Name foreign older)
    set(Output ${CMAKE_CURRENT_BINARY_DIR}/help-data/${Name}.qch)
    add_custom_command(
        OUTPUT ${Output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/help-data
        COMMAND Qt6::qhelpgenerator -s ${CMAKE_CURRENT_LIST_DIR}/help-data/${Name}.qhp -o ${Output}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/help-data/${Name}.qhp
                ${CMAKE_CURRENT_LIST_DIR}/help-data/${Name}.html
        VERBATIM
    )
    list(APPEND HelpTestData ${Output})
endforeach()
add_custom_target(help_test_data DEPENDS ${HelpTestData})

add_library(help_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HelpTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpTestSupport.h
)
target_link_libraries(help_test_support PUBLIC help_system Qt6::Test)
target_compile_definitions(help_test_support PRIVATE
    ORVINDER_HELP_FILE="${OrvinderHelpFile}"
    ORVINDER_HELP_TEST_DATA="${CMAKE_CURRENT_BINARY_DIR}/help-data"
)
add_dependencies(help_test_support orvinder_help help_test_data)
orvinder_target_defaults(help_test_support)

foreach(HelpTest HelpFileTests HelpWindowTests HelpKeyFilterTests HelpPanelTests)
    qt_add_executable(${HelpTest} ${CMAKE_CURRENT_LIST_DIR}/${HelpTest}.cpp)
    set_target_properties(${HelpTest} PROPERTIES AUTOMOC ON)
    target_link_libraries(${HelpTest} PRIVATE help_test_support)
    orvinder_target_defaults(${HelpTest})
    orvinder_window_test_plugins(${HelpTest})
    add_test(NAME ${HelpTest} COMMAND ${HelpTest})
    set_tests_properties(${HelpTest} PROPERTIES ENVIRONMENT "${OrvinderWindowTestEnvironment}")
endforeach()
