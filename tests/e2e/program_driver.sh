# Helpers for end-to-end tests: source it from a tests/e2e/<name>.sh script. ctest runs each
# script as `bash <script> <path to motrelle.exe>` in scripts/test's environment: DISPLAY is the
# virtual X display, WINEPREFIX a fresh prefix whose Wine processes share one 1280x800 desktop.
#
#   source "$(dirname "$0")/program_driver.sh"
#   e2e_start                      # starts motrelle.exe
#   e2e_wait_window "Motrelle v1.0.0"   # sets E2E_WINDOW to its X window id
#   e2e_press "Motrelle v1.0.0" "Record & Playback"   # a control found by its text
#   xdotool mousemove 300 200 click 1
#   e2e_screenshot main            # saved beside the test's output, path printed
#   e2e_expect "title shown" test -n "$E2E_WINDOW"
#   e2e_stop                       # also done on exit
#
# A script without that environment (a bare `ctest` run) exits 77, which ctest reports as
# skipped.

set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/screen_waits.sh"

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

_e2e_loader() { wine_loader "${MOTRELLE_WINE:-}" || e2e_fail "Wine is not installed"; }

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
# exactly TITLE once it is shown; fails the test after SECONDS (default 60: a loaded machine
# can take long to start Wine). Call it directly,
# not in $(...), so that a failure ends the test.
E2E_WINDOW=""
e2e_wait_window() {
  E2E_WINDOW="$(wait_for_window "$1" "${2:-60}")" ||
    e2e_fail "no window titled '$1' within ${2:-60}s"
}

# e2e_wait_gone TITLE [SECONDS]: waits until no visible window is titled TITLE.
e2e_wait_gone() {
  poll_until "${2:-10}" no_window "$1" || e2e_fail "window '$1' still shown after ${2:-10}s"
}

# e2e_geometry ID: sets X, Y, WIDTH and HEIGHT of the window on the screen.
e2e_geometry() { window_geometry "$1" || e2e_fail "no geometry for window $1"; }

# The program's windows as a screen reader reads them, through e2e_window_texts.exe of the same
# build. e2e_controls TITLE prints "X Y WIDTH HEIGHT ENABLED TEXT" for each control of the
# window titled TITLE (ENABLED 1 or 0); e2e_control TITLE TEXT prints "X Y WIDTH HEIGHT ENABLED"
# of its first control whose whole text matches TEXT (an extended regular expression).
E2E_MAIN_TITLE="Motrelle v1.0.0"
E2E_TEXTS="$(dirname "$E2E_EXE")/e2e_window_texts.exe"
e2e_controls() {
  [[ -f "$E2E_TEXTS" ]] || e2e_fail "no $E2E_TEXTS (built with the tests)"
  "$(_e2e_loader)" "$E2E_TEXTS" --enabled "$1" 2>/dev/null | tr -d '\r'
}
e2e_control() {
  e2e_controls "$1" | awk -v want="^($2)\$" '{
    text = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", text)
    if (text ~ want) { print $1, $2, $3, $4, $5; exit }
  }'
}
_e2e_has_control() { [[ -n "$(e2e_control "$1" "$2")" ]]; }

# e2e_wait_control TITLE TEXT [SECONDS]: waits until the window shows a control with that text;
# fails the test after SECONDS (20).
e2e_wait_control() {
  poll_until "${3:-20}" _e2e_has_control "$1" "$2" ||
    e2e_fail "no control '$2' in '$1' within ${3:-20}s"
}

# e2e_centre TITLE TEXT: "X Y", the centre of the window's control with that text, or nothing.
e2e_centre() {
  local x y width height
  read -r x y width height _ <<<"$(e2e_control "$1" "$2")"
  [[ -n "$x" ]] && echo $((x + width / 2)) $((y + height / 2))
}

# e2e_press TITLE TEXT: a left click on the centre of the window's control with that text.
e2e_press() {
  local at
  at="$(e2e_centre "$1" "$2")" || e2e_fail "no control '$2' in '$1'"
  xdotool mousemove "${at% *}" "${at#* }" click 1
}

# e2e_main_window ID: sets E2E_MAIN (X Y WIDTH HEIGHT of the main window on the screen) once the
# window lists its Start button.
E2E_MAIN=()
e2e_main_window() {
  e2e_wait_control "$E2E_MAIN_TITLE" 'Start.*'
  e2e_geometry "$1"
  E2E_MAIN=("$X" "$Y" "$WIDTH" "$HEIGHT")
}

# The main window's run state, from its Start and Stop buttons: while a run goes Start takes no
# input and Stop does. Prints idle, running or unknown (with what was read).
e2e_run_state() {
  local start stop
  start="$(e2e_control "$E2E_MAIN_TITLE" 'Start.*' | cut -d' ' -f5)"
  stop="$(e2e_control "$E2E_MAIN_TITLE" 'Stop.*' | cut -d' ' -f5)"
  if [[ "$start" == 1 && "$stop" == 0 ]]; then
    echo idle
  elif [[ "$start" == 0 && "$stop" == 1 ]]; then
    echo running
  else
    echo "unknown (Start enabled: '$start', Stop enabled: '$stop')"
  fi
}
_e2e_in_state() { [[ "$(e2e_run_state)" == "$1" ]]; }
_e2e_left_state() { ! _e2e_in_state "$1"; }

# e2e_expect_state STATE WHAT [SECONDS]: waits up to SECONDS (10) for the state; records a
# failure otherwise.
e2e_expect_state() {
  poll_until "${3:-10}" _e2e_in_state "$1"
  e2e_expect "$2 (state: $(e2e_run_state))" _e2e_in_state "$1"
}

# e2e_stays_state STATE WHAT: the state holds for a second.
e2e_stays_state() {
  poll_until 1 _e2e_left_state "$1"
  e2e_expect "$2 (state: $(e2e_run_state))" _e2e_in_state "$1"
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
  screenshot "$file" && echo "$file"
}

# e2e_wait_line FILE PATTERN [SECONDS]: waits until a line of FILE matches PATTERN (grep -E).
e2e_wait_line() { poll_until "${3:-10}" grep -qE "$2" "$1" 2>/dev/null; }

# e2e_find_entry X_FROM X_TO: sets ENTRY_X and ENTRY_Y to a point inside the first entry field
# (its background colour) met scanning the main window's columns from X_FROM to X_TO (screen
# coordinates), each top to bottom; fails the test when there is none.
E2E_ENTRY="#F9F9FA"
e2e_find_entry() {
  local x colours i
  for x in $(seq "$1" 2 "$2"); do
    mapfile -t colours < <(screen_pixels "1x${E2E_MAIN[3]}+${x}+${E2E_MAIN[1]}")
    for i in "${!colours[@]}"; do
      if [[ "${colours[$i]}" == "$E2E_ENTRY" ]]; then
        ENTRY_X=$((x + 4)) ENTRY_Y=$((E2E_MAIN[1] + i + 8))
        e2e_log "entry field near ($ENTRY_X, $ENTRY_Y)"
        return 0
      fi
    done
  done
  e2e_fail "no entry field between x=$1 and x=$2"
}

# A window that logs the presses it gets (bench_click_cadence_receiver.exe from the same build):
# e2e_need_receiver skips the test when it wasn't built; e2e_start_receiver LEFT TOP WIDTH HEIGHT
# SECONDS LOG [moves] starts one, sets RECEIVER_PID and waits until it is shown; with "moves" it
# logs the pointer's moves too.
E2E_RECEIVER="$(dirname "$E2E_EXE")/bench_click_cadence_receiver.exe"
e2e_need_receiver() {
  [[ -f "$E2E_RECEIVER" ]] && return 0
  e2e_log "skipped: no $E2E_RECEIVER (built with the benchmarks)"
  exit 77
}
e2e_start_receiver() {
  local log="$6"
  (cd "$(dirname "$E2E_RECEIVER")" && exec "$(_e2e_loader)" "$E2E_RECEIVER" "$1" "$2" "$3" "$4" \
    "$5" "${@:7}") >"$log" 2>&1 &
  RECEIVER_PID=$!
  e2e_wait_line "$log" '^ready' 20 || e2e_fail "the receiver did not start"
}

# e2e_close_main_and_expect_end SECONDS: closes the main window as its user would (a click on
# its bare bottom margin brings it in front, then Alt+F4; again if that went astray), fails the
# test unless the window goes, then expects the program to end within SECONDS of that with
# status 0.
e2e_close_main_and_expect_end() {
  local try status
  for ((try = 1; try <= 3; try++)); do
    e2e_geometry "$(find_window "$E2E_MAIN_TITLE")"
    xdotool mousemove $((X + 20)) $((Y + HEIGHT - 6)) click 1
    xdotool key alt+F4
    poll_until 3 no_window "$E2E_MAIN_TITLE" && break
  done
  if ! no_window "$E2E_MAIN_TITLE"; then
    e2e_screenshot not-closed >&2
    e2e_fail "the main window did not close"
  fi
  poll_until "$1" eval '! e2e_running'
  if e2e_running; then
    e2e_screenshot not-ended >&2
    e2e_fail "the program still runs $1 s after its main window has gone"
  fi
  wait "$E2E_PID"
  status=$?
  E2E_PID=""
  e2e_expect "the program ended within $1 s with status 0 (status $status)" test "$status" -eq 0
}

# e2e_stop: ends the program (politely first, then for good) and waits until it is gone.
e2e_stop() {
  e2e_running || return 0
  kill -TERM -- "-$E2E_PID" 2>/dev/null || kill -TERM "$E2E_PID" 2>/dev/null
  poll_until 3 eval '! e2e_running'
  kill -KILL -- "-$E2E_PID" 2>/dev/null || true
  wait "$E2E_PID" 2>/dev/null || true
  E2E_PID=""
}

_e2e_exit() {
  local status=$?
  trap - EXIT
  e2e_stop
  [[ -n "${RECEIVER_PID:-}" ]] && kill "$RECEIVER_PID" 2>/dev/null
  ((status == 0 && E2E_FAILED)) && status=1
  exit "$status"
}
trap _e2e_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
