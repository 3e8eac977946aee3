# Tests of a cross-build: GoogleTest from Debian's source copy, built with the same toolchain,
# and the test programs run under Wine in a private prefix with its COM ports on ptys.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The programs run without MinGW's runtime DLLs beside them.
add_link_options(-static)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KESTRUM_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix"
    CACHE PATH "The private Wine prefix the tests run in; made on first use")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/wine/winerun.py ${KESTRUM_WINEPREFIX})
