# The program's icon, rendered from packaging/vorlat.svg at build time: PNGs for the freedesktop
# icon theme, and for Windows an .ico and a resource script that puts it and the version
# information into the executable.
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

# Adds the icon and the version information to a Windows executable.
function(vorlat_add_windows_resources target)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    vorlat_render_icon(pngs 16 24 32 48 64 256)
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/vorlat.ico)
    add_custom_command(OUTPUT ${ico}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/pack-ico.py ${ico} ${pngs}
        DEPENDS ${pngs} ${PROJECT_SOURCE_DIR}/scripts/pack-ico.py
        COMMENT "Packing vorlat.ico")
    set(VORLAT_ICO ${ico})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/vorlat.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/vorlat.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    target_sources(${target} PRIVATE ${rc})
endfunction()
