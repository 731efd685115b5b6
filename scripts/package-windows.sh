#!/usr/bin/env bash
# Builds build-windows/tabuvex-<version>-win32.zip: the 32-bit tabuvex.exe of
# scripts/build-windows.sh, a Japanese readme.txt, the licence, and the licences of the
# runtime linked into the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
build=$PWD/build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)

stage=$build/zip
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/win32/tabuvex.exe" "$stage/"

# Users get tabuvex.exe alone: a DLL it imports that the cross toolchain ships (zlib1.dll,
# libstdc++-6.dll, ...) is on no user's Windows. Wine brings some of them, so the tests under
# Wine would not see one missing.
toolchain_dlls=$(find /usr/i686-w64-mingw32 "$(dirname "$("$compiler" -print-libgcc-file-name)")" \
  -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
for dll in $(i686-w64-mingw32-objdump -p "$stage/tabuvex.exe" | sed -n 's/^\s*DLL Name: //p'); do
  if grep -qxF "${dll,,}" <<<"$toolchain_dlls"; then
    echo "tabuvex.exe imports $dll, which the zip does not hold: link it statically" >&2
    exit 1
  fi
done

# Notepad of every Windows opens UTF-8 text that starts with a byte order mark, whatever the
# system's code page, and before Windows 10 it breaks lines only at CR LF.
windows_text() {
  { printf '\xef\xbb\xbf'; sed 's/\r*$/\r/'; } >"$stage/$1"
}
sed "s/@VERSION@/$version/" packaging/windows/readme.txt | windows_text readme.txt
windows_text LICENSE.txt <LICENSE

# -static links these parts of the compiler's runtime into tabuvex.exe, and zlib, the
# workbook's deflate, is linked statically too (the rest of the link line is the program and
# Windows' own DLLs). Their licences are those of the Debian packages that hold them; the GCC
# packages share one copyright file.
runtime=(libstdc++.a libgcc.a libgcc_eh.a crt2.o libmingw32.a libmingwex.a libpthread.a libz.a)
declare -A parts_of copyright_seen
for part in "${runtime[@]}"; do
  package=$(dpkg-query --search "$(realpath "$("$compiler" -print-file-name="$part")")" | cut -d: -f1)
  parts_of[$package]+=" $part"
done
{
  echo "tabuvex.exe $version holds, linked in statically, these parts of the runtime of the"
  echo "MinGW-w64 compiler it is built with: the GCC runtime (libstdc++, libgcc), under the GNU"
  echo "General Public License version 3 with the GCC Runtime Library Exception, and the MinGW-w64"
  echo "runtime and winpthreads, under the Zope Public License 2.1, the Expat (MIT) licence and"
  echo "other permissive licences; and zlib, under the zlib licence. Their copyright files follow"
  echo "as Debian ships them, then the text of the GNU General Public License version 3."
  for package in $(printf '%s\n' "${!parts_of[@]}" | sort); do
    copyright=/usr/share/doc/$package/copyright
    sum=$(md5sum <"$copyright")
    echo
    echo "==== ${parts_of[$package]# } ($package $(dpkg-query --show --showformat='${Version}' "$package"))"
    if [ -n "${copyright_seen[$sum]:-}" ]; then
      echo "The copyright file of ${copyright_seen[$sum]}, above."
      continue
    fi
    copyright_seen[$sum]=$package
    echo
    cat "$copyright"
  done
  echo
  echo "==== The GNU General Public License version 3"
  echo
  cat /usr/share/common-licenses/GPL-3
} | windows_text THIRD-PARTY-LICENSES.txt

zip="$build/tabuvex-$version-win32.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X -9 "$zip" tabuvex.exe readme.txt LICENSE.txt THIRD-PARTY-LICENSES.txt)
echo "Built $zip"
