#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a fixed number
# of inputs, seeded with real files: the committed seeds in tests/fuzz/corpus/<reader>/
# (where inputs that once broke a reader are kept) and the shipped sources under content/.
# Usage: fuzz.sh [runs per target]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3000}"
dir="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >&2
fi
targets=(progress monetisation preferences sheets page_messages debug_requests scenes pictures sounds)
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >&2

# Shipped files each reader meets in the game, as further seeds.
seeds_of() {
  case "$1" in
    monetisation) echo "$root/content/assets/Resources/MM" ;;
    scenes)       echo "$root/content/assets/scenes $root/content/assets/Resources" ;;
    *)            echo "" ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
  echo "== fuzz_$t ($runs runs)" >&2
  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  work="$dir/corpus/$t"
  mkdir -p "$work"
  dict=()
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  leaks=1
  # SDL and the audio driver keep allocations for the whole run.
  case "$t" in scenes|pictures|sounds|preferences) leaks=0 ;; esac
  # libFuzzer stops at a seed folder that does not exist; not every reader has committed seeds.
  seeds=()
  for s in "$root/tests/fuzz/corpus/$t" $(seeds_of "$t"); do
    [ -d "$s" ] && seeds+=("$s")
  done
  "$dir/fuzz_$t" -runs="$runs" -seed=1 -max_len=65536 -max_total_time=120 -rss_limit_mb=2048 -timeout=20 \
    -detect_leaks="$leaks" -print_final_stats=1 "${dict[@]}" \
    "$work" "${seeds[@]}"
done
