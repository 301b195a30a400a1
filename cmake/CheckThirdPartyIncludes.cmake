# cmake -DSOURCE_DIR=<src> -P CheckThirdPartyIncludes.cmake
# Fails when the game reaches SDL, SQLite or libcurl other than through
# platform/: any such include in a game folder, or in a platform header
# (which the game would see). Platform sources may include them.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(game_folders model sound board progress services shell play)
set(pattern "#[ \t]*include[ \t]*[<\"](SDL|sqlite3\\.h|curl/)")

set(files)
foreach(folder IN LISTS game_folders)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND files ${found})
endforeach()
file(GLOB_RECURSE platform_headers "${SOURCE_DIR}/platform/*.h")
list(APPEND files ${platform_headers})

set(offenders)
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND offenders "${rel}: ${line}")
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "third-party headers outside platform/ sources "
                        "(reach them through platform/):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} game and platform header files include no third-party header")
