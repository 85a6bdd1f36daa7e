#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the arm64 build under qemu-user: the headless program's title frame must match the one
# the machine's own build draws (byte order, alignment, the picture decoders), and the JVM host
# test runs in an arm64 JVM with -Xcheck:jni for each host variant (the JNI calls both ways).
# usage: tests/arm64/qemu-test.sh ARM64_BUILD_DIR HOST_BUILD_DIR
set -euo pipefail
arm=$(realpath "$1")
host=$(realpath "$2")
repo=$(cd "$(dirname "$0")/../.." && pwd)
frames="$repo/tests/packaging/frames.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "arm64-test: FAIL: $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

is_arm64() { readelf -h "$1" 2>/dev/null | grep -q 'Machine:.*AArch64'; }
for f in "$arm/quennet" "$arm/libquennet.so"; do
  is_arm64 "$f" || fail "$f is not an arm64 program"
done
[ -x "$host/quennet" ] || fail "$host/quennet (the reference) was not built"

# Headless title frame ------------------------------------------------------
shot() {
  local out=$1; shift
  "$@" --headless --frames 30 --seed 7 --size 800x600 --data-dir "$work/data-$(basename "$out")" \
    --assets "$repo/assets" --screenshot "$out" >/dev/null
}
shot "$work/host.png" "$host/quennet"
shot "$work/arm64.png" qemu-aarch64 "$arm/quennet" || fail "the arm64 program did not run under qemu"
/usr/bin/python3 "$frames" drawn "$work/arm64.png" || fail "the arm64 program drew no title screen"
/usr/bin/python3 "$frames" same "$work/host.png" "$work/arm64.png" ||
  fail "the arm64 title frame differs from the machine's own"

# JVM host test in an arm64 JVM ---------------------------------------------
jre=$(bash "$repo/scripts/arm64-jre")
is_arm64 "$jre/bin/java" || fail "$jre/bin/java is not an arm64 program"
classes="$arm/hosts/java/classes"
javac -Xlint:all -Werror -cp "$classes/renderer:$classes/host-recording" -d "$work/hosttest" \
  "$repo/tests/hosts/HostTest.java"
for variant in recording throwing missing; do
  log="$work/jvm-$variant.log"
  status=0
  qemu-aarch64 "$jre/bin/java" -Xcheck:jni -Djava.library.path="$arm" \
    -cp "$classes/renderer:$classes/host-$variant:$work/hosttest" \
    com.tavrel.quennet.HostTest "$variant" "$repo/assets" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ] || grep -qE 'WARNING in native method|JNI WARNING|FATAL ERROR in native method|Check JNI' "$log"; then
    cat "$log" >&2
    fail "JVM host test ($variant) under qemu, exit status $status"
  fi
  echo "arm64-test: JVM host test $variant passed under qemu-aarch64 -Xcheck:jni"
done
echo "arm64-test: the arm64 library and program run under qemu and draw the same title frame"
