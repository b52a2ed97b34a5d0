# The report of scripts/bench: tables computed from the samples the benchmarks wrote
# (MOTRELLE_BENCH_SAMPLES), a gnuplot chart per timing, and each benchmark's own output.
# Source it, don't run it; it defines functions only.

# load_average: the three load averages of the machine, as uptime shows them.
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# sample_stats FILE: "n p50 p99 max drift" of the values in FILE (drift: the last value less
# the first, in the order written); "-" when none. The percentiles are nearest ranks, by the rule
# of bench::nearest_rank (bench/figures.h): the value at rank ceil(q·n) counted from 1, at least
# the first; tests/unit/bench_figures_test.cpp holds both to it.
sample_stats() {
  [[ -s "$1" ]] || {
    echo "- - - - -"
    return
  }
  local drift
  drift="$(awk 'NR == 1 { first = $1 } { last = $1 } END { printf "%.3f", last - first }' "$1")"
  sort -g "$1" | awk -v drift="$drift" '{ v[NR] = $1 }
    function nearest_rank(q,  r) {
      r = q * NR - 1e-9
      r = (r > int(r)) ? int(r) + 1 : int(r)
      if (r < 1) r = 1
      if (r > NR) r = NR
      return v[r]
    }
    END { printf "%d %.3f %.3f %.3f %s\n", NR, nearest_rank(0.5), nearest_rank(0.99), v[NR], drift }'
}

# mean_of FILE: the mean of the values in FILE to three places, or "-".
mean_of() {
  [[ -s "$1" ]] && awk '{ sum += $1 } END { printf "%.3f", sum / NR }' "$1" || echo "-"
}

# period_row LABEL SAMPLE: a Markdown row of a series of periods: n, the mean period (from
# SAMPLE_period), then p50, p99 and max of SAMPLE, its jitter.
period_row() {
  local n p50 p99 max drift
  read -r n p50 p99 max drift < <(sample_stats "$samples/$2.txt")
  echo "| $1 | $n | $(mean_of "$samples/$2_period.txt") | $p50 | $p99 | $max |"
}

# table_row LABEL SAMPLE [drift]: a Markdown row of n, p50, p99 and max (and the drift).
table_row() {
  local n p50 p99 max drift
  read -r n p50 p99 max drift < <(sample_stats "$samples/$2.txt")
  if [[ "${3:-}" == drift ]]; then
    echo "| $1 | $n | $p50 | $p99 | $max | $drift |"
  else
    echo "| $1 | $n | $p50 | $p99 | $max |"
  fi
}

# p99_of SAMPLE: the p99 of one series, or nothing.
p99_of() {
  local n p50 p99 rest
  read -r n p50 p99 rest < <(sample_stats "$samples/$1.txt")
  [[ "$n" != - ]] && echo "$p99"
}

# ratio A B: A / B to two places, or "-".
ratio() {
  [[ -n "$1" && -n "$2" ]] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }' ||
    echo "-"
}

loaded() { echo "load average before it: $(cat "$out/$1.load" 2>/dev/null || echo unknown)"; }

report_click_cadence() {
  echo "## Click cadence at 0.1 s"
  echo
  echo "The mean period, and the jitter |period − 100 ms| (p50, p99, max), in ms, at one receiver"
  echo "window, a program of its own ($(loaded click_cadence))."
  echo "The floor is a"
  echo "bare Win32 loop under Wine: absolute deadlines, a high-resolution timer and a yielding spin,"
  echo "one SendInput. The machine's own: how late a plain 1 ms sleep of Linux ends"
  echo "($(loaded sleep_tail))."
  echo
  echo "| series | n | mean period | p50 | p99 | max |"
  echo "|---|---|---|---|---|---|"
  period_row "ours, SendInput returned (until stopped)" click_sender_stopped
  period_row "ours, receiver (until stopped)" click_receiver_stopped
  period_row "ours, SendInput returned (repeat count)" click_sender_repeat
  period_row "ours, receiver (repeat count)" click_receiver_repeat
  period_row "the floor, SendInput returned" floor_sender_click
  period_row "the floor, receiver" click_receiver_floor
  period_row "xdotool click --delay 100, receiver" click_receiver_xdotool
  period_row "ours, receiver, at the same time as the floor" click_receiver_beside
  period_row "the floor, receiver, at the same time as ours" click_receiver_floor_beside
  period_row "ours, receiver, the same with the buttons swapped" click_receiver_beside_swapped
  period_row "the floor, receiver, the same with the buttons swapped" click_receiver_floor_beside_swapped
  period_row "two floors at the same time: the left one, receiver" click_receiver_floor_pair_left
  period_row "two floors at the same time: the right one, receiver" click_receiver_floor_pair_right
  period_row "the machine: 1 ms sleep, ended late by" sleep_late
  echo
  echo "p99, ours / the floor's: receiver $(ratio "$(p99_of click_receiver_stopped)" \
    "$(p99_of click_receiver_floor)") (until stopped), $(ratio "$(p99_of click_receiver_repeat)" \
    "$(p99_of click_receiver_floor)") (repeat count); sender $(ratio \
    "$(p99_of click_sender_stopped)" "$(p99_of floor_sender_click)") (until stopped), $(ratio \
    "$(p99_of click_sender_repeat)" "$(p99_of floor_sender_click)") (repeat count). Receiver p99,"
  echo "ours / xdotool's: $(ratio "$(p99_of click_receiver_stopped)" \
    "$(p99_of click_receiver_xdotool)") (until stopped), $(ratio "$(p99_of click_receiver_repeat)" \
    "$(p99_of click_receiver_xdotool)") (repeat count). At the same time, 50 ms out of step"
  echo "(the floor clicking the right button), so that both meet the same stretch of the machine:"
  echo "receiver p99, ours / the floor's, $(ratio "$(p99_of click_receiver_beside)" \
    "$(p99_of click_receiver_floor_beside)"), and $(ratio "$(p99_of click_receiver_beside_swapped)" \
    "$(p99_of click_receiver_floor_beside_swapped)") with ours on the right button and the floor"
  echo "on the left. Two floors the same way, left / right, which is"
  echo "what chance alone parts: $(ratio "$(p99_of click_receiver_floor_pair_left)" \
    "$(p99_of click_receiver_floor_pair_right)")."
  echo
  echo "CPU a click (the click worker's thread, the floor's thread):"
  grep -E "click worker's cost|floor cost" "$out/click_cadence.txt" 2>/dev/null | tr -d '\r' |
    sed 's/^ */- /' || true
  echo
  echo "![click cadence](click_cadence.png)"
  echo
}

report_wait_tail() {
  echo "## The wait between clicks"
  echo
  echo "ms past its due time that each wait between clicks ended: in the click runs above"
  echo "($(loaded click_cadence)), and the clock's wait of 0.1 s alone with its waitable timer's"
  echo "wake ($(loaded wait_tail)); the machine's own floor: gaps over 0.1 ms in a busy spin of"
  echo "Linux, time the thread did not run ($(loaded sleep_tail))."
  echo
  echo "| series | n | p50 | p99 | max |"
  echo "|---|---|---|---|---|"
  table_row "ours, in the click run (until stopped)" click_overrun_stopped
  table_row "ours, in the click run (repeat count)" click_overrun_repeat
  table_row "the clock's wait alone" wait_late_clock
  table_row "the floor's wait, in turn with the clock's" wait_late_floor
  table_row "its waitable timer, woke late by" wait_timer_late
  table_row "the machine: a busy spin, gaps" spin_gaps
  echo
}

report_hotkey() {
  echo "## Hotkey press to first click"
  echo
  echo "ms from F6 sent to the receiver's press ($(loaded hook_bench)). The floor is a program"
  echo "that does nothing but hand F6 from its keyboard hook to one thread that clicks."
  echo
  echo "| series | n | p50 | p99 | max |"
  echo "|---|---|---|---|---|"
  table_row "ours, separate presses" hotkey_separate_ours
  table_row "the floor, separate presses" hotkey_separate_peer
  table_row "ours, rapid presses" hotkey_rapid_ours
  table_row "the floor, rapid presses" hotkey_rapid_peer
  echo
  echo "![hotkey to first click](hotkey.png)"
  echo
}

# The rows of wait_cost.txt ("STATE WHO CPU WAKEUPS SERVER_CPU SERVER_WAKEUPS"), ours beside
# the bare program's.
report_wait_cost() {
  echo "## What the program costs while it waits"
  echo
  echo "CPU (% of one core) and wake-ups per second of every thread of the process, as Linux"
  echo "counts them, and of the wineserver meanwhile ($(loaded wait_cost)). Beside each state a"
  echo "bare program doing the same (the minimal window; a bare click loop, hook pair, move loop,"
  echo "timer wait)."
  echo
  echo "| state | ours CPU % | ours wake-ups/s | bare CPU % | bare wake-ups/s | wineserver, ours | wineserver, bare |"
  echo "|---|---|---|---|---|---|---|"
  [[ -s "$samples/wait_cost.txt" ]] || return 0
  awk '{ key = $1; for (i = 2; i < NF - 4; ++i) key = key " " $i
         who = $(NF - 4); cpu[key, who] = $(NF - 3); wk[key, who] = $(NF - 2)
         scpu[key, who] = $(NF - 1); swk[key, who] = $NF
         if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
    END { for (i = 1; i <= n; ++i) { k = order[i]
      printf "| %s | %s | %s | %s | %s | %s %% / %s/s | %s %% / %s/s |\n", k, cpu[k, "ours"], wk[k, "ours"],
        cpu[k, "bare"], wk[k, "bare"], scpu[k, "ours"], swk[k, "ours"], scpu[k, "bare"], swk[k, "bare"] } }' \
    "$samples/wait_cost.txt"
  echo
}

report_playback() {
  echo "## Playback at 100 Hz"
  echo
  echo "Lateness against each event's due time, ms ($(loaded playback_fidelity)); drift: the"
  echo "last event's lateness less the first's."
  echo
  echo "| series | n | p50 | p99 | max | drift |"
  echo "|---|---|---|---|---|---|"
  table_row "ours at 1x, SendInput returned" playback_sender_1x drift
  table_row "ours at 1x, receiver" playback_receiver_1x drift
  table_row "ours at 10x, receiver" playback_receiver_10x drift
  table_row "xdotool mousemove, sleep 0.01, receiver" playback_receiver_xdotool drift
  table_row "ours at 1x, receiver, less a line fitted to its pace" playback_receiver_1x_fitted
  table_row "xdotool, receiver, less a line fitted to its pace" playback_receiver_xdotool_fitted
  echo
  echo "![playback lateness](playback.png)"
  echo
}

# pair_of SAMPLE: "p50 / p99" of one series to two places, or "-".
pair_of() {
  local n p50 p99 rest
  read -r n p50 p99 rest < <(sample_stats "$samples/$1.txt")
  [[ "$n" == - ]] && echo "-" || printf '%.2f / %.2f' "$p50" "$p99"
}

# The table the README shows, ours beside its peer in each row, like with like.
report_summary() {
  echo "## Summary"
  echo
  echo "| timing | ours p50 / p99 | beside it | its p50 / p99 |"
  echo "|---|---|---|---|"
  echo "| click every 0.1 s, \\|period − 100 ms\\| at the receiver | $(pair_of click_receiver_stopped) |" \
    "xdotool \`click --delay 100\` | $(pair_of click_receiver_xdotool) |"
  echo "| the same, when our SendInput returned | $(pair_of click_sender_stopped) |" \
    "the machine's 1 ms sleep, late by | $(pair_of sleep_late) |"
  echo "| the same at the receiver, clicking at the same time as the floor |" \
    "$(pair_of click_receiver_beside) | the bare click loop, 50 ms out of step |" \
    "$(pair_of click_receiver_floor_beside) |"
  echo "| the same, ours on the right button and the loop on the left |" \
    "$(pair_of click_receiver_beside_swapped) | the bare click loop, left button |" \
    "$(pair_of click_receiver_floor_beside_swapped) |"
  echo "| chance alone: the bare click loop beside another one, left button |" \
    "$(pair_of click_receiver_floor_pair_left) | the other one, right button |" \
    "$(pair_of click_receiver_floor_pair_right) |"
  echo "| hotkey press to first click, separate presses | $(pair_of hotkey_separate_ours) |" \
    "a hook handing F6 to one clicking thread | $(pair_of hotkey_separate_peer) |"
  echo "| hotkey press to first click, rapid presses | $(pair_of hotkey_rapid_ours) |" \
    "the same | $(pair_of hotkey_rapid_peer) |"
  echo "| playback at 1x, lateness at the receiver | $(pair_of playback_receiver_1x) |" \
    "xdotool, the same path | $(pair_of playback_receiver_xdotool) |"
  echo "| the same, less a line fitted to each one's pace | $(pair_of playback_receiver_1x_fitted) |" \
    "xdotool, fitted likewise | $(pair_of playback_receiver_xdotool_fitted) |"
  echo
}

# write_report OUT MODE: the whole report on standard output.
write_report() {
  local out="$1" samples="$1/samples" name
  echo "# Motrelle benchmarks"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $2 counts, $(nproc) hardware threads, $(wine --version 2>/dev/null)."
  echo "Under Wine on a virtual X display; every timing is taken inside one process."
  echo
  report_summary
  report_click_cadence
  report_wait_tail
  report_hotkey
  report_playback
  report_wait_cost
  echo "## Every benchmark's output"
  for name in $(ls "$out"/*.txt 2>/dev/null | xargs -n1 basename | sed 's/\.txt$//'); do
    echo
    echo "### $name ($(loaded "$name"))"
    echo
    echo '```'
    tr -d '\r' <"$out/$name.txt"
    echo '```'
  done
}

# ccdf SAMPLE: "value share-above" lines, for a chart of the tail.
ccdf() {
  sort -g "$1" | awk '{ v[NR] = $1 } END { for (i = 1; i <= NR; ++i) print v[i], (NR - i + 1) / NR }'
}

# plot PNG TITLE XLABEL XSCALE SAMPLE:LABEL...: the share of each series above x, on a log
# scale, so that each curve's p99 is where it crosses 0.01; XSCALE "log" for a logarithmic x axis
# (positive values only), "linear" otherwise, or "linear:FROM:TO" for a linear one cut to that
# range.
plot() {
  local png="$1" title="$2" xlabel="$3" xscale="$4" lines=() series file
  shift 4
  for series in "$@"; do
    file="$samples/${series%%:*}.txt"
    [[ -s "$file" ]] || continue
    ccdf "$file" >"$file.ccdf"
    lines+=("'$file.ccdf' using 1:2 with steps lw 2 title '${series#*:}'")
  done
  ((${#lines[@]})) || return 0
  gnuplot <<EOF
set terminal pngcairo size 900,560 font "Sans,11"
set output '$png'
set title '$title'
set xlabel '$xlabel'
set ylabel 'share of samples above x'
set logscale y
$([[ $xscale == log ]] && echo "set logscale x; set xrange [0.01:*]")
$([[ $xscale == linear:* ]] && IFS=: read -r _ from to <<<"$xscale" && echo "set xrange [$from:$to]")
set yrange [0.0005:1.05]
set grid
set key top right
plot $(IFS=,; echo "${lines[*]}")
EOF
}

# write_plots OUT: the charts, beside the report.
write_plots() {
  local samples="$1/samples"
  plot "$1/click_cadence.png" "Click cadence at 0.1 s" "|period - 100 ms| (ms)" log \
    click_receiver_stopped:"ours, receiver" click_sender_stopped:"ours, SendInput returned" \
    click_receiver_floor:"the floor, receiver" floor_sender_click:"the floor, SendInput returned" \
    click_receiver_xdotool:"xdotool, receiver" sleep_late:"the machine: 1 ms sleep, late by"
  plot "$1/hotkey.png" "Hotkey press to first click" "ms after the press" log \
    hotkey_separate_ours:"ours, separate presses" hotkey_separate_peer:"the floor, separate presses" \
    hotkey_rapid_ours:"ours, rapid presses" hotkey_rapid_peer:"the floor, rapid presses"
  plot "$1/playback.png" "Playback at 100 Hz, 1x (up to 40 ms late; the rest in the table)" \
    "lateness against due time (ms)" linear:-5:40 \
    playback_receiver_1x:"ours, receiver" playback_sender_1x:"ours, SendInput returned" \
    playback_receiver_xdotool:"xdotool, receiver"
}
