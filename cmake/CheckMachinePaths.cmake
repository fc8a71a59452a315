# Run as a test: cmake -DSOURCE_DIR=<repository> -DFOLDERS="docs;platform;..." -P CheckMachinePaths.cmake
#
# The repository names no folder of one machine (a home or a work folder): such a path
# works on the machine that wrote it and nowhere else. Fails naming each file and line.
cmake_minimum_required(VERSION 3.25)

# Written in pieces so that this file does not match itself.
set(roots "home" "root" "work" "Users")
list(JOIN roots "|" alternatives)
set(pattern "(^|[^A-Za-z0-9_.])/(${alternatives})/")

set(files "")
foreach(folder IN LISTS FOLDERS)
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*")
    list(APPEND files ${found})
endforeach()
file(GLOB top LIST_DIRECTORIES false "${SOURCE_DIR}/*.md" "${SOURCE_DIR}/*.txt" "${SOURCE_DIR}/.ci/*")
list(APPEND files ${top})
list(FILTER files EXCLUDE REGEX "\\.(png|jpg|jpeg|db|ttf|otf|pdf|qm|ico|avi|mp4|gz|bin)$")

set(failures "")
foreach(path IN LISTS files)
    file(STRINGS "${path}" hits REGEX "${pattern}")
    foreach(hit IN LISTS hits)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${path}")
        string(STRIP "${hit}" hit)
        list(APPEND failures "${name}: ${hit}")
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Paths of one machine named in the repository:\n  ${text}")
endif()
