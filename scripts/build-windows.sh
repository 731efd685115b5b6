#!/usr/bin/env bash
# Cross-builds the 32-bit Windows program into build-windows/win32/tabuvex.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTABUVEX_BUILD_TESTS=OFF "$@"
cmake --build build-windows --parallel "$(nproc)" --target tabuvex
echo "Built $(pwd)/build-windows/win32/tabuvex.exe"
