# One static library per folder: every .cpp of the folder belongs to it, so a
# new source file needs no edit of any CMakeLists.txt.
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_src)
    add_library(${name} STATIC ${_src} ${_hdr})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The tests of one library: every .cpp below tests/<folder>/ in one executable.
# Tests find the shared corpus and our own small files through the folders
# compiled into tests/support (VX_SHARED_DIR and VX_FIXTURES_DIR override
# them when set by hand); the Qt test mains pick the offscreen platform
# unless QT_QPA_PLATFORM says otherwise. (A discovered test takes one
# environment entry only: a list here would be cut at its first ";".)
# RESOURCE_LOCK names a resource the tests take in turns (see CTest's
# property of that name).
function(vx_tests folder)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _src)
    return()
  endif()
  set(name ${folder}_tests)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set(_lock)
  if(ARG_RESOURCE_LOCK)
    set(_lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VX_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared" ${_lock})
endfunction()

# Compiles a data file into a library: `std::string_view <ns>::<symbol>()`
# returns its bytes (cmake/EmbedResource.cmake writes the source into the
# build tree, again whenever the file changes).
function(vx_embed_resource target input namespace symbol)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${_cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${_cpp} -DNAMESPACE=${namespace}
            -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_cpp})
endfunction()
