# Registers a test program's tests with CTest one suite to a process: a test suite runs as one
# CTest test (--gtest_filter=Suite.*), and the suites named WAITING run a test to a process. Starting
# an instrumented test program costs about 0.2 s of CPU (mapping it, the sanitizers' set-up and
# their leak check at exit), which for a process per test came to more than the tests themselves;
# the test mains reset everything around each test, so tests in one process don't see each other.
# Suites whose tests spend seconds waiting and little CPU (the program's scripted runs, paced as a
# person is) are apart and labelled "waiting": scripts/test runs them beside the others, so their
# waits don't hold the cores.
#
# Included from CTest's test files at test time, as GoogleTest's own discovery is: the program
# lists its tests again when it (or this file) is newer than the list made from it.

# mirelle_add_test_groups(EXECUTABLE exe LIST_FILE file WORKING_DIR dir [ENVIRONMENT var=value...]
#     [WAITING suite...])
function(mirelle_add_test_groups)
    cmake_parse_arguments(ARG "" "EXECUTABLE;LIST_FILE;WORKING_DIR" "ENVIRONMENT;WAITING" ${ARGN})
    get_filename_component(program ${ARG_EXECUTABLE} NAME)
    if(NOT EXISTS "${ARG_EXECUTABLE}")
        add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)
        return()
    endif()
    if(NOT EXISTS "${ARG_LIST_FILE}" OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${ARG_EXECUTABLE}"
        OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
        OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
        execute_process(COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
            WORKING_DIRECTORY "${ARG_WORKING_DIR}" TIMEOUT 60
            OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${program} did not list its tests (${status}):\n${listing}${errors}")
        endif()
        # "Suite." lines, each followed by "  Test" lines; parameters follow a '#'.
        string(REPLACE ";" "\\;" listing "${listing}")
        string(REPLACE "\n" ";" lines "${listing}")
        set(content "")
        set(suite "")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE " *#.*" "" line "${line}")
            if(line STREQUAL "")
                continue()
            endif()
            if(NOT line MATCHES "^ ")
                string(REGEX REPLACE "\\.$" "" suite "${line}")
                list(FIND ARG_WAITING "${suite}" position)
                if(position EQUAL -1)
                    string(APPEND content "${suite}|group\n")
                endif()
            elseif(NOT position EQUAL -1)
                string(STRIP "${line}" test)
                string(APPEND content "${suite}.${test}|waiting\n")
            endif()
        endforeach()
        # Written aside and renamed into place: a ctest run started beside this one (scripts/test
        # starts two) reads the old list or the new one, never half of one.
        string(RANDOM LENGTH 12 suffix)
        file(WRITE "${ARG_LIST_FILE}.${suffix}" "${content}")
        file(RENAME "${ARG_LIST_FILE}.${suffix}" "${ARG_LIST_FILE}")
    endif()
    file(STRINGS "${ARG_LIST_FILE}" entries)
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 name)
        list(GET fields 1 kind)
        # A suite runs every test in it; a waiting test runs alone.
        set(filter "${name}.*")
        set(labels ${program})
        if(kind STREQUAL waiting)
            set(filter "${name}")
            list(APPEND labels waiting)
        endif()
        add_test("${name}" "${ARG_EXECUTABLE}" "--gtest_filter=${filter}")
        set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${ARG_WORKING_DIR}"
            ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${labels}")
    endforeach()
endfunction()
