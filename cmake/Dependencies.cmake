# Every dependency is a Debian package, found by find_package or pkg-config.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(simdjson REQUIRED)
find_package(RapidJSON REQUIRED)
if(NOT TARGET RapidJSON)
    add_library(RapidJSON INTERFACE)
    target_include_directories(RapidJSON INTERFACE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
endif()
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(EXPAT REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)

# Page scripts run in duktape, built here from the source the Debian package ships so that the
# interpreter checks a budget while it runs (the packaged library is built without that check).
# The copied sources pick up cmake/duktape/duk_config.h, which adds the check to the packaged
# configuration.
find_file(DUKTAPE_SOURCE duktape.c PATHS /usr/share/duktape NO_DEFAULT_PATH REQUIRED)
get_filename_component(DUKTAPE_SOURCE_DIR ${DUKTAPE_SOURCE} DIRECTORY)
set(DUKTAPE_BUILD_DIR ${CMAKE_BINARY_DIR}/duktape)
configure_file(${DUKTAPE_SOURCE} ${DUKTAPE_BUILD_DIR}/duktape.c COPYONLY)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.h ${DUKTAPE_BUILD_DIR}/duktape.h COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/duktape/duk_config.h.in ${DUKTAPE_BUILD_DIR}/duk_config.h @ONLY)
add_library(duktape_interpreter STATIC ${DUKTAPE_BUILD_DIR}/duktape.c)
target_include_directories(duktape_interpreter SYSTEM PUBLIC ${DUKTAPE_BUILD_DIR})
target_compile_options(duktape_interpreter PRIVATE -w)
if(MIRELLE_SANITIZE)
    # The interpreter's own arithmetic is outside what the instrumented build checks; AddressSanitizer
    # stays on.
    target_compile_options(duktape_interpreter PRIVATE -fno-sanitize=undefined)
endif()
target_link_libraries(duktape_interpreter PUBLIC m)
