#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks make install into a prefix of its own, then installs the built packages (the program
# and its architecture-independent data) with dpkg, runs the installed program headless and
# compares its title frame with the one the build tree draws, then purges the packages and
# checks that none of their files are left.
# Needs root (CI runs as root); changes the machine's package set while it runs.
# usage: tests/packaging/deb-install-test.sh DEB_DIR BUILD_DIR
set -euo pipefail
debs=("$(realpath "$1")"/quennet_*.deb "$(realpath "$1")"/quennet-data_*.deb)
packages=(quennet quennet-data)
build=$(realpath "$2")
repo=$(cd "$(dirname "$0")/../.." && pwd)
frames="$repo/tests/packaging/frames.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb-install-test: FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to install a package"
[ -x "$build/quennet" ] || fail "$build/quennet was not built"
for f in "${debs[@]}"; do [ -f "$f" ] || fail "no package $f (make deb)"; done
# Anything but "not-installed" (config files left, half installed) counts as installed.
installed() { dpkg-query -W -f='${db:Status-Status}\n' "${packages[@]}" 2>/dev/null | grep -qvx 'not-installed'; }
if installed; then
  # In CI it can only be the leftover of a run that stopped half-way; elsewhere it is the user's.
  [ "${CI:-}" = "true" ] || fail "a quennet package is installed already; remove it first"
  echo "deb-install-test: purging quennet packages left by an earlier run"
  dpkg --purge "${packages[@]}" >/dev/null
fi

# The same start everywhere: title screen after half a second, a fixed seed, no sound.
shot() {
  local exe=$1 out=$2; shift 2
  env -u QUENNET_ASSETS SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$exe" --headless --frames 30 --seed 7 --size 800x600 --data-dir "$work/data-$(basename "$out")" \
    --screenshot "$out" "$@"
}

shot "$build/quennet" "$work/reference.png" --assets "$repo/assets"
mkdir "$work/empty"

# make install into a prefix of its own keeps working for other distributions. (A build-tree
# program also finds the source assets last, so this run shows less than the package's below.)
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install"
for f in bin/quennet share/quennet/assets/Play.png share/applications/quennet.desktop \
         share/metainfo/com.tavrel.quennet.metainfo.xml share/man/man6/quennet.6 \
         share/icons/hicolor/{48x48,128x128,256x256}/apps/quennet.png; do
  [ -f "$work/prefix/$f" ] || fail "make install does not install $f"
done
(cd "$work/empty" && shot "$work/prefix/bin/quennet" "$work/prefix.png") || fail "the program of make install did not run"
/usr/bin/python3 "$frames" same "$work/reference.png" "$work/prefix.png" ||
  fail "the title frame of make install's program differs"

dpkg -i "${debs[@]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
dpkg-query -L "${packages[@]}" >"$work/files"
for f in /usr/games/quennet /usr/share/applications/quennet.desktop \
         /usr/share/metainfo/com.tavrel.quennet.metainfo.xml /usr/share/man/man6/quennet.6.gz \
         /usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/quennet.png \
         /usr/share/doc/quennet/copyright "/usr/share/games/quennet/main_button (mp3cut).mp3"; do
  grep -qxF "$f" "$work/files" || fail "the packages do not install $f"
done

# From a folder with nothing in it, so only the installed search path can find the assets.
(cd "$work/empty" && shot /usr/games/quennet "$work/installed.png") || fail "the installed program did not run"
/usr/bin/python3 "$frames" drawn "$work/installed.png" || fail "the installed program drew no title screen"
/usr/bin/python3 "$frames" same "$work/reference.png" "$work/installed.png" ||
  fail "the installed program's title frame differs from the build tree's"
# The comparison has teeth: without its assets the same program draws another frame.
shot /usr/games/quennet "$work/no-assets.png" --assets "$work/empty" >/dev/null 2>&1 ||
  fail "the installed program stopped when its assets were missing"
/usr/bin/python3 "$frames" differ "$work/reference.png" "$work/no-assets.png" ||
  fail "a frame drawn without assets passed for the title screen"

dpkg --purge "${packages[@]}" >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "dpkg --purge"; }
installed && fail "a quennet package is still installed after the purge"
left=0
while IFS= read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done <"$work/files"
[ -d /usr/share/games/quennet ] && { echo "left behind: /usr/share/games/quennet/" >&2; left=1; }
[ $left -eq 0 ] || fail "files of the packages are left after the purge"
echo "deb-install-test: installed, title frame matches the build tree's, purged cleanly"
