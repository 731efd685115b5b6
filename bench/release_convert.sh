# Sourced by the benchmark scripts: fail, and the Release build of tabuvex-convert in $build.

fail() {
  echo "CHECK FAILED: $*" >&2
  exit 1
}

# Builds tabuvex-convert in $build, configuring it as Release if it is new; Release is the
# project default, and anything else is refused.
build_release_convert() {
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
    { echo "$(basename "$0"): $build is not a Release build" >&2; exit 1; }
  cmake --build "$build" --target tabuvex-convert -j2 >/dev/null
}
