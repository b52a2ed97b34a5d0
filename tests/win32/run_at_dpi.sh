#!/usr/bin/env bash
# Runs a Wine test binary, or an end-to-end script, in a fresh Wine prefix set to another DPI,
# on an X display of its own:
#   bash run_at_dpi.sh DPI TEST.exe [ARG...]
#   bash run_at_dpi.sh DPI SCRIPT.sh [ARG...]      (run with bash, DISPLAY and WINEPREFIX set)
# The prefix has the shared 1280x800 virtual desktop and LogPixels = DPI; the test sees the
# DPI it was run at in MOTRELLE_EXPECT_DPI. Needs what scripts/test installs (Wine, Xvfb).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/machine_setup.sh"

dpi="${1:?DPI}"
exe="${2:?test binary}"
shift 2
command -v Xvfb >/dev/null && command -v wineboot >/dev/null || {
  log "skipped: needs Wine and Xvfb (run through scripts/test)"
  exit 77
}

start_xvfb
prefix="$(mktemp -d /tmp/motrelle-wine-dpi.XXXXXX)"
remove_on_exit "$prefix"
wine_prefix_setup "$prefix"
DISPLAY= wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 || die "cannot set LogPixels in $WINEPREFIX"
wineserver -w
wine_session_start
if [[ "$exe" == *.sh ]]; then
  MOTRELLE_EXPECT_DPI="$dpi" bash "$exe" "$@"
else
  MOTRELLE_EXPECT_DPI="$dpi" "$(wine_loader)" "$exe" "$@"
fi
