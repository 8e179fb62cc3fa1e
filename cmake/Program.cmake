# The player program: build/bin/kestrella from core/main.cpp, linking kc_core
# and every other source-folder library that exists, so that folders added
# later plug in without a change here. It finds the shared sdk library beside
# itself and private libraries in "libs" beside it, through its RPATH.

# The application object and main use the single-instance and log layers.
target_link_libraries(kc_core PUBLIC kc_singleapplication kc_log)

add_executable(kestrella ${CMAKE_SOURCE_DIR}/core/main.cpp)
set_target_properties(kestrella PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${KC_BIN_DIR}
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN;$ORIGIN/libs")
foreach(lib kc_dialogs kc_gui kc_widgets kc_skins kc_core kc_library kc_host kc_common)
  if(TARGET ${lib})
    target_link_libraries(kestrella PRIVATE ${lib})
  endif()
endforeach()
target_link_libraries(kestrella PRIVATE kestrella_sdk kc_singleapplication kc_log)
