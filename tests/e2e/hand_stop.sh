#!/usr/bin/env bash
# A drag recorded over the receiver, played back with CTRL+1: midway, the hand (xdotool) moves
# the pointer away. The playback stops at once: the status reads "Playback stopped", the receiver
# gets the held button's release and no replayed move after it, and no notice comes.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

not() { ! "$@"; }

e2e_need_receiver
RP="Motrelle"
e2e_open_record_playback
rx=700 ry=300
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
# The cadence receiver logs moves too when asked ("moves").
e2e_start_receiver $rx $ry 400 300 120 "$receiver_log" moves

# 40 steps, 50 ms apart, with the left button held from the first: a playback of two seconds.
xdotool mousemove $((rx + 20)) $((ry + 20))
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "⬛" || e2e_fail "CTRL+3 did not start a recording"
path=(mousedown 1)
for i in $(seq 1 40); do path+=(mousemove $((rx + 20 + i * 8)) $((ry + 20 + i * 5)) sleep 0.05); done
path+=(mouseup 1)
xdotool "${path[@]}"
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "Recording stopped" || e2e_fail "CTRL+3 did not stop it"

# The pointer back where the recording began, so the playback's first move is where it already is.
xdotool mousemove $((rx + 20)) $((ry + 20))
before="$(wc -l <"$receiver_log")"
replayed() { tail -n +$((before + 1)) "$receiver_log" | tr -d '\r'; }
replayed_moves() { replayed | grep -c '^move' || true; }
xdotool key ctrl+1
poll_until 10 eval '(($(replayed_moves) >= 10))' || e2e_fail "the playback did not begin"
xdotool mousemove 40 700 # the hand takes the mouse back
poll_until 5 e2e_has_control "$RP" "Playback stopped" ||
  e2e_fail "the hand's move did not stop the playback"
at_stop="$(replayed | wc -l)"
sleep 1.5 # the rest of the recording would have come by now
e2e_screenshot stopped >/dev/null
played="$(replayed)"
e2e_log "during the playback: $(tr '\n' ' ' <<<"$played" | cut -c1-700)"
after_stop="$(tail -n +$((at_stop + 1)) <<<"$played" | grep -c '^move\|^down' || true)"
e2e_expect "no replayed event after the stop (got $after_stop)" test "$after_stop" -eq 0
moves="$(grep -c '^move' <<<"$played" || true)"
e2e_expect "the playback stopped before its end ($moves of 40 moves)" test "$moves" -lt 40
e2e_expect "the held button was released" grep -q '^up' <<<"$played"
e2e_expect "no notice after a stop by hand" not eval 'find_window "Playback Complete" >/dev/null'
