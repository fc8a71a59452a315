# Helpers shared by every folder's CMakeLists.txt.
#
# Sources are picked up by globbing, so that adding a unit to a folder needs no
# edit of the build files; CONFIGURE_DEPENDS makes the build notice new files.

# sarvelinko_add_library(<target> [DIRS ...] [PUBLIC_LIBS ...] [PCH ...])
# Builds one static library from every .cpp/.h below the calling folder (or below
# the listed sub-folders of it), but main.cpp.
function(sarvelinko_add_library target)
    cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_LIBS;PCH" ${ARGN})
    if(NOT ARG_DIRS)
        set(ARG_DIRS ".")
    endif()
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${found})
    endforeach()
    # A folder's main.cpp is a program's entry point, never part of its library.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS})
    if(ARG_PCH)
        target_precompile_headers(${target} PRIVATE ${ARG_PCH})
    endif()
endfunction()

# sarvelinko_add_test_suite(<folder> LIBS ...)
# One GoogleTest executable per tests/<folder>, with the shared test main.
function(sarvelinko_add_test_suite folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    set(target tests_${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE sarvelinko_test_support ${ARG_LIBS})
    target_precompile_headers(${target} REUSE_FROM sarvelinko_test_support)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C;LC_ALL=C"
        DISCOVERY_TIMEOUT 60)
endfunction()
