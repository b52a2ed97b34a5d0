#!/usr/bin/env bash
# Key releases the program's hook never sees (on Windows: the secure desktop, an elevated program
# in front) leave no key held for it. Here the release is made while the X focus is on a plain X
# window (xlogo), so Wine's own key state follows it and the hook gets nothing. Ctrl pressed in
# Notepad and let go over that window: 1b typed into Notepad then reads 1b (no CTRL+1 took the
# 1). F6 pressed in Notepad starts a run and is let go over that window: the next F6 stops it.
source "$(dirname "$0")/program_driver.sh"

tools="$(dirname "$E2E_EXE")"
MAIN="Motrelle v1.0.0"
NOTEPAD="Untitled - Notepad"
command -v xlogo >/dev/null || e2e_fail "no xlogo (x11-apps)"

e2e_start
e2e_wait_window "$MAIN"
e2e_main_window "$E2E_WINDOW"

mkdir -p "$E2E_OUT"
(cd "$E2E_OUT" && exec "$(_e2e_loader)" notepad.exe) >"$E2E_OUT/$E2E_NAME-notepad.log" 2>&1 &
notepad_pid=$!
xlogo -geometry 120x120+1100+650 >/dev/null 2>&1 &
xlogo_pid=$!
trap 'status=$?; kill "$notepad_pid" "$xlogo_pid" 2>/dev/null; (exit $status); _e2e_exit' EXIT
e2e_wait_window "$NOTEPAD" 30
e2e_geometry "$E2E_WINDOW"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
poll_until 10 eval 'xdotool search --class xlogo >/dev/null' || e2e_fail "xlogo did not start"
xlogo_window="$(xdotool search --class xlogo | head -1)"
desktop_window="$(xdotool search --name '^Default - Wine desktop$' | head -1)"
[[ -n "$desktop_window" ]] || e2e_fail "no Wine desktop window"
notepad_text() {
  "$(_e2e_loader)" "$tools/e2e_edit_selection.exe" "$NOTEPAD" text 2>/dev/null | tr -d '\r'
}
xdotool type x
poll_until 10 eval '[[ "$(notepad_text)" == x ]]' || e2e_fail "Notepad took no typing"

# release_elsewhere KEY: KEY goes up while the X focus is on xlogo, then the focus comes back.
release_elsewhere() {
  xdotool windowfocus --sync "$xlogo_window"
  xdotool keyup "$1"
  xdotool windowfocus --sync "$desktop_window"
}

xdotool keydown ctrl
release_elsewhere ctrl
xdotool type 1b
poll_until 10 eval '[[ "$(notepad_text)" == *b ]]'
e2e_expect "Notepad got 1 and b after a Ctrl released unseen (text: '$(notepad_text)')" \
  test "$(notepad_text)" == x1b
e2e_expect "no box came up" no_window "Error"

# The run clicks on Notepad's status bar: in the text, two clicks would select it.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12))
xdotool keydown F6
e2e_expect_state running "F6 starts a run"
release_elsewhere F6
sleep 2 # longer than any auto-repeat pauses: the next F6 is a press the keyboard made anew
xdotool key F6
e2e_expect_state idle "the next F6 stops it, though no hook saw the release before"
