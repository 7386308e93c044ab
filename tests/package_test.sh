#!/usr/bin/env bash
# The Debian package as a user meets it: lintian finds no error in it, it installs with apt, the
# designer starts from the installed files on an X server, the installed menuvia-cli is on the PATH
# and builds a menu as small as the build tree's, and removing the package leaves nothing behind.
# Root only (it installs into the system); the package is removed again however the test ends.
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
say() { echo "package: $*"; }
if [ "$(id -u)" -ne 0 ]; then
  say "SKIPPED: installing a package needs root"
  exit 0
fi
deb=$(ls "$build"/menuvia_*_amd64.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || { say "no package in $build (cmake --build $build --target package)"; exit 1; }
if dpkg-query -W -f='${Status}' menuvia 2>/dev/null | grep -q 'install ok installed'; then
  say "menuvia is installed already; this test installs and removes it itself"
  exit 1
fi
work=$(mktemp -d)
cleanup() {
  if dpkg-query -W -f='${Status}' menuvia 2>/dev/null | grep -q 'installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq menuvia >/dev/null 2>&1 || true
  fi
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

say "$(basename "$deb"), $(stat -c %s "$deb") bytes"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
  sed 's/^/  lintian: /' "$work/lintian.txt"
  if grep -q '^E: ' "$work/lintian.txt"; then say "lintian reports errors"; exit 1; fi
else
  say "lintian is not installed (scripts/setup.sh test installs it)"; exit 1
fi
# The programs are stripped; the debug information is in a package of its own.
dpkg-deb -x "$deb" "$work/root"
for p in Menuvia menuvia-player menuvia-cli; do
  if readelf -S "$work/root/usr/bin/$p" | grep -q '\.debug_info'; then say "$p carries debug information"; exit 1; fi
done
ls "$build"/menuvia-dbgsym_*.ddeb >/dev/null 2>&1 || { say "no debug symbols package"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { say "the dependencies were not found"; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
dpkg -L menuvia > "$work/files.txt"
for f in /usr/bin/Menuvia /usr/bin/menuvia-player /usr/bin/menuvia-cli \
  /usr/share/applications/menuvia.desktop /usr/share/mime/packages/menuvia.xml \
  /usr/share/icons/hicolor/scalable/apps/menuvia.svg /usr/share/man/man1/menuvia-cli.1.gz \
  /usr/share/menuvia/menuvia-project.schema.json /usr/lib/menuvia/plugins/libmenuvia_pdf.so; do
  [ -e "$f" ] || { say "$f was not installed"; exit 1; }
done
ls /usr/share/menuvia/Templates/*/* >/dev/null 2>&1 || { say "no templates installed"; exit 1; }
[ -f /usr/share/menuvia/help/Menuvia.html ] || { say "no guide installed"; exit 1; }
zcat /usr/share/man/man1/menuvia-cli.1.gz | grep -q 'export\\-web' || { say "the manual page misses commands"; exit 1; }
# The desktop's menu starts the designer by its entry, which names it on the PATH.
desktop-file-validate /usr/share/applications/menuvia.desktop || { say "the desktop entry is not valid"; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/menuvia.desktop)
[ "$(command -v "${exec_line%% *}")" = /usr/bin/Menuvia ] || { say "the desktop entry starts '$exec_line'"; exit 1; }
# The project file type is in the desktop's MIME database once the package's triggers ran.
[ -f /usr/share/mime/application/x-menuvia-project.xml ] || { say "the project file type is not registered"; exit 1; }
grep -q ':\*\.mvdsk$' /usr/share/mime/globs2 || { say "*.mvdsk is not in the MIME globs"; exit 1; }
grep -q '^application/x-menuvia-project=menuvia.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null ||
  { say "the designer is not registered to open project files"; exit 1; }

# The installed tool is on the PATH and builds a menu from the installed player.
cli=$(command -v menuvia-cli)
[ "$cli" = /usr/bin/menuvia-cli ] || { say "menuvia-cli on the PATH is '$cli'"; exit 1; }
demo=$(realpath "$(dirname "$0")/../examples/demo/demo.json")
mkdir "$work/project" "$work/from-build"
(cd "$work" && menuvia-cli load-json "$demo" -o project/autorun.mvdsk >/dev/null)
(cd "$work" && menuvia-cli build project/autorun.mvdsk -o menu >/dev/null)
"$build/src/app/menuvia-cli" build "$work/project/autorun.mvdsk" -o "$work/from-build" >/dev/null
installed=$(stat -c %s "$work/menu/autorun")
tree=$(stat -c %s "$work/from-build/autorun")
say "a menu built by the installed tool: $installed bytes; by the build tree's: $tree bytes"
[ "$installed" -le $((tree + tree / 20)) ] || { say "the installed tool's menu is larger"; exit 1; }

# The designer starts from the installed files on an X server and shows its main window.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -noreset -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
HOME="$work/home" DISPLAY="$display" QT_QPA_PLATFORM=xcb QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox \
  /usr/bin/Menuvia "$work/project/autorun.mvdsk" >/dev/null 2>&1 &
designer=$!
shown=""
for _ in $(seq 300); do
  if DISPLAY="$display" xdotool search --onlyvisible --pid "$designer" >/dev/null 2>&1; then shown=yes; break; fi
  kill -0 "$designer" 2>/dev/null || break
  sleep 0.2
done
kill "$designer" 2>/dev/null || true
wait "$designer" 2>/dev/null || true
[ -n "$shown" ] || { say "the installed designer showed no window"; exit 1; }
say "the installed designer showed its window"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq menuvia >/dev/null
left=""
while read -r f; do
  [ -d "$f" ] && continue
  [ -e "$f" ] && left+="$f "
done < "$work/files.txt"
[ -z "$left" ] || { say "removing the package left $left"; exit 1; }
for d in /usr/share/menuvia /usr/lib/menuvia /usr/share/doc/menuvia; do
  [ ! -e "$d" ] || { say "removing the package left $d"; exit 1; }
done
say "installed, used and removed without a trace"
