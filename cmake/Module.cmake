# mirel_add_subdirectories(DIR): add every direct child folder of DIR that has a CMakeLists.txt.
function(mirel_add_subdirectories dir)
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    set(path ${PROJECT_SOURCE_DIR}/${dir}/${child})
    if(IS_DIRECTORY ${path} AND EXISTS ${path}/CMakeLists.txt AND NOT child STREQUAL "platform")
      add_subdirectory(${path} ${PROJECT_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# mirel_library(NAME DEPS...): a static library of every .cpp in the calling folder.
function(mirel_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC mirel_options ${ARGN})
endfunction()

# mirel_test(NAME DEPS...): one GoogleTest executable of every .cpp in the calling folder,
# each test registered with CTest.
function(mirel_test name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mirel_options GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  # Helpers shared by the test folders (tests/support) are included as "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
