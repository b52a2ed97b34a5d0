#!/usr/bin/env bash
# F6 from the X side reaches the program's keyboard hook under Wine and starts a run; F6 again
# stops it; F6 held down (auto-repeat) toggles once; a captured F7 takes over from F6.
# A run's state is read from the screen: while it goes the Start button is drawn disabled and
# the Stop button enabled.
source "$(dirname "$0")/lib.sh"

ENABLED="#3B8ED0"
DISABLED="#A7C7E7"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
# The runs click where the pointer is: on the empty desktop, away from every button.
xdotool mousemove 20 780
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main_window")"  # X Y WIDTH HEIGHT
left_x=$((X + WIDTH / 4))
right_x=$((X + 3 * WIDTH / 4))

# column X: the colour of every pixel of the main window's height at screen column X.
column() { import -window root -crop "1x${HEIGHT}+$1+${Y}" -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 { print $3 }'; }

# The first row of buttons from the top is Start/Stop, the second the window buttons; take a
# line well inside each.
mapfile -t colours < <(column "$left_x")
button_rows=()
previous=""
for i in "${!colours[@]}"; do
  c="${colours[$i]}"
  if [[ ("$c" == "$ENABLED" || "$c" == "$DISABLED") && "$previous" != button ]]; then
    button_rows+=($((Y + i + 10)))
    previous=button
  elif [[ "$c" != "$ENABLED" && "$c" != "$DISABLED" ]]; then
    previous=""
  fi
done
((${#button_rows[@]} >= 2)) || e2e_fail "no button rows found in the main window"
run_y="${button_rows[0]}"
e2e_log "Start/Stop row at y=$run_y, window buttons at y=${button_rows[1]}"

run_state() {
  local start stop
  start="$(pixel "$left_x" "$run_y")"
  stop="$(pixel "$right_x" "$run_y")"
  if [[ "$start" == "$ENABLED" && "$stop" == "$DISABLED" ]]; then
    echo idle
  elif [[ "$start" == "$DISABLED" && "$stop" == "$ENABLED" ]]; then
    echo running
  else
    echo "unknown ($start, $stop)"
  fi
}

# expect_state STATE WHAT: waits up to 5 s for the state; records a failure otherwise.
expect_state() {
  local state i
  for i in $(seq 50); do
    state="$(run_state)"
    [[ "$state" == "$1" ]] && break
    sleep 0.1
  done
  e2e_expect "$2 (state: $state)" test "$state" == "$1"
}

# stays_state STATE WHAT: the state holds for a second.
stays_state() {
  local state i
  for i in $(seq 5); do
    sleep 0.2
    state="$(run_state)"
    [[ "$state" == "$1" ]] || break
  done
  e2e_expect "$2 (state: $state)" test "$state" == "$1"
}

expect_state idle "idle at start"
xdotool key F6
expect_state running "F6 starts a run"
xdotool key F6
expect_state idle "F6 again stops it"

xdotool keydown F6
sleep 1.5
xdotool keyup F6
expect_state running "F6 held down starts one run"
stays_state running "and its auto-repeat doesn't stop it"
xdotool key F6
expect_state idle "the next F6 stops it"
e2e_screenshot idle >/dev/null

# Capture F7 in the Hotkey Setting window: its capture button is the first thing in it, centred.
xdotool mousemove "$left_x" "${button_rows[1]}" click 1
e2e_wait_window "Hotkey Setting" 10
dialog="$E2E_WINDOW"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 200 + 36)) click 1
sleep 0.5
xdotool key F7
sleep 0.5
e2e_screenshot captured >/dev/null
xdotool key alt+F4
e2e_wait_gone "Hotkey Setting" 10
xdotool mousemove 20 780
xdotool key F6
stays_state idle "after capturing F7, F6 starts nothing"
xdotool key F7
expect_state running "F7 starts a run"
xdotool key F7
expect_state idle "F7 stops it"
