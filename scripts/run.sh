#!/usr/bin/env bash
# Installs what is missing, builds the two programs (no tests, no benchmarks) and starts the
# desktop one; build/release/cli/tarvex-design is then ready for the README's examples.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF -DTARVEX_BUILD_BENCH=OFF
cmake --build build/release --target tarvex tarvex-design
exec build/release/ui/tarvex
