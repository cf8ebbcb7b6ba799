#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a fixed number
# of inputs, seeded with real files from tests/fuzz/corpus/. Usage: fuzz.sh [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-20000}"
dir="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >&2
fi
cmake --build "$dir" --target fuzz_progress -j"$(nproc)" >&2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# New inputs go to a scratch corpus; the committed seeds stay as they are.
work="$dir/corpus/progress"
mkdir -p "$work"
"$dir/fuzz_progress" -runs="$runs" -seed=1 -max_len=4096 -max_total_time=150 -print_final_stats=1 \
  -dict="$root/tests/fuzz/progress.dict" "$work" "$root/tests/fuzz/corpus/progress"
