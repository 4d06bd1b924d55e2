# The program's icon, rendered from packaging/vorlat.svg at build time: PNGs for the freedesktop
# icon theme.
find_program(VORLAT_RSVG_CONVERT rsvg-convert REQUIRED)

# Renders the icon at each size into <binary dir>/icons/<size>/vorlat.png; the paths go to
# out_var.
function(vorlat_render_icon out_var)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/vorlat.svg)
    set(pngs)
    foreach(size IN LISTS ARGN)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/vorlat.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
            COMMAND ${VORLAT_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
            DEPENDS ${svg}
            COMMENT "Rendering the ${size} pixel icon")
        list(APPEND pngs ${png})
    endforeach()
    set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
