#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a Release build with warnings as
# errors, then the same tests under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer. Window tests need no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# --- Release build: build/ ---
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTABUVEX_WERROR=ON -DTABUVEX_BUILD_TESTS=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

# --- Sanitizer build: build-asan/ ---
# Any leak fails a test, the toolkit's included: none needs suppressing today.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTABUVEX_WERROR=ON -DTABUVEX_SANITIZE=ON -DTABUVEX_BUILD_TESTS=ON
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 600

# --- The Debian package: built, checked, unpacked and run (scripts/test-package.sh) ---
scripts/test-package.sh

# --- The Windows program: cross-built, its tests under Wine (scripts/test-windows.sh) ---
scripts/test-windows.sh
