#!/usr/bin/env bash
# The real program in "Repeat" mode with a count of 3, started by F6 with the pointer over a
# receiver window (bench_click_cadence_receiver.exe from the same build), makes exactly three
# left clicks there and then stops by itself.
source "$(dirname "$0")/lib.sh"

receiver_exe="$(dirname "$E2E_EXE")/bench_click_cadence_receiver.exe"
if [[ ! -f "$receiver_exe" ]]; then
  e2e_log "skipped: no $receiver_exe (built with the benchmarks)"
  exit 77
fi
ENTRY="#F9F9FA"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")" # X Y WIDTH HEIGHT
xdotool mousemove 20 780
sleep 1

# The count field is the only entry between 84 % and 92 % of the window's width (the
# milliseconds field ends before): find its first row there.
pixel_rows() { import -window root -crop "1x${HEIGHT}+$1+${Y}" -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }
count_x="" count_y=""
for x in $(seq $((X + WIDTH * 84 / 100)) 2 $((X + WIDTH * 92 / 100))); do
  mapfile -t colours < <(pixel_rows "$x")
  for i in "${!colours[@]}"; do
    if [[ "${colours[$i]}" == "$ENTRY" ]]; then
      count_x=$((x + 4)) count_y=$((Y + i + 8))
      break 2
    fi
  done
done
[[ -n "$count_x" ]] || e2e_fail "no count field found in the main window"
e2e_log "count field near ($count_x, $count_y)"

xdotool mousemove $((count_x - 30)) "$count_y" click 1 # the "Repeat" radio button, left of it
sleep 0.3
xdotool mousemove "$count_x" "$count_y" click 1
sleep 0.3
xdotool type 3
sleep 0.3

receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
rx=$((X + WIDTH + 20))
((rx + 300 <= 1280)) || rx=$((X - 320))
(cd "$(dirname "$receiver_exe")" && exec "$(_e2e_loader)" "$receiver_exe" "$rx" "$Y" 300 300 12) \
  >"$receiver_log" 2>&1 &
receiver_pid=$!
for _ in $(seq 100); do
  grep -q '^ready' "$receiver_log" 2>/dev/null && break
  sleep 0.1
done
grep -q '^ready' "$receiver_log" || e2e_fail "the receiver did not start"

xdotool mousemove $((rx + 150)) $((Y + 150))
sleep 0.5
xdotool key F6
sleep 3 # three clicks 0.1 s apart, then the run ends by itself
e2e_screenshot after >/dev/null
wait "$receiver_pid" || true
e2e_log "receiver: $(tr '\n' ' ' <"$receiver_log")"
# Presses 0.1 s apart at one spot: the system reports every second one as a double click.
clicks="$(grep -c '^left ' "$receiver_log")"
e2e_expect "exactly three left presses (got $clicks)" test "$clicks" -eq 3
e2e_expect "no other button" test "$(grep -c -e '^right' -e '^middle' "$receiver_log")" -eq 0
