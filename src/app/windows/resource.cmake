# kestrum.exe's Windows resource: the icon from the program's drawing, version information, manifest.
# Included from the app's folder, so that the generated files belong to the kestrum target there.

find_program(KESTRUM_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KESTRUM_ICOTOOL icotool REQUIRED)

# The sizes Explorer and the task bar ask for; 256 goes in as PNG, as Windows expects at that size.
set(svg ${PROJECT_SOURCE_DIR}/data/icons/com.brindlemoor.Kestrum.svg)
set(ico ${CMAKE_CURRENT_BINARY_DIR}/kestrum.ico)
set(pngs)
foreach(size 16 24 32 48 64 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${KESTRUM_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                       DEPENDS ${svg} VERBATIM)
    list(APPEND pngs ${png})
endforeach()
list(POP_BACK pngs png256)
add_custom_command(OUTPUT ${ico}
                   COMMAND ${KESTRUM_ICOTOOL} -c -o ${ico} ${pngs} --raw=${png256}
                   DEPENDS ${pngs} ${png256} VERBATIM)

set(KESTRUM_ICO ${ico})
set(KESTRUM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/kestrum.manifest)
set(KESTRUM_RC_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , KESTRUM_RC_VERSION_COMMAS ${KESTRUM_RC_VERSION})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum.manifest.in ${KESTRUM_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc @ONLY)

target_sources(kestrum PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc PROPERTIES
                            OBJECT_DEPENDS "${ico};${KESTRUM_MANIFEST}")
# A GUI program: no console window opens with it.
set_target_properties(kestrum PROPERTIES WIN32_EXECUTABLE ON)
