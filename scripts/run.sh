#!/usr/bin/env bash
# Installs what is missing, builds Tarvex and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_BENCH=OFF
cmake --build build/release
if [ -x build/release/ui/tarvex ]; then
  exec build/release/ui/tarvex
else
  exec build/release/cli/tarvex-design
fi
