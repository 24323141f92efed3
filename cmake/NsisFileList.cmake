# Writes Output, the NSIS macros InstallFiles and RemoveFiles for every file under
# the folder Stage: the first puts each file into its place under $INSTDIR, the
# second deletes each again and then each folder, the deepest first, when it is
# empty, so that an uninstall takes away what was installed and nothing else.
# Run as: cmake -DStage=FOLDER -DOutput=FILE -P NsisFileList.cmake
file(GLOB_RECURSE Files LIST_DIRECTORIES false RELATIVE ${Stage} ${Stage}/*)
list(SORT Files)

set(Install "!macro InstallFiles\n")
set(Remove "!macro RemoveFiles\n")
set(Folders)
set(Current "-")
foreach(File IN LISTS Files)
    get_filename_component(Folder "${File}" DIRECTORY)
    string(REPLACE "/" "\\" WindowsFile "${File}")
    if(NOT Folder STREQUAL Current)
        set(Current "${Folder}")
        if(Folder STREQUAL "")
            string(APPEND Install "  SetOutPath \"$INSTDIR\"\n")
        else()
            string(REPLACE "/" "\\" WindowsFolder "${Folder}")
            string(APPEND Install "  SetOutPath \"$INSTDIR\\${WindowsFolder}\"\n")
            # Each folder and every folder above it, to be removed once empty.
            while(NOT Folder STREQUAL "")
                list(APPEND Folders "${Folder}")
                get_filename_component(Folder "${Folder}" DIRECTORY)
            endwhile()
        endif()
    endif()
    string(APPEND Install "  File \"${Stage}/${File}\"\n")
    string(APPEND Remove "  Delete \"$INSTDIR\\${WindowsFile}\"\n")
endforeach()
list(REMOVE_DUPLICATES Folders)
# Sorted backwards, a folder comes before the folder that holds it.
list(SORT Folders)
list(REVERSE Folders)
foreach(Folder IN LISTS Folders)
    string(REPLACE "/" "\\" WindowsFolder "${Folder}")
    string(APPEND Remove "  RMDir \"$INSTDIR\\${WindowsFolder}\"\n")
endforeach()
string(APPEND Install "!macroend\n")
string(APPEND Remove "!macroend\n")
file(WRITE ${Output} "${Install}${Remove}")
