#!/usr/bin/env bash
# Runs a Wine test binary on a desktop of two 800x600 monitors, the primary at 0,0 and the other
# left of it at -800,0, in a fresh Wine prefix outside Wine's virtual desktop set to DPI:
#   bash run_on_two_screens.sh DPI TEST.exe [ARG...]
# The test sees how many monitors to expect in MOTRELLE_EXPECT_MONITORS and the DPI in
# MOTRELLE_EXPECT_DPI. Needs what scripts/test installs (Wine, Xvfb, Xephyr).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/machine_setup.sh"

dpi="${1:?DPI}"
exe="${2:?test binary}"
shift 2
command -v Xvfb >/dev/null && command -v Xephyr >/dev/null && command -v wineboot >/dev/null || {
  log "skipped: needs Wine, Xvfb and Xephyr (run through scripts/test)"
  exit 77
}

start_two_screens
prefix="$(mktemp -d /tmp/motrelle-wine-screens.XXXXXX)"
remove_on_exit "$prefix"
wine_prefix_setup "$prefix" --no-desktop
wine_two_screens
DISPLAY= wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 || die "cannot set LogPixels in $WINEPREFIX"
wineserver -w
wine_session_start
MOTRELLE_EXPECT_MONITORS=2 MOTRELLE_EXPECT_DPI="$dpi" "$(wine_loader)" "$exe" "$@"
