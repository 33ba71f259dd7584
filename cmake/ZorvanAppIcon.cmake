# The app icon: one SVG, rendered to PNG at build time for the sizes a desktop asks for.
set(ZORVAN_APP_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/images/logo.svg)
set(ZORVAN_APP_ICON_SIZES 16 24 32 48 64 128 256 512)
find_program(ZORVAN_RSVG_CONVERT rsvg-convert REQUIRED) # librsvg2-bin

# zorvan_render_app_icon(<output.png> <pixels>): a build rule that renders the SVG at that size.
function(zorvan_render_app_icon output size)
    get_filename_component(_dir ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND ${ZORVAN_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
                --output=${output} ${ZORVAN_APP_ICON_SVG}
        DEPENDS ${ZORVAN_APP_ICON_SVG}
        COMMENT "Rendering the app icon at ${size} px"
        VERBATIM)
endfunction()
