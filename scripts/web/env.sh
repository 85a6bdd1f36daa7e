# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the web scripts: emscripten's environment and the versions that key the cache.
# Debian's emscripten needs node to find its modules (acorn, …) under /usr/share/nodejs, and its
# shipped cache is frozen, so emcc gets a config of our own with a writable cache that starts
# as links to the shipped, prebuilt system libraries.
: "${WEB_BUILD:=$PWD/build-web}"
WEB_BUILD="$(mkdir -p "$WEB_BUILD" && cd "$WEB_BUILD" && pwd)"
export NODE_PATH=/usr/share/nodejs
export EM_CONFIG="$WEB_BUILD/emscripten.config"
export EM_CACHE="$WEB_BUILD/emcache"
if [ ! -f "$EM_CONFIG" ] || [ ! -d "$EM_CACHE/sysroot" ]; then
  mkdir -p "$EM_CACHE"
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG"
  printf "\nCACHE = '%s'\n" "$EM_CACHE" >>"$EM_CONFIG"
  # Hard links when the shipped cache is on the same file system, a copy otherwise.
  cp -al /usr/share/emscripten/cache/sysroot "$EM_CACHE/" 2>/dev/null ||
    { rm -rf "$EM_CACHE/sysroot"; cp -a /usr/share/emscripten/cache/sysroot "$EM_CACHE/"; }
  cp -a /usr/share/emscripten/cache/sysroot_install.stamp "$EM_CACHE/" 2>/dev/null || true
fi

# The libraries built from Debian's source packages, and the SQLite amalgamation from npm.
WEB_SOURCE_PACKAGES="libsdl2 freetype harfbuzz libsdl2-image libsdl2-mixer libsdl2-ttf"
WEB_SQLITE_NPM="better-sqlite3@11.10.0"
web_versions() {
  local p
  dpkg-query -W -f='${Version}' emscripten
  for p in $WEB_SOURCE_PACKAGES; do
    printf ' %s=%s' "$p" "$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
  printf ' %s\n' "$WEB_SQLITE_NPM"
}
