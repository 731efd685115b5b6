#!/usr/bin/env bash
# Installs what building and running need, builds the program, and starts the window with the
# arguments given (a file to choose: scripts/run.sh 売上.html).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --run
# Everything that cmake --install installs (the window, tabuvex-convert, the manual pages, the
# icons), without the tests, which need GoogleTest; scripts/test.sh turns them back on.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTABUVEX_BUILD_TESTS=OFF
cmake --build "$root/build" --parallel "$(nproc)"
# Started from the caller's folder, so that a relative path names the file the caller means.
exec "$root/build/app/tabuvex" "$@"
