# Each layer sees only its own include root, so an include that points up the
# layers ("platform" including a game header, the game including "app") fails
# to compile. The roots are folders of links to the source folders.
set(TB_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

function(tb_include_root root)
    file(MAKE_DIRECTORY "${TB_INCLUDE_ROOT}/${root}")
    foreach(folder IN LISTS ARGN)
        if(NOT EXISTS "${TB_INCLUDE_ROOT}/${root}/${folder}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}"
                 "${TB_INCLUDE_ROOT}/${root}/${folder}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

# tb_library(NAME ROOT include-root FOLDERS a b ... [EXCLUDE x y ...] LINKS ...)
# A static library of every .cpp under the given source folders (minus the
# excluded ones); an interface library while it has no sources yet.
function(tb_library name)
    cmake_parse_arguments(ARG "" "ROOT" "FOLDERS;EXCLUDE;LINKS" ${ARGN})
    set(sources)
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/src/${folder}/")
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} "${TB_INCLUDE_ROOT}/${ARG_ROOT}")
    target_link_libraries(${name} ${scope} tb_flags ${ARG_LINKS})
endfunction()
