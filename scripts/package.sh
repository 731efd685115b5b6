#!/usr/bin/env bash
# Builds the Debian package build-package/tabuvex_<version>_amd64.deb: a Release build with
# Debian's hardening flags, installed under /usr and packed by CPack, which computes the
# dependencies from the binaries with dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The flags Debian builds its own packages with (fortified functions, stack protection,
# position-independent code, read-only relocations); CMake has no slot for the preprocessor's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTABUVEX_BUILD_TESTS=OFF
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/tabuvex_*.deb
(cd build-package && cpack -G DEB)
echo "Built $(ls "$PWD"/build-package/tabuvex_*.deb)"
