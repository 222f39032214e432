# What keeps a cold build cheap as the code grows (scripts/build-cost measures
# it; its header holds the budget):
#   - precompiled headers: the standard library, fmt, spdlog and GoogleTest are
#     parsed once per kind of target, not once per source file;
#   - unity batches: each target's sources are compiled a few at a time, so a
#     batch parses the project's own headers and instantiates the shared
#     templates once;
#   - lld instead of the BFD linker, and line tables only (-g1) in optimised
#     builds, which is what backtraces and profilers need.
# QUORVANE_UNITY_BUILD=OFF and CMAKE_DISABLE_PRECOMPILE_HEADERS=ON compile
# every file on its own, which proves each one includes what it uses.

option(QUORVANE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(QUORVANE_UNITY_BATCH_SIZE 20 CACHE STRING "Largest number of sources in one unity batch")
# Every batch pays 3-4 s to load its precompiled header before compiling a
# line of its own, and each batch instantiates the shared templates again:
# fewer, larger batches are what keeps a cold build cheap. The price is that a
# one-file change recompiles its whole batch. Test sources are mostly
# GoogleTest macros over the same few helpers, so they batch larger still.
set(QUORVANE_TEST_UNITY_BATCH_SIZE 40 CACHE STRING "Largest number of test sources in one unity batch")

# --- Linker and debug information -------------------------------------------
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUORVANE_HAVE_LLD)
if(QUORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
# Later -g options win over the -g of CMAKE_CXX_FLAGS_RELWITHDEBINFO.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# --- Precompiled headers ------------------------------------------------------
# Only <angle> entries: the generated cmake_pch.hxx then holds no path of the
# checkout, so the compiler cache shares precompiled headers (and every object
# built with them) between clones.
set(QUORVANE_PCH_PRODUCT
    <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <expected> <filesystem> <fstream> <functional> <iterator> <limits>
    <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread>
    <unordered_map> <unordered_set> <utility> <variant> <vector>
    <fmt/format.h> <spdlog/spdlog.h>)
# GoogleMock stays out: no test uses it yet, and a precompiled header costs
# every batch that loads it about as much as parsing what it holds.
set(QUORVANE_PCH_TESTS ${QUORVANE_PCH_PRODUCT} <gtest/gtest.h>)

if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    # (CMake adds -Winvalid-pch: a header the compiler cannot use warns.)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Lets ccache see (and hash) the precompiled header it was given.
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
    endif()
endif()

# Executables (position-independent executable code, unlike the libraries)
# share two precompiled headers, each made by a small object library that has
# their flags and nothing else: quorvane_test_pch (with GoogleTest) for the
# test programs, quorvane_program_pch for benchmarks and fuzz replays.
function(quorvane_add_executable_pch)
    set(anchor ${CMAKE_BINARY_DIR}/quorvane_pch_anchor.cpp)
    if(NOT EXISTS ${anchor})
        file(WRITE ${anchor} "// Source of the executables' precompiled headers; compiles to nothing.\n")
    endif()
    foreach(kind test program)
        set(donor quorvane_${kind}_pch)
        add_library(${donor} OBJECT ${anchor})
        set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_link_libraries(${donor} PRIVATE quorvane_core)
        target_compile_options(${donor} PRIVATE ${QUORVANE_WARNINGS})
    endforeach()
    target_link_libraries(quorvane_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(quorvane_test_pch PRIVATE ${QUORVANE_TEST_OPTIMIZATION})
    target_precompile_headers(quorvane_test_pch PRIVATE ${QUORVANE_PCH_TESTS})
    target_precompile_headers(quorvane_program_pch PRIVATE ${QUORVANE_PCH_PRODUCT})
endfunction()

# Test programs are compiled at -O1: the optimiser's work on GoogleTest bodies
# is most of their cost, the code they test lives in the optimised libraries,
# and -O1 keeps the stack traces and run times of the tests sensible. (A
# header precompiled at -O2 stays valid: both define __OPTIMIZE__.)
set(QUORVANE_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo,Release>:-O1>)

# quorvane_use_executable_pch(<target> test|program): reuse that header.
function(quorvane_use_executable_pch target kind)
    if(TARGET quorvane_${kind}_pch)
        target_precompile_headers(${target} REUSE_FROM quorvane_${kind}_pch)
    endif()
endfunction()

# --- Unity batches ----------------------------------------------------------
# quorvane_unity_batches(<target> [BATCH_SIZE n]) replaces the target's C++
# sources by generated files that each #include up to n of them
# (QUORVANE_UNITY_BATCH_SIZE by default).
# The includes are written relative to the source root (found through the
# root include directory), so a batch's text, __FILE__ and the compiler
# cache's key are the same in every clone. Sources sharing per-file compile
# options and definitions are batched together and the batch keeps them; generated
# sources and sources marked SKIP_UNITY_BUILD_INCLUSION stay on their own.
# Files of one batch share a translation unit: names in anonymous namespaces
# must differ between them.
function(quorvane_unity_batches target)
    if(NOT QUORVANE_UNITY_BUILD)
        return()
    endif()
    cmake_parse_arguments(ARG "" "BATCH_SIZE" "" ${ARGN})
    set(batch_size ${QUORVANE_UNITY_BATCH_SIZE})
    if(ARG_BATCH_SIZE)
        set(batch_size ${ARG_BATCH_SIZE})
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(alone "")
    set(keys "")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        get_source_file_property(generated ${path} GENERATED)
        get_source_file_property(skip ${path} SKIP_UNITY_BUILD_INCLUSION)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE inside)
        if(NOT path MATCHES "\\.cpp$" OR generated OR skip OR NOT inside)
            list(APPEND alone ${source})
            continue()
        endif()
        get_source_file_property(options ${path} COMPILE_OPTIONS)
        get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
        if(NOT options)
            set(options "")
        endif()
        if(NOT definitions)
            set(definitions "")
        endif()
        string(MD5 key "${options}|${definitions}")
        if(NOT key IN_LIST keys)
            list(APPEND keys ${key})
            set(options_${key} "${options}")
            set(definitions_${key} "${definitions}")
            set(files_${key} "")
        endif()
        list(APPEND files_${key} ${path})
    endforeach()

    set(batches "")
    set(index 0)
    foreach(key IN LISTS keys)
        set(files ${files_${key}})
        list(SORT files)
        list(LENGTH files count)
        if(count LESS 2)
            list(APPEND alone ${files})
            continue()
        endif()
        # Even batches: 21 files in batches of at most 10 make 7 + 7 + 7.
        math(EXPR batch_count "(${count} + ${batch_size} - 1) / ${batch_size}")
        math(EXPR last_batch "${batch_count} - 1")
        foreach(batch RANGE ${last_batch})
            math(EXPR begin "${batch} * ${count} / ${batch_count}")
            math(EXPR end "(${batch} + 1) * ${count} / ${batch_count}")
            math(EXPR length "${end} - ${begin}")
            list(SUBLIST files ${begin} ${length} members)
            set(content "// Generated by cmake/build_speed.cmake: one unity batch of ${target}.\n")
            foreach(member IN LISTS members)
                cmake_path(RELATIVE_PATH member BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
                string(APPEND content "#include \"${relative}\"\n")
            endforeach()
            set(output ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
            math(EXPR index "${index} + 1")
            set(previous "")
            if(EXISTS ${output})
                file(READ ${output} previous)
            endif()
            if(NOT previous STREQUAL content)
                file(WRITE ${output} "${content}")
            endif()
            if(options_${key})
                set_source_files_properties(${output} PROPERTIES COMPILE_OPTIONS "${options_${key}}")
            endif()
            if(definitions_${key})
                set_source_files_properties(${output} PROPERTIES COMPILE_DEFINITIONS "${definitions_${key}}")
            endif()
            list(APPEND batches ${output})
        endforeach()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${alone} ${batches})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
