# The window's images as PNGs, drawn from their SVG sources at build time with
# rsvg-convert, so that the program needs no SVG renderer of its own: each node
# image at 1x, 2x and 3x of its 16 pixels ("Page.png", "Page@2x.png", "Page@3x.png"),
# the program's icon at the sizes that title bars, task bars and file managers ask
# for, and on Windows that icon as an .ico for the program's resource file.
# Sets OrvinderImages (the PNGs, for the resources) and, on Windows, OrvinderIconFile.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ImageFolder ${CMAKE_CURRENT_BINARY_DIR}/images)
set(OrvinderImages)

# Draws Svg as the PNG Output of Size x Size pixels.
function(orvinder_render_png Svg Output Size)
    get_filename_component(Folder ${Output} DIRECTORY)
    add_custom_command(
        OUTPUT ${Output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${Folder}
        COMMAND ${RSVG_CONVERT} --width ${Size} --height ${Size} --output ${Output} ${Svg}
        DEPENDS ${Svg}
        COMMENT "Drawing ${Size} px ${Output}"
        VERBATIM
    )
endfunction()

foreach(Name ClosedBook OpenBook Page)
    set(Svg ${CMAKE_CURRENT_LIST_DIR}/images/${Name}.svg)
    foreach(Scale 1 2 3)
        if(Scale EQUAL 1)
            set(Output ${ImageFolder}/${Name}.png)
        else()
            set(Output ${ImageFolder}/${Name}@${Scale}x.png)
        endif()
        math(EXPR Size "16 * ${Scale}")
        orvinder_render_png(${Svg} ${Output} ${Size})
        list(APPEND OrvinderImages ${Output})
    endforeach()
endforeach()

set(IconSvg ${CMAKE_CURRENT_LIST_DIR}/images/orvinder.svg)
set(IconPngs)
foreach(Size 16 24 32 48 64 128 256)
    set(Output ${ImageFolder}/icon/orvinder-${Size}.png)
    orvinder_render_png(${IconSvg} ${Output} ${Size})
    list(APPEND IconPngs ${Output})
endforeach()
list(APPEND OrvinderImages ${IconPngs})

if(WIN32)
    # Every size but the largest as a bitmap; the 256 px one as PNG, as Windows
    # keeps its large icons.
    find_program(ICOTOOL icotool REQUIRED)
    set(OrvinderIconFile ${ImageFolder}/orvinder.ico)
    set(SmallIcons ${IconPngs})
    list(POP_BACK SmallIcons LargeIcon)
    add_custom_command(
        OUTPUT ${OrvinderIconFile}
        COMMAND ${ICOTOOL} --create --output=${OrvinderIconFile} ${SmallIcons}
                --raw=${LargeIcon}
        DEPENDS ${IconPngs}
        COMMENT "Making the program's icon orvinder.ico"
        VERBATIM
    )
endif()
