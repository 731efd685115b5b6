#!/usr/bin/env bash
# Builds the Debian package, checks it with Debian's tools (lintian, appstreamcli,
# desktop-file-validate), unpacks it into a throwaway root and runs both programs from there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package.sh
deb=$(ls "$PWD"/build-package/tabuvex_*.deb)
version=$(dpkg-deb --field "$deb" Version)
app_id=io.github.tabuvex.Tabuvex

# An error fails the run; the README says what lintian notes and why it stays.
lintian --fail-on error "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
icons=("scalable/apps/$app_id.svg")
for size in 16 32 48 64 128 256; do icons+=("${size}x$size/apps/$app_id.png"); done
for icon in "${icons[@]}"; do
  [ -s "$root/usr/share/icons/hicolor/$icon" ] || { echo "Missing icon: $icon"; exit 1; }
done

# The command, from the unpacked files: its version, and one conversion.
[ "$("$root/usr/bin/tabuvex-convert" --version)" = "tabuvex-convert $version" ]
[ "$(printf 'a,b\n' | "$root/usr/bin/tabuvex-convert" csv - --columns 2)" = \
  "$(printf '<table border>\r\n<tr><td>b</td></tr>\r\n</table>\r')" ]

# The window, from the unpacked files: it must still be running after three seconds (a
# missing library or plugin ends it at once); then it is stopped.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tabuvex" 2>"$root/window.log" &
window=$!
sleep 3
if ! kill -0 "$window" 2>/dev/null; then
  echo "The installed window did not stay up:"
  cat "$root/window.log"
  exit 1
fi
kill "$window"
wait "$window" 2>/dev/null || true
echo "Package $deb: checked"
