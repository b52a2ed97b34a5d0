#!/usr/bin/env bash
# The real program records a path that xdotool draws with a press and a release: "Record &
# Playback" opens its window, Record starts a recording, the path goes over a receiver window
# (which still gets every move, press and release: the hook passes them on), and Record again
# stops it. The window's texts are read as a screen reader reads them (e2e_window_texts.exe).
source "$(dirname "$0")/program_driver.sh"

tools="$(dirname "$E2E_EXE")"
if [[ ! -f "$tools/e2e_pointer_receiver.exe" ]]; then
  e2e_log "skipped: no $tools/e2e_pointer_receiver.exe"
  exit 77
fi
wine_exe="$(_e2e_loader)"
MAIN="$E2E_MAIN_TITLE"
WINDOW="Motrelle"

e2e_start
e2e_wait_window "$MAIN"
e2e_wait_control "$MAIN" "Record & Playback"
e2e_press "$MAIN" "Record & Playback"
e2e_wait_window "$WINDOW"
e2e_wait_control "$WINDOW" "Click the Record button to start recording"
e2e_expect "Record button reads Record" test -n "$(e2e_centre "$WINDOW" Record)"

# The receiver in the screen's lower right, clear of the program's windows in its upper left.
rx=900 ry=520
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
(cd "$tools" && exec "$wine_exe" "$tools/e2e_pointer_receiver.exe" $rx $ry 300 200 60) \
  >"$receiver_log" 2>&1 &
receiver_pid=$!
e2e_wait_line "$receiver_log" '^ready' 20 || e2e_fail "the receiver did not start"

e2e_press "$WINDOW" Record
e2e_wait_control "$WINDOW" "Recording\.\.\. Press the button again to stop"
e2e_expect "Record button reads ⬛ while recording" test -n "$(e2e_centre "$WINDOW" "⬛")"
e2e_screenshot recording >/dev/null

# A path of moves 20 ms apart over the receiver, a press, a drag, a release.
path=()
for i in $(seq 0 9); do path+=(mousemove $((rx + 20 + i * 10)) $((ry + 40 + i * 3)) sleep 0.02); done
path+=(mousedown 1)
for i in $(seq 0 9); do path+=(mousemove $((rx + 120 + i * 10)) $((ry + 70 + i * 5)) sleep 0.02); done
path+=(mouseup 1)
xdotool "${path[@]}"

e2e_press "$WINDOW" "⬛"
e2e_wait_control "$WINDOW" "Recording stopped"
e2e_expect "Record button reads ⬤ once stopped" test -n "$(e2e_centre "$WINDOW" "⬤")"
e2e_screenshot stopped >/dev/null

kill "$receiver_pid" 2>/dev/null
wait "$receiver_pid" 2>/dev/null
# received LINE: the receiver reported exactly LINE (its output has Windows line ends).
received() { tr -d '\r' <"$receiver_log" | grep -qx "$1"; }
# The press where the first moves ended, the release where the drag ended.
e2e_expect "the receiver got the press" received "down $((rx + 110)) $((ry + 67))"
e2e_expect "the receiver got the release" received "up $((rx + 210)) $((ry + 115))"
e2e_expect "the receiver got the moves" test "$(grep -c '^move' "$receiver_log")" -ge 15
