include(GoogleTest)

# One test executable per top-level module folder of a layer's tests:
# quorvane_add_test_folders(core quorvane_core) makes core_<folder>_tests from
# core/tests/<folder>/**/*_test.cpp (helpers in the same folders are linked in).
function(quorvane_add_test_folders layer)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(root ${CMAKE_SOURCE_DIR}/${layer}/tests)
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*)
    foreach(folder IN LISTS folders)
        if(NOT IS_DIRECTORY ${root}/${folder})
            continue()
        endif()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
        if(NOT sources)
            continue()
        endif()
        set(target ${layer}_${folder}_tests)
        add_executable(${target} ${sources})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
        target_compile_options(${target} PRIVATE ${QUORVANE_WARNINGS} ${QUORVANE_TEST_OPTIMIZATION})
        # The checkout's paths are defined only for the sources that use them:
        # with a precompiled header ccache hashes every definition, and a
        # path in all of them would keep a fresh clone from reusing objects.
        foreach(source IN LISTS sources)
            file(STRINGS ${source} uses_paths REGEX "QUORVANE_(SOURCE|BIN)_DIR" LIMIT_COUNT 1)
            if(uses_paths)
                set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
                    QUORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                    QUORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
            endif()
        endforeach()
        quorvane_use_executable_pch(${target} test)
        quorvane_unity_batches(${target} BATCH_SIZE ${QUORVANE_TEST_UNITY_BATCH_SIZE})
        # Tests that start their own X server and a program window on the
        # software renderer run one at a time: side by side with each other
        # they starve the window they wait for.
        set(locks "")
        foreach(source IN LISTS sources)
            file(STRINGS ${source} uses_xvfb REGEX "support/xvfb\\.hpp" LIMIT_COUNT 1)
            if(uses_xvfb)
                set(locks RESOURCE_LOCK x_server)
            endif()
        endforeach()
        gtest_discover_tests(${target}
            PROPERTIES LABELS ${layer} ${locks}
            DISCOVERY_TIMEOUT 60)
    endforeach()
endfunction()
