# The help system: topics of the help file beside the program, the help window and F1.
find_package(Qt6 6.4 REQUIRED COMPONENTS Help Widgets)

qt_add_library(help_system STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HelpKeyFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpKeyFilter.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpSystem.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/HookHelpSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HookHelpSystem.h
)
target_include_directories(help_system PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(help_system PUBLIC trees Qt6::Widgets Qt6::Help)
orvinder_target_defaults(help_system)
