# Common compile flags for every target of ours.
add_library(tb_flags INTERFACE)
target_compile_options(tb_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TB_WERROR)
    target_compile_options(tb_flags INTERFACE -Werror)
endif()
if(TB_SANITIZE)
    target_compile_options(tb_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
    target_link_options(tb_flags INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(tb_flags INTERFACE TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              TB_VERSION="${PROJECT_VERSION}")
