#!/usr/bin/env bash
# The click cadence benchmark under Wine: our runs of CLICKS clicks at 0.1 s and xdotool's
# `click --repeat CLICKS --delay 100` timed by the same receiver window in one process, and the
# stop latency during a one-hour wait.
#
#   bench/win32/click_cadence.sh [BUILD_DIR [CLICKS]]     (default build/windows, 300 clicks)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"

build="$(cd "${1:-$MOTRELLE_ROOT/build/windows}" && pwd)"
clicks="${2:-300}"
exe="$build/bench_click_cadence.exe"
[[ -f "$exe" ]] || die "missing $exe: build the windows preset first"
if [[ -z "${DISPLAY:-}" || -z "${WINEPREFIX:-}" ]]; then
  start_xvfb
  prefix="$(mktemp -d)"
  remove_on_exit "$prefix"
  wine_prefix_setup "$prefix/wine"
  wine_session_start
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
out="$(mktemp)"
remove_on_exit "$out"

log "click cadence: 2 x $clicks clicks of ours, then $clicks of xdotool, then 10 stops"
spawn "$(wine_loader)" "$exe" "$clicks" --xdotool >"$out" 2>/dev/null
bench_pid=$SPAWNED_PID
for _ in $(seq 1200); do
  grep -q '^xdotool ready' "$out" 2>/dev/null && break
  kill -0 "$bench_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^xdotool ready' "$out" || {
  cat "$out" >&2
  die "the benchmark did not get to the xdotool part"
}
xdotool click --repeat "$clicks" --delay 100 1
status=0
wait "$bench_pid" || status=$?
grep -v '^xdotool ready' "$out"
exit "$status"
