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
sleep 1

# geometry ID: sets X, Y, WIDTH and HEIGHT of the window on the screen. (xdotool's own
# getwindowgeometry reports the positions of Wine's desktop windows doubled.)
geometry() {
  eval "$(xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ { print "X=" $2 } /Absolute upper-left Y/ { print "Y=" $2 }
    /Width/ { print "WIDTH=" $2 } /Height/ { print "HEIGHT=" $2 }' | tr -d ' ')"
}
geometry "$main_window"
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
# Columns near the outer ends of the Start and Stop buttons, clear of their texts.
left_x=$((main_x + 30))
right_x=$((main_x + main_w - 30))
# The runs click where the pointer is: on the main window's bare bottom margin.
park_pointer() { xdotool mousemove $((main_x + 20)) $((main_y + main_h - 8)); }
park_pointer

# Colours of a line of screen pixels, one a line.
pixels() { import -window root -crop "$1" -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }

# The button rows, top to bottom: runs of at least 20 lines of a button face in the Start
# button's column; the first is Start/Stop, the second the window buttons. A window still being
# painted (a slow machine) can show broken runs, so the rows are read until they make sense:
# two rows at least a button's height apart.
find_button_rows() {
  local colour run=0 line=0
  button_rows=()
  while read -r colour; do
    if [[ "$colour" == "$ENABLED" || "$colour" == "$DISABLED" ]]; then
      run=$((run + 1))
    else
      ((run >= 20)) && button_rows+=($((main_y + line - run / 2)))
      run=0
    fi
    line=$((line + 1))
  done < <(pixels "1x${main_h}+${left_x}+${main_y}")
  ((${#button_rows[@]} >= 2 && button_rows[1] - button_rows[0] >= 32))
}
for attempt in $(seq 50); do
  find_button_rows && break
  sleep 0.2
done
find_button_rows || e2e_fail "no button rows found in the main window"
run_y="${button_rows[0]}"
e2e_log "Start/Stop row at y=$run_y, window buttons at y=${button_rows[1]}"

run_state() {
  local line start stop
  mapfile -t line < <(pixels "${main_w}x1+${main_x}+${run_y}")
  start="${line[$((left_x - main_x))]}"
  stop="${line[$((right_x - main_x))]}"
  if [[ "$start" == "$ENABLED" && "$stop" == "$DISABLED" ]]; then
    echo idle
  elif [[ "$start" == "$DISABLED" && "$stop" == "$ENABLED" ]]; then
    echo running
  else
    echo "unknown ($start, $stop)"
  fi
}

# expect_state STATE WHAT: waits up to 10 s for the state; records a failure otherwise.
expect_state() {
  local state i
  for i in $(seq 100); do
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

# Capture F7 in the Hotkey Setting window. Its capture button is its first row: centred, 20 px
# below the top of its 200 px high client area, 32 px high.
xdotool mousemove $((main_x + 150)) "${button_rows[1]}" click 1
e2e_wait_window "Hotkey Setting" 30
geometry "$E2E_WINDOW"
client_top=$((Y + HEIGHT - 3 - 200))
sleep 1
xdotool mousemove $((X + WIDTH / 2)) $((client_top + 36)) click 1
sleep 1
xdotool key F7
sleep 1
e2e_screenshot captured >/dev/null
xdotool key alt+F4
e2e_wait_gone "Hotkey Setting" 10
park_pointer
xdotool key F6
stays_state idle "after capturing F7, F6 starts nothing"
xdotool key F7
expect_state running "F7 starts a run"
xdotool key F7
expect_state idle "F7 stops it"
