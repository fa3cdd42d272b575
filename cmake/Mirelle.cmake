include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)

# mirelle_library(name folder [EXCLUDE subfolder...] DEPS ...): a static library of every .cpp
# under the folder, less those under the named sub-folders (which are libraries of their own).
function(mirelle_library name folder)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/${excluded}/")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        mirelle_precompile(${name} LIBRARY)
        mirelle_unity(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# mirelle_test(name folders MAIN main DEPS ... [WAITING suite...]): one test executable of every .cpp
# under tests/<folder> of each folder of the list (a library whose tests share a program with the
# library above it, as the deal-list bases share the home screens' program), with the main of its layer (test_main_platform, test_main_framework or
# test_main_app: what it registers and resets around each test). CTest runs it a suite to a
# process, the WAITING suites a test to a process (cmake/TestGroups.cmake).
function(mirelle_test name folder)
    cmake_parse_arguments(ARG "" "MAIN" "DEPS;WAITING" ${ARGN})
    set(sources)
    foreach(each IN LISTS folder)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${each}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_MAIN} test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
    mirelle_precompile(${name} TEST)
    mirelle_unity(${name})
    mirelle_fast_link(${name})
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_groups_include.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroups.cmake]==])
mirelle_add_test_groups(EXECUTABLE [==[$<TARGET_FILE:${name}>]==]
    LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.txt]==]
    WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    ENVIRONMENT [==[MIRELLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}]==] MIRELLE_STANDIN_HASH_ROUNDS=1000
    WAITING ${ARG_WAITING})
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# mirelle_fast_link(target): links a test program with lld where the build would use the default
# linker (gcc builds; clang's instrumented build uses lld throughout): a gcc test program links in
# about a fifth of the time (and a third of the CPU). The packed relocations of the optimised
# programs, which this lld can't make, are of no use to a test program and are left out of its link.
find_program(MIRELLE_LLD ld.lld)
function(mirelle_fast_link target)
    if(NOT MIRELLE_LLD OR (MIRELLE_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
        return()
    endif()
    get_target_property(options ${target} LINK_OPTIONS)
    if(options)
        list(FILTER options EXCLUDE REGEX "pack-relative-relocs")
        set_property(TARGET ${target} PROPERTY LINK_OPTIONS ${options})
    endif()
    target_link_options(${target} PRIVATE -fuse-ld=lld)
endfunction()
