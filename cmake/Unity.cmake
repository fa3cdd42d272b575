# Unity (jumbo) builds: with MIRELLE_UNITY a target's sources are compiled in batches, each batch
# one translation unit that includes MIRELLE_UNITY_BATCH of them in folder order, so the headers
# they share are parsed and their templates instantiated once a batch instead of once a file.
# scripts/build turns it on for the instrumented build (CI's, from an empty compiler cache) and
# leaves it off for the default build, where an edit should recompile one file. CMake's own unity
# files include each source by its absolute path, which ties a cached object to the checkout's
# folder; these name the sources relative to the checkout (found through its include directory),
# so a clone in another folder gets the same batches and hits the same cached objects.
#
# In a batch the sources share one scope: a file-local name (anonymous namespace or static) that two
# sources of a target both define is a redefinition, a using-declaration or overload of one is seen
# by the sources after it. File-local names here say what they are (shopEntity, not entity).
# Configuring with -DMIRELLE_UNITY_BATCH=1000 makes each target one batch, which tries every pair of
# its sources at once: what builds so builds in batches of any size.
option(MIRELLE_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(MIRELLE_UNITY_BATCH 24 CACHE STRING "Sources per unity batch")

# Sources that can't share a batch compile alone (one a line in cmake/unity-apart.txt, relative to
# the checkout). A new clash shows as a redefinition in the instrumented build; giving one of the
# two names a more telling name is better than a line there.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt MIRELLE_UNITY_APART REGEX "^[^#]")
# A line that names no file (one moved or renamed) would let its clash back into a batch unseen.
foreach(apart ${MIRELLE_UNITY_APART})
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${apart}")
        message(FATAL_ERROR "cmake/unity-apart.txt names ${apart}, which is not in the checkout: "
            "give its new path, or drop the line if the file is gone")
    endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt)

# mirelle_unity(target): batches the target's .cpp sources at the end of the current folder's
# CMakeLists.txt (so that properties set on its sources after the target is made are seen). A
# source with compile options or definitions of its own is compiled alone, and so is one listed in
# cmake/unity-apart.txt.
function(mirelle_unity target)
    if(MIRELLE_UNITY)
        # A deferred call's arguments are read when it runs: the target's name goes in now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _mirelle_unity_apply ${target})")
    endif()
endfunction()

function(_mirelle_unity_apply target)
    get_target_property(sources ${target} SOURCES)
    set(batched "")
    set(kept "")
    foreach(source ${sources})
        get_filename_component(source "${source}" ABSOLUTE)
        set(alone FALSE)
        foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
            get_source_file_property(value "${source}" ${property})
            if(value)
                set(alone TRUE)
            endif()
        endforeach()
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
        if(relative IN_LIST MIRELLE_UNITY_APART)
            set(alone TRUE)
        endif()
        if(alone OR NOT source MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\.")
            list(APPEND kept "${source}")
        else()
            list(APPEND batched "${relative}")
        endif()
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
        return()
    endif()
    # Batches of even size: 13 sources with a batch of 12 make 7 and 6, not 12 and 1.
    math(EXPR batches "(${count} + ${MIRELLE_UNITY_BATCH} - 1) / ${MIRELLE_UNITY_BATCH}")
    set(index 0)
    set(unity_sources "")
    foreach(batch RANGE 1 ${batches})
        math(EXPR end "${count} * ${batch} / ${batches}")
        set(content "// Made by cmake/Unity.cmake: one translation unit of ${target}'s sources.\n")
        while(index LESS end)
            list(GET batched ${index} relative)
            string(APPEND content "#include \"${relative}\"\n")
            math(EXPR index "${index} + 1")
        endwhile()
        set(file "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${batch}.cpp")
        # Written only when it changes, so that configuring again rebuilds nothing.
        file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
        list(APPEND unity_sources "${file}")
    endforeach()
    # Batches left from a configuration with more of them go.
    file(GLOB stale "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_[0-9]*.cpp")
    list(REMOVE_ITEM stale ${unity_sources})
    if(stale)
        file(REMOVE ${stale})
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${unity_sources})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
