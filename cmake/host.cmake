# Host build: the portable core's tests under the sanitizers, qelu-pack, benchmarks.
find_package(GTest REQUIRED)
# qelu-pack first: its tests join the host test executable.
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/pack/CMakeLists.txt)
  add_subdirectory(tools/pack)
endif()
get_property(host_tests GLOBAL PROPERTY QELU_HOST_TEST)
add_executable(qelu_host_tests ${host_tests} $<TARGET_OBJECTS:qelu_core>)
target_link_libraries(qelu_host_tests GTest::gtest GTest::gtest_main)
if(TARGET qelu_pack_lib)
  target_link_libraries(qelu_host_tests qelu_pack_lib)
endif()
if(TARGET qelu-pack)
  # The command-line tests run the tool itself.
  add_dependencies(qelu_host_tests qelu-pack)
  target_compile_definitions(qelu_host_tests PRIVATE QELU_PACK="$<TARGET_FILE:qelu-pack>")
endif()
add_test(NAME host_tests COMMAND qelu_host_tests)

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
