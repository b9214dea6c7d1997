#!/usr/bin/env bash
# Installs what is missing, builds every program the README shows (no tests, no benchmarks) and
# starts the desktop one; tarvex-design, tarvex-report, tarvex-analyze and tarvex-explore in
# build/release/cli are then ready for the README's examples.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF -DTARVEX_BUILD_BENCH=OFF
cmake --build build/release --target tarvex tarvex-design tarvex-report tarvex-analyze tarvex-explore
exec build/release/ui/tarvex
