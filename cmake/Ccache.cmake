# ccache when present, configured here rather than in the user's ccache.conf so that a clone in
# another folder (CI checks out a fresh one) hits the objects of this one: paths under the checkout
# are hashed relative to it, the build's working directory isn't hashed, and the precompiled headers
# can be cached and used.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(MIRELLE_CCACHE env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${MIRELLE_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${MIRELLE_CCACHE})
endif()
