#!/usr/bin/env bash
# The real program in "Repeat" mode with a count of 3, started by F6 with the pointer over a
# receiver window (bench_click_cadence_receiver.exe from the same build), makes exactly three
# left clicks there and then stops by itself.
source "$(dirname "$0")/program_driver.sh"

e2e_need_receiver

e2e_start
e2e_wait_window "Motrelle v1.0.0"
xdotool mousemove 20 780
e2e_main_window "$E2E_WINDOW"
read -r X Y WIDTH HEIGHT <<<"${E2E_MAIN[*]}"

# The count field is the only entry between 84 % and 92 % of the window's width (the
# milliseconds field ends before).
e2e_find_entry $((X + WIDTH * 84 / 100)) $((X + WIDTH * 92 / 100))
xdotool mousemove $((ENTRY_X - 30)) "$ENTRY_Y" click 1 # the "Repeat" radio button, left of it
xdotool mousemove "$ENTRY_X" "$ENTRY_Y" click 1 type 3

receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
rx=$((X + WIDTH + 20))
((rx + 300 <= 1280)) || rx=$((X - 320))
e2e_start_receiver "$rx" "$Y" 300 300 12 "$receiver_log"

xdotool mousemove $((rx + 150)) $((Y + 150))
xdotool key F6
# Three clicks 0.1 s apart, then the run ends by itself.
three_presses() { (($(grep -c '^left ' "$receiver_log") >= 3)); }
poll_until 10 three_presses
e2e_expect_state idle "the run ends by itself after its count"
e2e_screenshot after >/dev/null
kill "$RECEIVER_PID" 2>/dev/null
wait "$RECEIVER_PID" 2>/dev/null || true
e2e_log "receiver: $(tr '\n' ' ' <"$receiver_log")"
# Presses 0.1 s apart at one spot: the system reports every second one as a double click.
clicks="$(grep -c '^left ' "$receiver_log")"
e2e_expect "exactly three left presses (got $clicks)" test "$clicks" -eq 3
e2e_expect "no other button" test "$(grep -c -e '^right' -e '^middle' "$receiver_log")" -eq 0
