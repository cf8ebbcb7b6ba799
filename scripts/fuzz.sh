#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a fixed number
# of inputs, seeded with real files: the committed seeds in tests/fuzz/corpus/<reader>/
# and the files the game ships (those of the test build, build/assets/, made when missing). An
# input that breaks a reader is written into tests/fuzz/corpus/<reader>/, to be kept there.
# Usage: fuzz.sh [runs per target]   (JOBS=N limits the build's parallel jobs)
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
targets=(progress monetisation preferences sheets texts page_messages debug_requests http_answers scenes pictures sounds)
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" >&2

# The shipped files each reader meets in the game, gathered as further seeds. The test
# build has them (CI has just built it; otherwise it is built now).
assets="$root/build/assets"
[ -d "$assets/Resources" ] || assets="$("$root/scripts/build.sh" release)/assets"
gather() {
  local into="$dir/seeds/$1"
  shift
  rm -rf "$into"
  mkdir -p "$into"
  local n=0 file
  while IFS= read -r -d '' file; do
    n=$((n + 1))
    cp "$file" "$into/$n-$(basename "$file")"
  done < <(find "$@" -type f -size -64k -print0 2>/dev/null)
  echo "$into"
}
seeds_of() {
  case "$1" in
    monetisation) gather "$1" "$root/content/assets/Resources/MM" ;;
    sheets)       gather "$1" "$assets/Resources/Localised/Strings/CMS" ;;
    texts)        gather "$1" "$assets/Resources/languages" ;;
    scenes)       gather "$1" "$root/content/assets/scenes" "$assets/scenes" "$assets/Resources/Prefabs" ;;
    pictures)     gather "$1" "$assets/Resources/heroes" "$assets/Resources/UI" "$assets/Resources/frontend" ;;
    sounds)       gather "$1" "$assets/Resources" -name '*.wav' ;;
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
  # SDL, the audio driver and libcurl keep allocations for the whole run.
  case "$t" in scenes|pictures|sounds|preferences|http_answers) leaks=0 ;; esac
  # libFuzzer stops at a seed folder that does not exist; not every reader has committed seeds.
  seeds=()
  for s in "$root/tests/fuzz/corpus/$t" $(seeds_of "$t"); do
    [ -d "$s" ] && seeds+=("$s")
  done
  mkdir -p "$root/tests/fuzz/corpus/$t"
  "$dir/fuzz_$t" -runs="$runs" -seed=1 -max_len=65536 -max_total_time=60 -rss_limit_mb=2048 -timeout=20 \
    -detect_leaks="$leaks" -print_final_stats=1 -artifact_prefix="$root/tests/fuzz/corpus/$t/" "${dict[@]}" \
    "$work" "${seeds[@]}"
done
