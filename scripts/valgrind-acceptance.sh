#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Valgrind memcheck over the in-process acceptance tests: no invalid read or write, no use of
# uninitialised memory, no definite or indirect leak in our code. System libraries' own
# findings are suppressed in tests/robustness/valgrind.supp, each with the reason.
#
# usage: scripts/valgrind-acceptance.sh [--build DIR] [gtest arguments...]
#   --build DIR  a build folder without sanitizers (default: build); valgrind and ASan exclude
#                each other
# Exit: the tests' own status, or 99 when valgrind found an error. The report is written to
# DIR/valgrind-acceptance.log.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [ "${1:-}" = "--build" ]; then
    build=$(cd "$2" && pwd)
    shift 2
fi
program="$build/acceptance_tests"
if [ ! -x "$program" ]; then
    echo "valgrind-acceptance: no $program (build the acceptance tests first)" >&2
    exit 2
fi
if grep -q 'fsanitize' "$build/CMakeCache.txt" 2>/dev/null &&
    grep -q 'QUENNET_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "valgrind-acceptance: $build is a sanitizer build; use a plain one" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind-acceptance: valgrind is not installed" >&2; exit 2; }

log="$build/valgrind-acceptance.log"
# The tests run where ctest runs them, on SDL's dummy drivers.
cd "$build" || exit 2
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --num-callers=30 \
    --suppressions="$root/tests/robustness/valgrind.supp" --log-file="$log" \
    "$program" "$@"
status=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$log"
echo "valgrind-acceptance: exit $status, report in $log"
exit $status
