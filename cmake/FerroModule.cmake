# ferro_module(NAME <name> [DEPS <module targets>...] [LIBS <libraries>...] [TEST_LIBS ...])
#
# One shared library per folder: every .cpp under the folder that calls it. Shared, so that the
# component registrations in every file run when the program starts. Its tests are every .cpp under tests/<same relative folder>, built into one GoogleTest program named test_<name>,
# registered with CTest case by case. Keeping modules apart lets a broken piece fail alone.
function(ferro_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${M_NAME} SHARED ${srcs})
  target_include_directories(${M_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} ${M_LIBS})
  target_compile_definitions(${M_NAME} PUBLIC FERRO_CONTENT_DIR="${FERRO_CONTENT_DIR}")

  if(FERRO_BUILD_TESTS)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(tdir "${CMAKE_SOURCE_DIR}/tests/${rel}")
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${tdir}/*.cpp")
    if(tsrcs)
      add_executable(test_${M_NAME} ${tsrcs})
      target_include_directories(test_${M_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_link_libraries(test_${M_NAME} PRIVATE ${M_NAME} ${M_TEST_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
      target_compile_definitions(test_${M_NAME} PRIVATE FERRO_TEST_DATA_DIR="${tdir}")
      # Components register themselves when their library loads; a test that names nothing in an
      # upper module still needs it loaded, so the linker must keep every library it was given.
      target_link_options(test_${M_NAME} PRIVATE "LINKER:--no-as-needed")
      # Every test file includes the test framework; parsing it once per program halves their build.
      target_precompile_headers(test_${M_NAME} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
      # No sound card needed (the Makefile also sets SDL_VIDEODRIVER=offscreen for every test run).
      gtest_discover_tests(test_${M_NAME} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
    endif()
  endif()
endfunction()
