# Copies the text file Input to Output with every line end as CR LF, as text files
# are read on Windows. Run as: cmake -DInput=FILE -DOutput=FILE -P CrlfText.cmake
file(READ ${Input} Text)
# A line end that is CR LF already stays one.
string(REPLACE "\r\n" "\n" Text "${Text}")
string(REPLACE "\n" "\r\n" Text "${Text}")
file(WRITE ${Output} "${Text}")
