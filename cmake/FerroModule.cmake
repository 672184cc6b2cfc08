# How the folders become libraries, and how programs link them.
#
# Every library of ours is static. Components and other self-registering objects register from
# static initialisers that nothing calls by symbol, so a program takes the whole of each of our
# libraries it links (whole-archive), not only the objects it names; the registrations then run in
# every program that links the library, whatever the linker's as-needed default is.
#
# Taking every object also makes a library's declared dependencies honest: each library gets a
# link check, a program of nothing but that library and what it declares, so a call into a library
# it does not declare fails the build there instead of waiting for a program that happens to link both.

# Every library of ours reachable from <lib> through what it declares.
function(ferro_uses out lib)
  get_property(deps GLOBAL PROPERTY FERRO_USES_${lib})
  set(all ${deps})
  foreach(dep IN LISTS deps)
    ferro_uses(below ${dep})
    list(APPEND all ${below})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# ferro_link(<target> <PUBLIC|PRIVATE> <libraries>...)
# Our libraries are plain names and link whole; outside ones are imported targets (Name::Name) and
# link as usual. CMake puts a program's own libraries first, as given, and then what they use; a
# library given there that one of the others also uses would come twice, and a whole archive given
# twice defines everything twice. So a library that another one given already brings is left to it,
# which can only be told once every library is declared: ours link at the end of the configuration.
function(ferro_link target scope)
  set(ours)
  set(outside)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "::")
      list(APPEND outside ${lib})
    else()
      list(APPEND ours ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${outside})
  set_property(GLOBAL APPEND PROPERTY FERRO_USES_${target} ${ours})
  set_property(GLOBAL APPEND PROPERTY FERRO_USES_${target}_${scope} ${ours})
  set_property(GLOBAL APPEND PROPERTY FERRO_LINKING ${target})
endfunction()

# Links what every ferro_link call named of ours. A name that is no library of ours stops the
# configuration, so a misspelt module cannot drop out of a program unnoticed.
function(ferro_link_all)
  get_property(targets GLOBAL PROPERTY FERRO_LINKING)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    foreach(scope IN ITEMS PUBLIC PRIVATE)
      get_property(ours GLOBAL PROPERTY FERRO_USES_${target}_${scope})
      set(below_all)
      foreach(lib IN LISTS ours)
        if(NOT TARGET ${lib})
          message(FATAL_ERROR "${target} links ${lib}, which is no library of this tree")
        endif()
        ferro_uses(below ${lib})
        list(APPEND below_all ${below})
      endforeach()
      set(whole)
      foreach(lib IN LISTS ours)
        if(NOT lib IN_LIST below_all)
          list(APPEND whole "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
        endif()
      endforeach()
      list(REMOVE_DUPLICATES whole)
      if(whole)
        target_link_libraries(${target} ${scope} ${whole})
      endif()
    endforeach()
  endforeach()
endfunction()
# This file is included from the top CMakeLists.txt, so this runs when the whole tree is read.
cmake_language(DEFER CALL ferro_link_all)

# A program of nothing but <lib> and what it declares: it links only if the library leaves no
# symbol of ours undefined.
function(ferro_link_check lib)
  if(FERRO_LINK_CHECKS)
    add_executable(linkcheck_${lib} "${CMAKE_SOURCE_DIR}/cmake/LinkCheck.cpp")
    ferro_link(linkcheck_${lib} PRIVATE ${lib})
  endif()
endfunction()

# ferro_library(NAME <name> [DEPS <libraries>...])
# A static library of every .cpp under the calling folder, with its link check. DEPS are ours and
# outside ones alike; they are public, as the headers of a library include those of its dependencies.
function(ferro_library)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${M_NAME} STATIC ${srcs})
  target_include_directories(${M_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  ferro_link(${M_NAME} PUBLIC ${M_DEPS})
  ferro_link_check(${M_NAME})
endfunction()

# ferro_tests(NAME <name> DIR <tests folder> LIBS <libraries>...)
# Every .cpp under the tests folder, built into one GoogleTest program test_<name> and registered
# with CTest case by case.
function(ferro_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS" ${ARGN})
  if(NOT FERRO_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT tsrcs)
    return()  # a folder whose tests are still to be written
  endif()
  add_executable(test_${T_NAME} ${tsrcs})
  target_include_directories(test_${T_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  ferro_link(test_${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${T_NAME} PRIVATE FERRO_TEST_DATA_DIR="${T_DIR}")
  # Every test file includes the test framework; parsing it once per program halves their build.
  target_precompile_headers(test_${T_NAME} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # No sound card needed (the Makefile also sets SDL_VIDEODRIVER=offscreen for every test run).
  gtest_discover_tests(test_${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endfunction()

# The tests of the calling source folder: tests/<same path below src/>.
function(ferro_folder_tests name)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  ferro_tests(NAME ${name} DIR "${CMAKE_SOURCE_DIR}/tests/${rel}" LIBS ${ARGN})
endfunction()

# ferro_module(NAME <name> [DEPS <libraries>...] [TEST_LIBS <libraries>...])
# An engine or app module: its own library, and its tests linking it and TEST_LIBS, what only the
# tests use (a fixture's scene loader, the runner above the autopilot).
function(ferro_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;TEST_LIBS" ${ARGN})
  ferro_library(NAME ${M_NAME} DEPS ${M_DEPS})
  ferro_folder_tests(${M_NAME} ${M_NAME} ${M_TEST_LIBS})
endfunction()

# ferro_game_folder(TESTS <name> [TEST_LIBS <libraries>...])
# A folder of the game: its sources join the one `game` library (made, with what it uses of the
# engine layer, in the top CMakeLists.txt), and its tests are their own program test_<name>,
# linking `game` and TEST_LIBS.
function(ferro_game_folder)
  cmake_parse_arguments(M "" "TESTS" "TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  target_sources(game PRIVATE ${srcs})
  ferro_folder_tests(${M_TESTS} game ${M_TEST_LIBS})
endfunction()
