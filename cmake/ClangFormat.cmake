# `cmake --build <dir> --target format` formats every tracked C++ file in place;
# `--target format-check` fails on a file that is not formatted (as CI does).
add_custom_target(format
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-format.sh --fix
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the sources with clang-format"
    VERBATIM)
add_custom_target(format-check
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-format.sh
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the sources' formatting"
    VERBATIM)
