# Helpers shared by scripts/machine_setup.sh (the commands a person runs) and
# tests/e2e/program_driver.sh (the end-to-end tests): waiting with deadlines, finding Wine, and
# reading the X screen. Source it, don't run it; it defines functions only and changes no shell
# options.

# poll_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds (status 0) or
# SECONDS have passed (fractions allowed); the status is COMMAND's last. COMMAND's output is
# left alone, so `poll_until 5 grep -q ready log` and `id="$(poll_until 5 find_window T)"` work.
poll_until() {
  local deadline=$(($(_now_us) + $(_seconds_us "$1")))
  shift
  while :; do
    "$@" && return 0
    (($(_now_us) >= deadline)) && {
      "$@"
      return
    }
    sleep 0.05
  done
}
_now_us() { local t="${EPOCHREALTIME/[.,]/}" && echo "$((10#$t))"; }
_seconds_us() { # "1.5" -> 1500000
  local whole="${1%%.*}" fraction="${1#*.}"
  [[ "$1" == *.* ]] || fraction=""
  fraction="${fraction}000000"
  echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

# wine_loader [CANDIDATE]: prints the Wine loader to start Windows programs with: CANDIDATE when
# given and installed, else wine64 where it is installed on its own, else wine.
wine_loader() {
  local candidate
  for candidate in "${1:-}" wine64 /usr/lib/wine/wine64 wine; do
    [[ -n "$candidate" ]] && command -v "$candidate" >/dev/null 2>&1 && {
      command -v "$candidate"
      return 0
    }
  done
  echo "Wine is not installed" >&2
  return 1
}

# find_window TITLE: prints the X window id of the first visible window titled exactly TITLE
# (an extended regular expression, anchored); fails when there is none.
find_window() {
  local id
  id="$(xdotool search --onlyvisible --name "^($1)\$" 2>/dev/null | head -n1)"
  [[ -n "$id" ]] && echo "$id"
}

# wait_for_window TITLE [SECONDS]: prints the window id once a window titled TITLE is shown.
wait_for_window() { poll_until "${2:-30}" find_window "$1"; }

# no_window TITLE: true while no visible window is titled TITLE.
no_window() { ! find_window "$1" >/dev/null; }

# window_geometry ID: sets X, Y, WIDTH and HEIGHT of the window on the screen (xdotool's own
# getwindowgeometry reports the positions of Wine's desktop windows doubled).
window_geometry() {
  local values
  values="$(xwininfo -id "$1" 2>/dev/null | awk -F: '
    /Absolute upper-left X/ { print "X=" $2 } /Absolute upper-left Y/ { print "Y=" $2 }
    /Width/ { print "WIDTH=" $2 } /Height/ { print "HEIGHT=" $2 }' | tr -d ' ')"
  [[ -n "$values" ]] || return 1
  eval "$values"
}

# screen_pixels GEOMETRY: the colours (#RRGGBB) of a rectangle of the X screen given as
# WxH+X+Y, one a line, row by row.
screen_pixels() {
  import -window root -crop "$1" -depth 8 txt:- 2>/dev/null | awk 'NR > 1 { print $3 }'
}

# screenshot FILE: the whole X screen as an image (format from FILE's extension). Not xwd: under
# Wine's virtual desktop it shows owned windows (dialogs) as black rectangles.
screenshot() {
  import -window root "$1"
}
