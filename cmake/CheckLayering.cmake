# Run as a test: cmake -DSOURCE_DIR=<repository> -DFOLDERS="platform;library;..." -P CheckLayering.cmake
#
# A folder may include only itself and the folders listed before it; the executable's main block, which
# wires the whole application together, is checked too: it lives in the top folder. Fails naming each
# include that reaches up.
cmake_minimum_required(VERSION 3.25)

set(failures "")
list(LENGTH FOLDERS count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
    list(GET FOLDERS ${rank} folder)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" target "${line}")
            list(FIND FOLDERS "${target}" target_rank)
            if(target_rank GREATER rank)
                file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
                string(STRIP "${line}" line)
                list(APPEND failures "${name}: ${line} (${folder}/ comes before ${target}/)")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Includes from a lower folder to a higher one:\n  ${text}")
endif()
