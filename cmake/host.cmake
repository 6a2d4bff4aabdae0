# Host build: the portable core's tests under the sanitizers, qelu-pack, benchmarks.
find_package(GTest REQUIRED)
# qelu-pack first: its tests join the host test executable.
add_subdirectory(tools/pack)
add_executable(qelu_host_tests)
target_link_libraries(qelu_host_tests PRIVATE GTest::gtest GTest::gtest_main)
qelu_link_layers(qelu_host_tests)
# A layer's tests may check it against the authoring tool's writers.
qelu_link_layer_tests(qelu_host_tests HOST_TEST GTest::gtest qelu_pack_lib qelu_archive_writer)
get_property(pack_tests GLOBAL PROPERTY QELU_HOST_TEST_pack)
target_sources(qelu_host_tests PRIVATE ${pack_tests})
target_link_libraries(qelu_host_tests PRIVATE qelu_pack_testing)
# The command-line tests run the tool itself.
add_dependencies(qelu_host_tests qelu-pack)
target_compile_definitions(qelu_host_tests PRIVATE QELU_PACK="$<TARGET_FILE:qelu-pack>")
add_test(NAME host_tests COMMAND qelu_host_tests)

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
