# Win32 build: qelu.exe (the stub), the Win32 test executable and its fixtures.
get_property(stub_main GLOBAL PROPERTY QELU_STUB_MAIN_driver)

set(QELU_WIN32_LIBS ole32 oleaut32 uuid comctl32 shell32 version advapi32 gdi32 user32 kernel32)
# Static C++ runtime and winpthread: the stub must run in a fresh Windows with nothing installed.
set(QELU_STATIC_LINK -static -static-libgcc -static-libstdc++)

# The stub's code, which the Win32 tests link too: it neither throws nor catches, and asks nothing of
# the type information, so the runtime's unwinder, type-information and exception classes (and the
# strings and thread library that they bring) stay out; the stub has one thread, so function-local
# statics need no lock; nothing unwinds, so no unwind tables. Each function and datum in a section
# of its own lets the link drop the unused ones. -Os stays the preset's choice.
set(QELU_STUB_COMPILE_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-asynchronous-unwind-tables -fno-unwind-tables
    -ffunction-sections -fdata-sections)
foreach(layer ${QELU_LAYERS})
  target_compile_options(qelu_${layer} PRIVATE ${QELU_STUB_COMPILE_OPTIONS})
endforeach()

add_executable(qelu WIN32 ${stub_main} ${CMAKE_SOURCE_DIR}/src/ui/qelu.rc)
qelu_link_layers(qelu)
target_compile_options(qelu PRIVATE ${QELU_STUB_COMPILE_OPTIONS})
target_link_libraries(qelu PRIVATE ${QELU_WIN32_LIBS})
# The stub keeps its relocation table, and so address-space randomisation, which installers run
# with raised rights need most: 5.5 KB. qelu.map beside it tells what each library contributes
# (scripts/map-summary.py sums it).
target_link_options(qelu PRIVATE ${QELU_STATIC_LINK} -s -Wl,--gc-sections
                    -Wl,-Map=${CMAKE_BINARY_DIR}/qelu.map)
# Keep the stub where later tools and tests expect it: build/win32/qelu.exe.
set_target_properties(qelu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The test process keeps a single thread. A thread-safe GoogleTest on Windows starts a watcher
# thread at the first SCOPED_TRACE or failure; where 32-bit Wine runs under qemu-user (see
# scripts/setup.sh), all threads share one descriptor table, so the main thread can wake from a
# signal (a child process starting, say) with the watcher's thread block, and the process ends
# with a crash after every test has passed. The tests start no threads of their own.
target_compile_definitions(gtest PUBLIC GTEST_IS_THREADSAFE=0)
target_include_directories(gtest BEFORE PUBLIC
                           $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/tests/win32_main/gtest_port>)
target_sources(gtest PRIVATE ${CMAKE_SOURCE_DIR}/tests/win32_main/gtest_port/auto_handle_win32.cpp)
# The tests carry the stub's resources so that its dialogs can be created in process.
add_executable(qelu_win32_tests ${CMAKE_SOURCE_DIR}/tests/win32_main/win32_test_main.cpp
                                ${CMAKE_SOURCE_DIR}/tests/win32_main/single_thread_win32_test.cpp
                                ${CMAKE_SOURCE_DIR}/src/ui/qelu.rc)
target_link_libraries(qelu_win32_tests PRIVATE gtest)
qelu_link_layers(qelu_win32_tests)
qelu_link_layer_tests(qelu_win32_tests WIN32_TEST gtest qelu_archive_writer)
target_link_libraries(qelu_win32_tests PRIVATE ${QELU_WIN32_LIBS})
target_link_options(qelu_win32_tests PRIVATE ${QELU_STATIC_LINK})
set_target_properties(qelu_win32_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fixtures/CMakeLists.txt)
  add_subdirectory(tests/fixtures)
endif()
add_subdirectory(tests/watcher)
add_subdirectory(tests/dialog_harness)
if(EXISTS ${CMAKE_SOURCE_DIR}/examples/CMakeLists.txt)
  add_subdirectory(examples)
endif()
# qelu-pack.exe, for authors on Windows; it looks for qelu.exe beside itself.
add_subdirectory(tools/pack)
include(cmake/win32_tests.cmake)
