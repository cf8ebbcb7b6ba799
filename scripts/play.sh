#!/usr/bin/env bash
# Sets up, builds and plays the game in a window. Extra arguments go to the game
# (for example --scene NAME, --language fr, --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" game)"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless." >&2
  echo "Run it on a desktop to play in a window." >&2
  if [[ " ${args[*]} " =~ " --frames " ]]; then args=(--headless "${args[@]}"); else args=(--headless --frames 600 "${args[@]}"); fi
fi
exec "$dir/game" "${args[@]}"
