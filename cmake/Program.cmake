# The player program: build/bin/kestrella from core/main.cpp. It links the
# top source-folder library, which brings the others along, finds the shared
# sdk library beside itself and private libraries in "libs" beside it.
add_executable(kestrella ${CMAKE_SOURCE_DIR}/core/main.cpp)
set_target_properties(kestrella PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${KC_BIN_DIR}
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN;$ORIGIN/libs")
target_link_libraries(kestrella PRIVATE kc_dialogs)
