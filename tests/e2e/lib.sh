# Helpers for end-to-end tests: source it from a tests/e2e/<name>.sh script. ctest runs each
# script as `bash <script> <path to motrelle.exe>` in scripts/test's environment: DISPLAY is the
# virtual X display, WINEPREFIX a fresh prefix whose Wine processes share one 1280x800 desktop.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start                      # starts motrelle.exe
#   e2e_wait_window "Motrelle v1.0.0"   # sets E2E_WINDOW to its X window id
#   xdotool mousemove 300 200 click 1
#   e2e_screenshot main            # saved beside the test's output, path printed
#   e2e_expect "title shown" test -n "$E2E_WINDOW"
#   e2e_stop                       # also done on exit
#
# A script without that environment (a bare `ctest` run) exits 77, which ctest reports as
# skipped.

set -uo pipefail

E2E_EXE="${1:-}"
E2E_NAME="$(basename "$0" .sh)"
E2E_PID=""
E2E_FAILED=0
E2E_OUT="${E2E_OUT:-$(pwd)/e2e-output}"

e2e_log() { printf '[e2e %s %s] %s\n' "$E2E_NAME" "$(date +%H:%M:%S.%3N)" "$*" >&2; }

# Fails the test at once.
e2e_fail() {
  e2e_log "FAIL: $*"
  exit 1
}

if [[ -z "${DISPLAY:-}" || -z "${WINEPREFIX:-}" ]]; then
  e2e_log "skipped: needs DISPLAY and WINEPREFIX (run through scripts/test)"
  exit 77
fi
[[ -f "$E2E_EXE" ]] || e2e_fail "no exe given or not found: '$E2E_EXE'"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"

_e2e_loader() {
  local candidate
  for candidate in "${MOTRELLE_WINE:-}" wine64 /usr/lib/wine/wine64 wine; do
    [[ -n "$candidate" ]] && command -v "$candidate" >/dev/null 2>&1 && {
      command -v "$candidate"
      return
    }
  done
  e2e_fail "Wine is not installed"
}

# e2e_start [ARG...]: starts the exe from its own folder in a process group of its own.
# Its output goes to $E2E_OUT/<test>.log.
e2e_start() {
  mkdir -p "$E2E_OUT"
  (cd "$(dirname "$E2E_EXE")" && exec setsid "$(_e2e_loader)" "$E2E_EXE" "$@") \
    >"$E2E_OUT/$E2E_NAME.log" 2>&1 &
  E2E_PID=$!
  e2e_log "started $(basename "$E2E_EXE") (pid $E2E_PID)"
}

# True while the program started by e2e_start is running.
e2e_running() { [[ -n "$E2E_PID" ]] && kill -0 "$E2E_PID" 2>/dev/null; }

# e2e_wait_window TITLE [SECONDS]: sets E2E_WINDOW to the X window id of the window titled
# exactly TITLE once it is shown; fails the test after SECONDS (default 30). Call it directly,
# not in $(...), so that a failure ends the test.
E2E_WINDOW=""
e2e_wait_window() {
  local title="$1" seconds="${2:-30}" i
  for i in $(seq $((seconds * 10))); do
    E2E_WINDOW="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)"
    [[ -n "$E2E_WINDOW" ]] && return 0
    sleep 0.1
  done
  e2e_fail "no window titled '$title' within ${seconds}s"
}

# e2e_wait_gone TITLE [SECONDS]: waits until no visible window is titled TITLE.
e2e_wait_gone() {
  local title="$1" seconds="${2:-10}" i
  for i in $(seq $((seconds * 10))); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "window '$title' still shown after ${seconds}s"
}

# e2e_expect DESCRIPTION COMMAND...: records a failure (the test goes on) unless COMMAND succeeds.
e2e_expect() {
  local description="$1"
  shift
  if "$@"; then
    e2e_log "ok: $description"
  else
    e2e_log "FAIL: $description"
    E2E_FAILED=1
  fi
}

# e2e_screenshot NAME: saves the whole screen as $E2E_OUT/<test>-NAME.png and prints the path.
e2e_screenshot() {
  mkdir -p "$E2E_OUT"
  local file="$E2E_OUT/$E2E_NAME-$1.png"
  xwd -root -silent | convert xwd:- "$file" && echo "$file"
}

# e2e_stop: ends the program (politely first, then for good) and waits until it is gone.
e2e_stop() {
  e2e_running || return 0
  kill -TERM -- "-$E2E_PID" 2>/dev/null || kill -TERM "$E2E_PID" 2>/dev/null
  local i
  for i in $(seq 30); do
    e2e_running || break
    sleep 0.1
  done
  kill -KILL -- "-$E2E_PID" 2>/dev/null || true
  wait "$E2E_PID" 2>/dev/null || true
  E2E_PID=""
}

_e2e_exit() {
  local status=$?
  trap - EXIT
  e2e_stop
  ((status == 0 && E2E_FAILED)) && status=1
  exit "$status"
}
trap _e2e_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
