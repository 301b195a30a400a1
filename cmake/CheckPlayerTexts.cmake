# cmake -DUI_DIR=<content/ui> -DSOURCE_DIR=<src> -DSTRINGS=<content/strings/en.json> -P CheckPlayerTexts.cmake
# Every text the player reads comes from the strings table by key. Fails on
#   - a UI template label whose "text" holds a word (it must name a "key"),
#   - a "key" of a template that the English table does not hold, and
#   - in the sources that are swept into the table (listed below), a label,
#     banner or alert given a literal with a word in it.
cmake_policy(SET CMP0007 NEW)
foreach(var UI_DIR SOURCE_DIR STRINGS)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# Source folders whose player-facing texts all come from the table. The
# others still hold literals and join this list as they are swept.
set(swept_folders play menu shell services)
set(swept_sources)
foreach(folder IN LISTS swept_folders)
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
         "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND swept_sources ${files})
endforeach()

file(READ "${STRINGS}" table)
set(report)
file(GLOB_RECURSE templates "${UI_DIR}/*.json")
foreach(file IN LISTS templates)
    file(RELATIVE_PATH rel "${UI_DIR}" "${file}")
    file(STRINGS "${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "\"text\"[ \t]*:[ \t]*\"[^\"]*[A-Za-z][^\"]*\"")
            list(APPEND report "  ${rel}:${number}: a literal text - name a \"key\" of the strings table")
        endif()
        if(line MATCHES "\"key\"[ \t]*:[ \t]*\"([^\"]+)\"")
            set(key "${CMAKE_MATCH_1}")
            string(FIND "${table}" "\"${key}\":" at)
            if(at EQUAL -1)
                list(APPEND report "  ${rel}:${number}: the key \"${key}\" is not in ${STRINGS}")
            endif()
        endif()
    endforeach()
endforeach()

foreach(rel IN LISTS swept_sources)
    set(file "${SOURCE_DIR}/${rel}")
    if(NOT EXISTS "${file}")
        continue()
    endif()
    file(STRINGS "${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "(text[ \t]*=|SetText\\(|SetInfo\\(|ShowBanner\\(|<Text>\\(|[?:]|return)[ \t]*\"[^\"]*[A-Za-z][^\"]* [^\"]*\"")
            list(APPEND report "  ${rel}:${number}: a player-facing literal - use Strings::Get(key)")
        endif()
    endforeach()
endforeach()

if(report)
    string(REPLACE ";" "\n" report "${report}")
    message(FATAL_ERROR "player-facing texts outside the strings table:\n${report}")
endif()
