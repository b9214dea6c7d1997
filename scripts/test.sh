#!/usr/bin/env bash
# Installs what is missing, builds Tarvex and runs every test: once in an optimised build (whose
# Debian package lintian then checks), once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The Debian package from the same build's install rules: lintian must find no error in it.
rm -rf build/test/package
cpack --config build/test/CPackConfig.cmake -B build/test/package
lintian --fail-on error build/test/package/tarvex_*.deb

# The session bus out of the way for the sanitizer run: libdbus keeps allocations until exit
# that LeakSanitizer reports at every end of the program, which would hide a leak of our own.
# Without a bus address and without a display, nothing can start or reach a session bus.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_SANITIZE=ON -DTARVEX_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# A short libFuzzer run of each fuzz target (clang, core only).
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_FUZZ=ON \
  -DTARVEX_BUILD_GUI=OFF -DTARVEX_BUILD_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
ctest --test-dir build/fuzz -L fuzz --output-on-failure
