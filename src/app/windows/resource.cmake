# kestrum.exe's Windows resource: the icon, version information and the manifest.
# Included from the app's folder, since a source file's properties hold only in its target's folder.

# The icon comes from data/, made from the same renders as the Linux icons.
set(KESTRUM_ICO ${PROJECT_BINARY_DIR}/data/kestrum.ico)
set(KESTRUM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/kestrum.manifest)
set(KESTRUM_RC_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , KESTRUM_RC_VERSION_COMMAS ${KESTRUM_RC_VERSION})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum.manifest.in ${KESTRUM_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc @ONLY)

target_sources(kestrum PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kestrum.rc PROPERTIES
                            OBJECT_DEPENDS "${KESTRUM_ICO};${KESTRUM_MANIFEST}")
add_dependencies(kestrum kestrum_ico)
# A GUI program: no console window opens with it.
set_target_properties(kestrum PROPERTIES WIN32_EXECUTABLE ON)
