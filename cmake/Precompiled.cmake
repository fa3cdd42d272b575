# Precompiled headers for clang builds: GoogleTest and the standard library for the tests, the
# standard library for the libraries. Only system headers go in: a precompiled header records the
# paths it read, so one of the project's headers would tie a cached header to the folder it was
# built in. Each one is built as an object library (same flags as its users) whose object is the
# header, and users name it by a path ccache can make relative. gcc builds compile without.
# Off by default: a cached precompiled header records the folder it was built in, so in a clone in
# another folder (CI's) ccache's preprocessor run fails for every object that includes it and all of
# them are compiled again; without it a second clone's build is served by the cache.
option(MIRELLE_PCH "Precompile the standard and GoogleTest headers (clang)" OFF)

# mirelle_precompile(target kind): kind is LIBRARY or TEST; the object library is made on first use.
function(mirelle_precompile target kind)
    if(NOT MIRELLE_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    if(kind STREQUAL "TEST")
        set(pch mirelle_pch_tests)
        set(source ${PROJECT_SOURCE_DIR}/cmake/pch/TestsPch.cpp)
        set(deps GTest::gtest GTest::gmock PkgConfig::HTTPLIB simdjson::simdjson) # the tests' definitions
    else()
        set(pch mirelle_pch_standard)
        set(source ${PROJECT_SOURCE_DIR}/cmake/pch/StandardPch.cpp)
        set(deps simdjson::simdjson)
    endif()
    if(NOT TARGET ${pch})
        add_library(${pch} OBJECT ${source})
        target_link_libraries(${pch} PRIVATE ${deps})
        # The header holds the text of what it read, so a cached one works after the folder it was
        # built in is gone (a clone CI deleted).
        target_compile_options(${pch} PRIVATE "SHELL:-Xclang -emit-pch" "SHELL:-Xclang -fno-pch-timestamp"
            "SHELL:-Xclang -fmodules-embed-all-files")
    endif()
    set(file "${CMAKE_BINARY_DIR}/pch/${pch}.pch")
    # The object library's output sits at a path CMake chooses; a copy at a fixed path is what
    # the users include, and every user's object depends on it.
    if(NOT TARGET ${pch}_file)
        add_custom_command(OUTPUT ${file}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_OBJECTS:${pch}> ${file}
            DEPENDS $<TARGET_OBJECTS:${pch}> VERBATIM)
        add_custom_target(${pch}_file DEPENDS ${file})
    endif()
    add_dependencies(${target} ${pch}_file)
    target_compile_options(${target} PRIVATE "SHELL:-include-pch ${file}")
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES OBJECT_DEPENDS ${file})
endfunction()
