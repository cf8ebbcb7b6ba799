#!/usr/bin/env bash
# Configures once and builds. Usage: build.sh [release|sanitize|game] ; prints the build folder.
# release and sanitize are the test builds (a developer's build: debug flag on, warnings as
# errors); game is the release game alone, as a player gets it (build-game/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
target=()
case "$kind" in
  release)  dir="$root/build";      extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_DEBUG_BUILD=ON -DGAME_WERROR=ON) ;;
  sanitize) dir="$root/build-asan"; extra=(-DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_DEBUG_BUILD=ON -DGAME_WERROR=ON) ;;
  game)     dir="$root/build-game"; extra=(-DCMAKE_BUILD_TYPE=Release -DGAME_DEBUG_BUILD=OFF) ; target=(--target game) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}" "${launcher[@]}" >&2
fi
# One compile job per core, but no more than the free memory carries (about 1.2 GB a job).
avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(nproc)
by_mem=$(( avail_kb / 1200000 ))
if [ "$by_mem" -lt "$jobs" ]; then jobs=$by_mem; fi
if [ "$jobs" -lt 2 ]; then jobs=2; fi
cmake --build "$dir" -j"$jobs" "${target[@]}" >&2
echo "$dir"
