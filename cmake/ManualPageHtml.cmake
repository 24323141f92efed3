# Renders the manual page Input as HTML into Output with groff, and fails on any
# warning. Run as: cmake -DGroff=PROGRAM -DInput=PAGE -DOutput=FILE -P ManualPageHtml.cmake
execute_process(
    COMMAND ${Groff} -man -Thtml -ww ${Input}
    OUTPUT_FILE ${Output}
    ERROR_VARIABLE Warnings
    RESULT_VARIABLE Status
)
if(NOT Status EQUAL 0 OR NOT Warnings STREQUAL "")
    file(REMOVE ${Output})
    message(FATAL_ERROR "groff could not render ${Input} (${Status}): ${Warnings}")
endif()
