# The suites that run under Wine, as tests of the win32 build (cd build/win32 && ctest -R e2e runs
# one by name). scripts/in-wine.sh gives each the environment of scripts/wine-env.sh.
set(in_wine ${CMAKE_SOURCE_DIR}/scripts/in-wine.sh)
set(win32_tests_exe ${CMAKE_BINARY_DIR}/qelu_win32_tests.exe)

# Every test's name is printed, so that a process that ends in the middle (under qemu, an
# emulated crash ends it at once) shows where.
add_test(NAME win32 COMMAND ${in_wine} --desktop wine ${win32_tests_exe})
add_test(NAME win98_reboot COMMAND ${in_wine} --desktop ${CMAKE_SOURCE_DIR}/scripts/win98-tests.sh
         ${win32_tests_exe})
# Both run in the build's prefix, and the second sets its Windows version for the test executable.
set_tests_properties(win32 PROPERTIES TIMEOUT 1800 RESOURCE_LOCK wineprefix)
set_tests_properties(win98_reboot PROPERTIES TIMEOUT 600 RESOURCE_LOCK wineprefix)

# Debian's own python3, the one python3-pytest installs into (a PATH may put another first). One
# worker per core, each in a copy of the build's prefix (tests/e2e/conftest.py).
add_test(NAME e2e COMMAND ${in_wine} /usr/bin/python3 -m pytest -q -p no:cacheprovider -n auto
         ${CMAKE_SOURCE_DIR}/tests/e2e)
set_tests_properties(e2e PROPERTIES TIMEOUT 3600)
