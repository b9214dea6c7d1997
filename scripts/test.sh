#!/usr/bin/env bash
# Installs what is missing, builds Tarvex and runs every test: once in an optimised build (whose
# Debian package lintian then checks), once under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the libFuzzer targets for a short while. Each part says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
part_started=$SECONDS
part() {
  echo "== ${1}: $((SECONDS - part_started)) s (total $((SECONDS - started)) s)"
  part_started=$SECONDS
}

bash scripts/install-deps.sh
part "install"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# A second run (a developer's, or CI's on the same machine in another clone) compiles only what
# changed: ccache keys on paths relative to the checkout, so another clone's objects count.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The benchmarks are built by their own command (README, Benchmarks), not by the test builds.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/test -j "$jobs"
part "optimised build"
ctest --test-dir build/test --output-on-failure -j "$jobs"
part "optimised tests"

# The Debian package from the same build's install rules: lintian must find no error in it.
rm -rf build/test/package
cpack --config build/test/CPackConfig.cmake -B build/test/package
lintian --fail-on error build/test/package/tarvex_*.deb
part "package and lintian"

# The session bus out of the way for the sanitizer run: libdbus keeps allocations until exit
# that LeakSanitizer reports at every end of the program, which would hide a leak of our own.
# Without a bus address and without a display, nothing can start or reach a session bus.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_SANITIZE=ON -DTARVEX_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/asan -j "$jobs"
part "sanitizer build"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
part "sanitizer tests"

# A short libFuzzer run of each fuzz target (clang, core only).
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_FUZZ=ON \
  -DTARVEX_BUILD_GUI=OFF -DTARVEX_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
ctest --test-dir build/fuzz -L fuzz --output-on-failure
part "fuzz build and runs"
