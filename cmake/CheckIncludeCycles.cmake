# cmake -DSOURCE_DIR=<src> -P CheckIncludeCycles.cmake
# Fails when the files of one folder include each other in a cycle. A class's
# header and source (X.h, X.cpp) count as one unit; an include of
# "folder/Y.h" from a unit of the same folder is an edge X -> Y. Units left
# after repeatedly removing those with no edge to a remaining unit lie on a
# cycle. A cycle is broken by an interface the lower unit owns, or by moving
# the shared piece into a unit of its own.
cmake_policy(SET CMP0007 NEW)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Cycles that predate this check, kept until they are broken; a unit on a
# cycle that is not listed here fails.
set(known_cycles
    platform/audio:Audio platform/audio:HeadlessAudio
    platform/core:GameObject platform/core:SceneGraph platform/core:Transform
    platform/ecs:Archetype platform/ecs:World platform/ui:ScrollView platform/ui:UiInput
    services:AdManager services:GameController
    services:PackagePopUpViews services:PackagePopUps shell:BackSteps shell:BaseScreen
    shell:MessagePopups shell:PopUpAndScreenTransition shell:PopUpObj shell:Popup
    shell:PopupTemplates shell:SceneTransitionObj shell:ScreenTransition)

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(folders)
foreach(file IN LISTS sources)
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND folders "${dir}")
endforeach()
list(REMOVE_DUPLICATES folders)

set(report)
foreach(dir IN LISTS folders)
    file(RELATIVE_PATH folder "${SOURCE_DIR}" "${dir}")
    file(GLOB files "${dir}/*.h" "${dir}/*.cpp")
    set(units)
    foreach(file IN LISTS files)
        get_filename_component(stem "${file}" NAME_WE)
        list(APPEND units "${stem}")
        file(STRINGS "${file}" lines REGEX "^#[ \t]*include[ \t]*\"${folder}/[A-Za-z0-9_]+\\.h\"")
        foreach(line IN LISTS lines)
            if(line MATCHES "\"${folder}/([A-Za-z0-9_]+)\\.h\"")
                if(NOT CMAKE_MATCH_1 STREQUAL stem)
                    list(APPEND "edges_${stem}" "${CMAKE_MATCH_1}")
                endif()
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES units)
    # Peel off units whose edges all lead to peeled units.
    set(left ${units})
    set(changed TRUE)
    while(changed)
        set(changed FALSE)
        set(next)
        foreach(unit IN LISTS left)
            set(blocked FALSE)
            foreach(target IN LISTS "edges_${unit}")
                list(FIND left "${target}" at)
                if(NOT at EQUAL -1)
                    set(blocked TRUE)
                    break()
                endif()
            endforeach()
            if(blocked)
                list(APPEND next "${unit}")
            else()
                set(changed TRUE)
            endif()
        endforeach()
        set(left ${next})
    endwhile()
    if(left)
        # Only the units that lie on a cycle themselves (not those that lead into one).
        set(on_cycle)
        foreach(unit IN LISTS left)
            set(reach ${edges_${unit}})
            set(seen)
            set(found FALSE)
            while(reach)
                list(POP_FRONT reach current)
                if(current STREQUAL unit)
                    set(found TRUE)
                    break()
                endif()
                list(FIND seen "${current}" at)
                if(at EQUAL -1)
                    list(APPEND seen "${current}")
                    list(APPEND reach ${edges_${current}})
                endif()
            endwhile()
            list(FIND known_cycles "${folder}:${unit}" listed)
            if(found AND listed EQUAL -1)
                list(APPEND on_cycle "${unit}")
            endif()
        endforeach()
        if(on_cycle)
            list(JOIN on_cycle ", " names)
            list(APPEND report "${folder}: ${names}")
        endif()
    endif()
    foreach(unit IN LISTS units)
        unset("edges_${unit}")
    endforeach()
endforeach()

if(report)
    list(JOIN report "\n  " text)
    message(FATAL_ERROR "include cycles inside a folder:\n  ${text}")
endif()
list(LENGTH folders count)
message(STATUS "${count} folders, no include cycle inside any but the known ones")
