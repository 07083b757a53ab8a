# gmouse_add_test(NAME name SOURCES ... LIBS ... [GUI])
# Builds one GoogleTest executable and registers its cases with CTest.
# GUI tests get a QApplication (offscreen platform); others a
# QCoreApplication. Every test process runs with its own temporary per-user
# folder (tests/common/TestMain*.cpp), so no test touches the user's files.
include(GoogleTest)

function(gmouse_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE gmouse_test_main_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE gmouse_test_main_core)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_compile_definitions(${T_NAME} PRIVATE
    GMOUSE_BIN_DIR="${GMOUSE_BIN_DIR}/"
    GMOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      # One variable only: gtest_discover_tests cannot pass a list here. The
      # test mains give each test process its own per-user folder, and
      # test.sh sets the sanitizer options.
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 120)
endfunction()
