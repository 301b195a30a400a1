# cmake -DSOURCE_DIR=<src> -DDOC=<docs/global-state.md> -P CheckGlobalState.cmake
# Every process-wide holder has a row in docs/global-state.md naming the
# owner that resets it. A holder is a static data member or variable that is
# not constant (`static … Instance`, `static … = …;`, a function's `static`),
# or a `Shared()` accessor. The check finds the files that declare one and
# fails when the document does not name the file's class (its file name
# without extension) inside a `code` span.
cmake_policy(SET CMP0007 NEW)
if(NOT SOURCE_DIR OR NOT DOC)
    message(FATAL_ERROR "SOURCE_DIR and DOC must be set")
endif()

file(READ "${DOC}" doc)
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
# A static that is data and not constant: no parenthesis before its end, or an
# `inline` member with an initialiser; a Shared() accessor.
set(holder "^[ \t]*static[ \t]+(inline[ \t]+)?([A-Za-z_:<>,* &]|std::atomic<[^>]*>)+[ \t&*]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(=[^;]*|[{][^}]*[}])?;|static[ \t]+[A-Za-z_:]+&[ \t]+Shared\\(\\)")
# A variable at namespace scope (column 0) that is not constant.
set(namespace_variable "^[A-Za-z_][A-Za-z0-9_:<>, ]*[ *&]+[a-z][A-Za-z0-9_]*([ \t]*=[^;(]*|[{][^;(]*[}])?;$")
set(missing)
set(count 0)
foreach(file IN LISTS sources)
    file(STRINGS "${file}" lines REGEX "${holder}|${namespace_variable}")
    set(found)
    foreach(line IN LISTS lines)
        if(line MATCHES "constexpr|static_assert|^[ \t]*static[ \t]+const[ \t]|^(const|using|typedef|return|namespace|class|struct|enum|extern|template)[ \t]")
            continue()
        endif()
        set(found "${line}")
        break()
    endforeach()
    if(NOT found)
        continue()
    endif()
    math(EXPR count "${count} + 1")
    get_filename_component(stem "${file}" NAME_WE)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    string(REGEX MATCH "`[^`\n]*${stem}[^`\n]*`" named "${doc}")
    if(NOT named)
        string(REPLACE ";" "," found "${found}")
        list(APPEND missing "${rel} (${stem}):${found}")
    endif()
endforeach()

if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "process-wide state that docs/global-state.md does not list "
                        "(add a row with the owner that resets it):\n  ${text}")
endif()
message(STATUS "${count} files hold process-wide state; the document lists each")
