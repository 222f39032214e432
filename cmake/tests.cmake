include(GoogleTest)

# Test programs of a layer's tests: quorvane_add_test_folders(core LIBS ...)
# makes one program per large top-level folder of core/tests
# (core_<folder>_tests from core/tests/<folder>/**/*.cpp; helpers in the same
# folders are linked in) and puts the small folders together into one
# program, core_tests. Every program costs a link of the whole library and
# every batch of it a load of the precompiled header; a folder of two files
# paid both for a few seconds of compiling of its own. A folder is small
# below half a test batch (QUORVANE_TEST_UNITY_BATCH_SIZE). Small folders
# whose tests start an X server go to core_x_tests instead, so that the
# lock those tests take (below) does not hold back the tests needing none.
# Files of one program may be batched together whatever their folder: test
# suites and anonymous-namespace helpers need names unique in the layer.
function(quorvane_add_test_folders layer)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(root ${CMAKE_SOURCE_DIR}/${layer}/tests)
    math(EXPR large "${QUORVANE_TEST_UNITY_BATCH_SIZE} / 2")
    set(small_sources "")
    set(small_x_sources "")
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*)
    foreach(folder IN LISTS folders)
        if(NOT IS_DIRECTORY ${root}/${folder})
            continue()
        endif()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
        if(NOT sources)
            continue()
        endif()
        list(LENGTH sources count)
        quorvane_uses_x_server(${sources})
        if(count GREATER_EQUAL large)
            quorvane_add_test_program(${layer}_${folder}_tests ${layer} ${sources} LIBS ${ARG_LIBS})
        elseif(QUORVANE_USES_X_SERVER)
            list(APPEND small_x_sources ${sources})
        else()
            list(APPEND small_sources ${sources})
        endif()
    endforeach()
    if(small_sources)
        quorvane_add_test_program(${layer}_tests ${layer} ${small_sources} LIBS ${ARG_LIBS})
    endif()
    if(small_x_sources)
        quorvane_add_test_program(${layer}_x_tests ${layer} ${small_x_sources} LIBS ${ARG_LIBS})
    endif()
endfunction()

# Whether one of the sources starts its own X server (tests/support/xvfb.hpp).
function(quorvane_uses_x_server)
    set(uses FALSE)
    foreach(source IN LISTS ARGN)
        file(STRINGS ${source} uses_xvfb REGEX "support/xvfb\\.hpp" LIMIT_COUNT 1)
        if(uses_xvfb)
            set(uses TRUE)
        endif()
    endforeach()
    set(QUORVANE_USES_X_SERVER ${uses} PARENT_SCOPE)
endfunction()

# quorvane_add_test_program(<target> <layer> <sources...> LIBS <libs...>)
function(quorvane_add_test_program target layer)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(sources ${ARG_UNPARSED_ARGUMENTS})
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
    quorvane_uses_x_server(${sources})
    if(QUORVANE_USES_X_SERVER)
        set(locks RESOURCE_LOCK x_server)
    endif()
    gtest_discover_tests(${target}
        PROPERTIES LABELS ${layer} ${locks}
        DISCOVERY_TIMEOUT 60)
endfunction()
