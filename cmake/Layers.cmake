# Each layer sees only its own include root, so an include that points up the
# layers ("platform" including a game header, the game including "app") fails
# to compile. The roots are folders of links to the source folders.
set(TB_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

function(tb_include_root root)
    file(MAKE_DIRECTORY "${TB_INCLUDE_ROOT}/${root}")
    foreach(folder IN LISTS ARGN)
        if(NOT EXISTS "${TB_INCLUDE_ROOT}/${root}/${folder}")
            get_filename_component(parent "${TB_INCLUDE_ROOT}/${root}/${folder}" DIRECTORY)
            file(MAKE_DIRECTORY "${parent}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}"
                 "${TB_INCLUDE_ROOT}/${root}/${folder}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

# tb_library(NAME ROOT include-root FOLDERS a b ... [EXCLUDE x y ...] LINKS ...
#            [PRIVATE_LINKS ...])
# A static library of every .cpp under the given source folders (minus the
# excluded ones); an interface library while it has no sources yet. LINKS are
# seen by whoever links the library; PRIVATE_LINKS only by its own sources.
function(tb_library name)
    cmake_parse_arguments(ARG "" "ROOT" "FOLDERS;EXCLUDE;LINKS;PRIVATE_LINKS" ${ARGN})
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
    if(ARG_PRIVATE_LINKS)
        if(sources)
            target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
        else()
            # Nothing to compile: only the final link needs them.
            foreach(link IN LISTS ARG_PRIVATE_LINKS)
                target_link_libraries(${name} INTERFACE $<LINK_ONLY:${link}>)
            endforeach()
        endif()
    endif()
endfunction()
