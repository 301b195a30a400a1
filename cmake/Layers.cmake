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

# A library of every .cpp under the given source folders; an interface library
# while a layer has no sources yet.
function(tb_layer_library name)
    set(sources)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        set(${name}_SCOPE PUBLIC PARENT_SCOPE)
    else()
        add_library(${name} INTERFACE)
        set(${name}_SCOPE INTERFACE PARENT_SCOPE)
    endif()
endfunction()
