#!/usr/bin/env bash
# The real program records a path that xdotool draws with a press and a release: "Record &
# Playback" opens its window, Record starts a recording, the path goes over a receiver window
# (which still gets every move, press and release: the hook passes them on), and Record again
# stops it. The window's texts are read as a screen reader reads them (e2e_window_texts.exe).
source "$(dirname "$0")/program_driver.sh"

tools="$(dirname "$E2E_EXE")"
for tool in e2e_window_texts e2e_pointer_receiver; do
  if [[ ! -f "$tools/$tool.exe" ]]; then
    e2e_log "skipped: no $tools/$tool.exe"
    exit 77
  fi
done
wine_exe="$(_e2e_loader)"
MAIN="Motrelle v1.0.0"
WINDOW="Motrelle"

# controls TITLE: "X Y WIDTH HEIGHT TEXT" for each control of the window titled TITLE.
controls() { "$wine_exe" "$tools/e2e_window_texts.exe" "$1" 2>/dev/null | tr -d '\r'; }
# centre TITLE TEXT: "X Y", the centre of the control of that window whose text is TEXT.
centre() {
  controls "$1" | awk -v want="$2" '{
    text = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", text)
    if (text == want) { print $1 + int($3 / 2), $2 + int($4 / 2); exit }
  }'
}
has_control() { [[ -n "$(centre "$1" "$2")" ]]; }
# wait_for TITLE TEXT [SECONDS]: polls until the window shows a control with that text.
wait_for() { poll_until "${3:-20}" has_control "$1" "$2"; }
# press TITLE TEXT: a left click on the centre of that control.
press() {
  local at
  at="$(centre "$1" "$2")"
  [[ -n "$at" ]] || e2e_fail "no control '$2' in '$1'"
  xdotool mousemove ${at% *} ${at#* } click 1
}

e2e_start
e2e_wait_window "$MAIN"
wait_for "$MAIN" "Record & Playback" || e2e_fail "no Record & Playback button"
press "$MAIN" "Record & Playback"
e2e_wait_window "$WINDOW"
wait_for "$WINDOW" "Click the Record button to start recording" ||
  e2e_fail "the window shows no starting status"
e2e_expect "Record button reads Record" test -n "$(centre "$WINDOW" Record)"

# The receiver in the screen's lower right, clear of the program's windows in its upper left.
rx=900 ry=520
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
(cd "$tools" && exec "$wine_exe" "$tools/e2e_pointer_receiver.exe" $rx $ry 300 200 60) \
  >"$receiver_log" 2>&1 &
receiver_pid=$!
e2e_wait_line "$receiver_log" '^ready' 20 || e2e_fail "the receiver did not start"

press "$WINDOW" Record
wait_for "$WINDOW" "Recording... Press the button again to stop" ||
  e2e_fail "no recording status after Record"
e2e_expect "Record button reads ⬛ while recording" test -n "$(centre "$WINDOW" "⬛")"
e2e_screenshot recording >/dev/null

# A path of moves 20 ms apart over the receiver, a press, a drag, a release.
path=()
for i in $(seq 0 9); do path+=(mousemove $((rx + 20 + i * 10)) $((ry + 40 + i * 3)) sleep 0.02); done
path+=(mousedown 1)
for i in $(seq 0 9); do path+=(mousemove $((rx + 120 + i * 10)) $((ry + 70 + i * 5)) sleep 0.02); done
path+=(mouseup 1)
xdotool "${path[@]}"

press "$WINDOW" "⬛"
wait_for "$WINDOW" "Recording stopped" || e2e_fail "no stopped status after the second Record"
e2e_expect "Record button reads ⬤ once stopped" test -n "$(centre "$WINDOW" "⬤")"
e2e_screenshot stopped >/dev/null

kill "$receiver_pid" 2>/dev/null
wait "$receiver_pid" 2>/dev/null
# received LINE: the receiver reported exactly LINE (its output has Windows line ends).
received() { tr -d '\r' <"$receiver_log" | grep -qx "$1"; }
# The press where the first moves ended, the release where the drag ended.
e2e_expect "the receiver got the press" received "down $((rx + 110)) $((ry + 67))"
e2e_expect "the receiver got the release" received "up $((rx + 210)) $((ry + 115))"
e2e_expect "the receiver got the moves" test "$(grep -c '^move' "$receiver_log")" -ge 15
