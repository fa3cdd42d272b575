# MIRELLE_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on everything built. Undefined
# behaviour aborts the program (no recovery), so a test that reaches it fails instead of printing
# and passing. The instrumented build is meant for clang (the fuzz targets share it), and gcc works.
option(MIRELLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MIRELLE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # RapidJSON's writer adds an offset to its stack's null pointer before the first allocation (in
    # its own header); the one file that uses it is built without that check.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/base/Json.cpp
        PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
    # lld links the instrumented programs several times faster than the default linker.
    find_program(MIRELLE_LLD ld.lld)
    if(MIRELLE_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_link_options(-fuse-ld=lld)
    endif()
endif()
