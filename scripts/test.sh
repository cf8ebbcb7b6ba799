#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize: the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, in a build folder of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind=release
[ "${1:-}" = "--sanitize" ] && kind=sanitize
"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" "$kind")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
