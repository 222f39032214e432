# Coverage feedback needs the code under test instrumented too, not only the
# target's own file: every library of a fuzz build gets fuzzer-no-link.
if(QUORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A fuzz target is one file defining LLVMFuzzerTestOneInput.
# With QUORVANE_FUZZ (clang) it becomes a libFuzzer binary; otherwise it links
# a small replay main and its corpus (tests/fixtures/fuzz/<name>/) runs as a
# plain test in seconds, so every crasher found stays a regression test.
function(quorvane_add_fuzz name source)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(target fuzz_${name})
    if(QUORVANE_FUZZ)
        add_executable(${target} ${source})
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${target} ${source} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
        set(corpus ${CMAKE_SOURCE_DIR}/tests/fixtures/fuzz/${name})
        add_test(NAME fuzz_replay.${name} COMMAND ${target} ${corpus})
        set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz-replay)
        # Once: the replay of a corpus folder that is not there must fail.
        get_property(checked GLOBAL PROPERTY QUORVANE_FUZZ_MISSING_CORPUS_CHECKED)
        if(NOT checked)
            set_property(GLOBAL PROPERTY QUORVANE_FUZZ_MISSING_CORPUS_CHECKED TRUE)
            add_test(NAME fuzz_replay.missing_corpus_fails
                COMMAND ${target} ${CMAKE_BINARY_DIR}/no-such-corpus-folder)
            file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/empty-corpus-folder)
            add_test(NAME fuzz_replay.empty_corpus_fails
                COMMAND ${target} ${CMAKE_BINARY_DIR}/empty-corpus-folder)
            set_tests_properties(fuzz_replay.missing_corpus_fails fuzz_replay.empty_corpus_fails
                PROPERTIES LABELS fuzz-replay WILL_FAIL TRUE)
        endif()
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
