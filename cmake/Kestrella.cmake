# Helpers shared by every folder of the tree.

# Adds every direct child of FOLDER that has a CMakeLists.txt, in name order,
# and FOLDER itself first when it has one.
function(kc_add_child_folders folder)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${folder}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${child})
      add_subdirectory(${child} ${CMAKE_BINARY_DIR}/${rel})
    endif()
  endforeach()
endfunction()

# kc_add_plugin(<name> [TEST] SOURCES ... [LIBS ...])
# A plug-in shared object "<name>.so": shipped ones go to build/bin/plugins
# (and into the kc_player target), TEST fixtures to build/tests/plugins so
# that the player never loads them.
function(kc_add_plugin name)
  cmake_parse_arguments(P "TEST" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  set(dir ${KC_PLUGIN_DIR})
  if(P_TEST)
    set(dir ${KC_TEST_PLUGIN_DIR})
  else()
    set_property(GLOBAL APPEND PROPERTY KC_SHIPPED_TARGETS ${name})
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${dir}
    BUILD_RPATH "${KC_BIN_DIR}" INSTALL_RPATH "$ORIGIN/..")
  target_link_libraries(${name} PRIVATE kestrella_sdk ${P_LIBS})
  # A plug-in sees the sdk (and the platform below it) through its link, and
  # its own folder; what its kind needs more comes with the libraries it links.
  # A test plug-in sees the test fixtures too.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(P_TEST)
    list(APPEND rel tests/fixtures)
  endif()
  kc_include_view(${name} PRIVATE ${rel})
endfunction()

# kc_include_view(<target> PUBLIC|PRIVATE <path>...)
# Gives a target an include folder of the build tree that shows only the
# named folders of the source tree, each given from the root ("sdk",
# "tests/fixtures"), so that an include of any other folder fails to
# compile.
function(kc_include_view target scope)
  set(paths ${ARGN})
  list(SORT paths)
  string(MD5 key "${paths}")
  string(SUBSTRING ${key} 0 12 key)
  set(view ${CMAKE_BINARY_DIR}/include/views/${key})
  foreach(path ${paths})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${path} AND NOT IS_SYMLINK ${view}/${path})
      get_filename_component(parent ${view}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()

# kc_level_folders(<variable> <folder>)
# The source folders a folder of KC_FOLDER_LEVELS sees: its own and those of
# the lower levels.
function(kc_level_folders variable folder)
  set(visible)
  foreach(level ${KC_FOLDER_LEVELS})
    string(REPLACE " " ";" members "${level}")
    if(folder IN_LIST members)
      list(APPEND visible ${folder})
      set(${variable} ${visible} PARENT_SCOPE)
      return()
    endif()
    list(APPEND visible ${members})
  endforeach()
  message(FATAL_ERROR "The folder ${folder} has no level in KC_FOLDER_LEVELS")
endfunction()

# kc_test_view(<target>)
# The include view of a test target below tests/<folder>: the source folders
# of <folder>'s level, the test folders of the same folders and
# tests/fixtures. A test of a plug-in (tests/plugins/<kind>) sees as a
# plug-in does: the sdk level and plugins/<kind>, with tests/plugins/<kind>.
# Any other test folder sees only itself and tests/fixtures.
function(kc_test_view target)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 1 folder)
  set(shown tests/fixtures)
  set(visible)
  if(folder STREQUAL "plugins")
    list(GET parts 2 kind)
    kc_level_folders(visible sdk)
    list(APPEND shown plugins/${kind} tests/plugins/${kind})
  else()
    string(REPLACE " " ";" all_levels "${KC_FOLDER_LEVELS}")
    if(folder IN_LIST all_levels)
      kc_level_folders(visible ${folder})
    else()
      list(APPEND shown tests/${folder})
    endif()
  endif()
  foreach(name ${visible})
    list(APPEND shown ${name} tests/${name})
  endforeach()
  kc_include_view(${target} PRIVATE ${shown})
endfunction()

# kc_include_probe(<name> <source> <header> <include folder>...)
# Checks at configure time that <source>, compiled with only the given
# include folders, fails because <header> is not found there: the include
# views keep that header out of sight.
function(kc_include_probe name source header)
  set(dirs)
  foreach(target ${ARGN})
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(target_dirs ${target} ${property})
      if(target_dirs)
        list(APPEND dirs ${target_dirs})
      endif()
    endforeach()
  endforeach()
  list(FILTER dirs EXCLUDE REGEX "\\$<")
  try_compile(compiled ${CMAKE_BINARY_DIR}/probes/${name} SOURCES ${source}
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${dirs}" OUTPUT_VARIABLE output)
  string(FIND "${output}" "${header}: No such file or directory" missing)
  if(compiled OR missing EQUAL -1)
    message(FATAL_ERROR "The include probe ${name} did not fail on ${header}:\n${output}")
  endif()
endfunction()

# kc_test_compile_options(<target>)
# Qt Test defines the build and source folders of every target that links it;
# test programs find no data through them, and leaving absolute paths out of
# their compile lines lets a second checkout reuse the compiler cache.
function(kc_test_compile_options target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# kc_add_test(<name> [X11] SOURCES ... [LIBS ...] [ENV VAR=VALUE ...] [TIMEOUT s])
# A Qt Test program run by CTest. Widgets run on the offscreen platform with
# a temporary HOME; X11 tests run on an X server of their own.
function(kc_add_test name)
  cmake_parse_arguments(T "X11" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  kc_test_compile_options(${name})
  kc_test_view(${name})
  set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
  if(T_X11)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-home ${home} ${CMAKE_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-home ${home} $<TARGET_FILE:${name}>)
    # Offscreen, unless ENV names a platform (offscreen with screens of
    # its own, say).
    if(NOT T_ENV MATCHES "QT_QPA_PLATFORM=")
      list(APPEND T_ENV QT_QPA_PLATFORM=offscreen)
    endif()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # Sanitized code runs several times slower (the thread sanitizer's several
  # times more than the others): the time-out, and the waits a test makes for
  # work on other threads or processes (kctest::waitMs), grow by one factor.
  set(factor 1)
  if(KC_SANITIZE STREQUAL "thread")
    set(factor 8)
  elseif(KC_SANITIZE)
    set(factor 4)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${factor}")
  list(APPEND T_ENV KC_TEST_TIME_FACTOR=${factor})
  # Qt Test's own watchdog ends a program after five minutes, counted from the
  # start of one test function but on a loaded machine often from an earlier
  # one (it can miss the start of the next): the test's time-out bounds the
  # whole program instead, the watchdog firing a few seconds before it so that
  # a program that hangs still shows where.
  math(EXPR watchdog "(${T_TIMEOUT} - 5) * 1000")
  list(APPEND T_ENV QTEST_FUNCTION_TIMEOUT=${watchdog})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENV}")
endfunction()

# kc_use_program_allocator(<target>)
# The program allocates through jemalloc, with the settings in
# program/kcallocatorsettings.cpp: a large library is tens of megabytes
# smaller than on the C library's allocator, whose arenas keep the holes
# that an addition's parsing leaves between the tracks it creates. The
# benchmarks that run the player in process allocate as it does. A checking
# build keeps the sanitizers' own allocator.
function(kc_use_program_allocator target)
  if(NOT KC_SANITIZE)
    pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
    target_link_libraries(${target} PRIVATE PkgConfig::JEMALLOC)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/program/kcallocatorsettings.cpp)
  endif()
endfunction()

# kc_add_bench(<name> SOURCES ... [LIBS ...])
# A benchmark program in build/bench; it prints "name: value" lines, its
# headline figure last. Built by ./test so it never rots, run by hand.
function(kc_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KC_BENCH_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
endfunction()

# kc_folder_includes(<target> [LEVEL <folder>])
# Gives a target of a source folder its include path: a folder of the build
# tree that shows the folder itself and the folders of the lower levels of
# KC_FOLDER_LEVELS (see the root CMakeLists.txt) and nothing else, so that an
# include of a higher folder does not compile. Includes are written from the
# repository root ("common/kcxmlserializer.h"). LEVEL sees as <folder> does:
# for a target of a low folder that uses higher ones and that no lower
# folder links.
function(kc_folder_includes target)
  cmake_parse_arguments(I "" "LEVEL" "" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  set(view_name ${folder})
  if(I_LEVEL)
    set(folder ${I_LEVEL})
    string(REPLACE "/" "_" view_name "${rel}")
  endif()
  kc_level_folders(visible ${folder})
  set(view ${CMAKE_BINARY_DIR}/include/${view_name})
  file(MAKE_DIRECTORY ${view})
  file(GLOB shown LIST_DIRECTORIES true RELATIVE ${view} ${view}/*)
  foreach(name ${shown})
    if(NOT name IN_LIST visible)
      file(REMOVE ${view}/${name})
    endif()
  endforeach()
  foreach(name ${visible})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${name} AND NOT IS_SYMLINK ${view}/${name})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${view}/${name} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${view})
  else()
    target_include_directories(${target} PUBLIC ${view})
  endif()
endfunction()

# kc_add_folder_library(<name> [SHARED|OBJECT] [LEVEL <folder>] [LIBS ...])
# The one library target of a source folder, built from every .cpp, .h, .qrc
# and .ui file below it, with the include path of kc_folder_includes.
function(kc_add_folder_library name)
  cmake_parse_arguments(L "SHARED;OBJECT" "LEVEL" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A child folder with a CMakeLists.txt of its own builds its own target.
  file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  set(kind STATIC)
  if(L_SHARED)
    set(kind SHARED)
  elseif(L_OBJECT)
    set(kind OBJECT)
  endif()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} ${kind} ${sources})
    if(L_LEVEL)
      kc_folder_includes(${name} LEVEL ${L_LEVEL})
    else()
      kc_folder_includes(${name})
    endif()
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    # When the globbed file list changes, the code generators must rescan:
    # without this a header added to an existing build tree is never moc'd.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
    if(EXISTS ${list_file})
      file(READ ${list_file} previous)
      if(NOT previous STREQUAL "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
      endif()
    endif()
    file(WRITE ${list_file} "${sources}")
  else()
    add_library(${name} INTERFACE)
    kc_folder_includes(${name})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# kc_add_folder_tests(LIBS ... [X11_PATTERN regex])
# One test program per tst_*.cpp in the current folder, each linking LIBS;
# then every child folder with a CMakeLists.txt of its own (for tests that
# need more than one file or special settings). Files whose name matches
# "tst_x11_" run on an X server of their own.
function(kc_add_folder_tests)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  list(SORT tests)
  foreach(file ${tests})
    get_filename_component(name ${file} NAME_WE)
    if(name MATCHES "^tst_x11_")
      kc_add_test(${name} X11 SOURCES ${file} LIBS ${F_LIBS})
    else()
      kc_add_test(${name} SOURCES ${file} LIBS ${F_LIBS})
    endif()
  endforeach()
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
