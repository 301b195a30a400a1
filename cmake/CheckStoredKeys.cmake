# cmake -DSOURCE_DIR=<src> -P CheckStoredKeys.cmake
# Every stored settings key has one owner: a file named *Keys.h, or one of
# the owner files listed below, declares it as a named constant, and
# everything else uses that constant or the owner's typed accessors. Fails on
#   - a settings-store call (Prefs::…) whose key is a string literal, and
#   - the text of a declared key, as a literal, outside its owner file,
# in any game or app source (platform/ is the store itself and knows no key).
cmake_policy(SET CMP0007 NEW)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Owners whose file name does not end in Keys.h.
set(named_owners
    sound/SoundSettings.h progress/DailyReward.h services/GlobalVariables.h board/TilePools.h
    progress/TipsSettings.h)

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(owners)
set(others)
foreach(file IN LISTS sources)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    if(rel MATCHES "^platform/")
        continue()
    endif()
    get_filename_component(name "${file}" NAME)
    list(FIND named_owners "${rel}" listed)
    if(name MATCHES "Keys\\.h$" OR NOT listed EQUAL -1)
        list(APPEND owners "${file}")
    else()
        list(APPEND others "${file}")
    endif()
endforeach()

# The keys the owners declare: `constexpr std::string_view Name = "key";`.
set(keys)
foreach(file IN LISTS owners)
    file(STRINGS "${file}" lines REGEX "constexpr[ \t]+std::string_view[ \t]+[A-Za-z]+[ \t]*=[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
        if(line MATCHES "=[ \t]*\"([^\"]+)\"")
            list(APPEND keys "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES keys)

set(offenders)
foreach(file IN LISTS others)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines)
    foreach(line IN LISTS lines)
        # Comments may name keys.
        string(REGEX REPLACE "//.*$" "" code "${line}")
        string(REPLACE ";" "," line "${line}")
        if(code MATCHES "Prefs::[A-Za-z]+\\([ \t]*(std::string\\()?\"")
            list(APPEND offenders "${rel}: a literal key: ${line}")
            continue()
        endif()
        foreach(key IN LISTS keys)
            string(FIND "${code}" "\"${key}\"" at)
            if(at EQUAL -1)
                string(FIND "${code}" "\"${key}{" at)
            endif()
            if(NOT at EQUAL -1)
                list(APPEND offenders "${rel}: the key \"${key}\" outside its owner: ${line}")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "stored keys outside their owners (use the owner's constant or "
                        "accessor):\n  ${text}")
endif()
list(LENGTH keys key_count)
list(LENGTH owners owner_count)
message(STATUS "${key_count} stored keys, each only in its owner (${owner_count} owner files)")
