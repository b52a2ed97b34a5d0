# Shared by scripts/run, scripts/test and scripts/lint; source it, don't run it.
#
# Everything started through these functions is ended when the sourcing script exits, is
# interrupted (Ctrl+C) or is terminated: each child runs in a process group of its own, which
# the exit trap kills, and every Wine prefix set up here gets `wineserver -k`.

MOTRELLE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$MOTRELLE_ROOT/scripts/screen_waits.sh"
# Recommends are left out, so Wine's fonts and xwininfo (x11-utils, for the end-to-end tests)
# are named here; clang and lld build the Windows exe a second time; gnuplot draws the benchmark
# report's charts; Xephyr makes a desktop of two monitors; zip packs the release (scripts/release).
MOTRELLE_PACKAGES=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine64 wine fonts-wine
  fonts-liberation xvfb xdotool x11-apps x11-utils imagemagick googletest libgtest-dev
  clang-format clang-tidy clang lld gnuplot-nox xserver-xephyr zip)
MOTRELLE_TITLE="Motrelle v1.0.0"

_motrelle_groups=()   # process group ids to kill on exit
_motrelle_prefixes=() # Wine prefixes whose wineserver to stop on exit
_motrelle_paths=()    # temporary files and folders to remove on exit

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
die() {
  log "error: $*"
  exit 1
}

_motrelle_cleanup() {
  local status=$? group prefix
  trap - EXIT INT TERM
  for prefix in "${_motrelle_prefixes[@]}"; do
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  done
  for group in "${_motrelle_groups[@]}"; do
    kill -TERM -- "-$group" 2>/dev/null || true
  done
  for group in "${_motrelle_groups[@]}"; do
    _motrelle_wait_gone "$group" || kill -KILL -- "-$group" 2>/dev/null || true
  done
  if ((${#_motrelle_paths[@]})); then rm -rf -- "${_motrelle_paths[@]}"; fi
  exit "$status"
}
trap _motrelle_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# True once no process of the group is left, giving it up to two seconds.
_motrelle_wait_gone() { poll_until 2 eval "! kill -0 -- -$1 2>/dev/null"; }

# spawn CMD...: runs CMD in the background in a new process group, killed on exit.
# Sets SPAWNED_PID (also the group id).
spawn() {
  setsid "$@" &
  SPAWNED_PID=$!
  _motrelle_groups+=("$SPAWNED_PID")
}

# Removes PATH... when the script ends.
remove_on_exit() { _motrelle_paths+=("$@"); }

# Installs whichever of MOTRELLE_PACKAGES is missing, refreshing the package lists only then.
# One line says what is installed; apt's own output goes to build/apt-install.log and is shown
# only when the install fails.
ensure_packages() {
  local missing=() pkg
  for pkg in "${MOTRELLE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  local apt_log="$MOTRELLE_ROOT/build/apt-install.log" sudo=()
  mkdir -p "$(dirname "$apt_log")"
  ((EUID == 0)) || sudo=(sudo)
  log "installing ${missing[*]} (log: $apt_log)"
  if ! {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "${missing[@]}"
  } >"$apt_log" 2>&1 </dev/null; then
    cat "$apt_log" >&2
    log "installing ${missing[*]} failed (log above, also in $apt_log)"
    return 1
  fi
}

# wine_prefix_env DIR: exports WINEPREFIX=DIR and the environment every Wine process of ours
# uses; the prefix's wineserver is stopped when the script ends.
wine_prefix_env() {
  mkdir -p -- "$1"
  export WINEPREFIX
  WINEPREFIX="$(cd "$1" && pwd)"
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
  _motrelle_prefixes+=("$WINEPREFIX")
}

# wine_prefix_setup DIR [--no-desktop]: a fresh Wine prefix in DIR (emptied first), with
# wine_prefix_env's environment. Unless --no-desktop, all Wine processes share one 1280x800
# virtual desktop: X and Win32 coordinates then agree, a test process can find the program's
# windows, and xdotool input reaches low-level hooks wherever the pointer is.
wine_prefix_setup() {
  local dir="$1" desktop=1
  [[ "${2:-}" == --no-desktop ]] && desktop=0
  rm -rf -- "$dir"
  wine_prefix_env "$dir"
  log "setting up Wine prefix $WINEPREFIX"
  # No display while booting: nothing can pop up, and the desktop is chosen on first real use.
  DISPLAY= wineboot -i >/dev/null 2>&1 || die "wineboot failed in $WINEPREFIX"
  if ((desktop)); then
    DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
      DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f \
        >/dev/null 2>&1 || die "cannot configure the virtual desktop in $WINEPREFIX"
  fi
  # The settings take effect with the next wineserver: let this one save them and leave.
  wineserver -w
}

# wine_session_start: keeps one wineserver and Wine's own services (services.exe, the desktop's
# explorer.exe, ...) running for the prefix. Each test then starts fast, and no service started
# on a test's behalf inherits that test's output pipe, which would keep ctest waiting for it.
# Needs DISPLAY (the virtual desktop opens on it).
wine_session_start() {
  spawn wineserver -f -p
  local loader
  loader="$(wine_loader)"
  "$loader" wineboot </dev/null >/dev/null 2>&1 || true
  # rundll32 makes a window, which brings up the desktop.
  "$loader" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

# bench_setup BUILD_DIR EXE...: for the benchmark scripts. Sets BENCH_BUILD to the build folder
# (absolute), dies unless each EXE is in it, and provides the Wine environment: DISPLAY and
# WINEPREFIX when both are set (a prefix with the shared virtual desktop), otherwise a virtual
# display and a fresh prefix of its own.
bench_setup() {
  BENCH_BUILD="$(cd "$1" && pwd)" || die "no build folder $1"
  shift
  local exe prefix
  for exe in "$@"; do
    [[ -f "$BENCH_BUILD/$exe" ]] || die "missing $BENCH_BUILD/$exe: build the windows preset first"
  done
  if [[ -z "${DISPLAY:-}" || -z "${WINEPREFIX:-}" ]]; then
    start_xvfb
    prefix="$(mktemp -d)"
    remove_on_exit "$prefix"
    wine_prefix_setup "$prefix/wine"
    wine_session_start
  fi
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
}

# wait_for_line FILE PID PATTERN: waits, however long the process PID takes, until FILE has a
# line matching PATTERN (grep -E, anchored at the start); dies with FILE shown if PID ends first.
wait_for_line() {
  while ! grep -qE "^$3" "$1" 2>/dev/null; do
    kill -0 "$2" 2>/dev/null || {
      grep -qE "^$3" "$1" 2>/dev/null && return 0
      cat "$1" >&2
      die "the benchmark ended before it printed '$3'"
    }
    sleep 0.1
  done
}

# _xvfb_reported FD_FILE PID: true once the X server (Xvfb, Xephyr) has written its display
# number; dies if it ended.
_xvfb_reported() {
  [[ -s "$1" ]] && return 0
  kill -0 "$2" 2>/dev/null || die "the X server did not start"
  return 1
}

# _start_x_server NAME COMMAND...: starts an X server that writes its display number to fd 3
# (-displayfd 3) and exports it as DISPLAY once the server answers.
_start_x_server() {
  local name="$1" fd_file
  shift
  fd_file="$(mktemp)"
  remove_on_exit "$fd_file"
  spawn "$@" 3>"$fd_file" >/dev/null 2>&1
  local pid=$SPAWNED_PID
  poll_until 10 _xvfb_reported "$fd_file" "$pid" || die "$name did not report a display"
  export DISPLAY=":$(tr -dc '0-9' <"$fd_file")"
  poll_until 10 eval 'xdotool getdisplaygeometry >/dev/null 2>&1' ||
    die "$name on $DISPLAY does not answer"
}

# start_xvfb [SIZE]: a virtual X display (1280x800 unless SIZE, as WIDTHxHEIGHT) on a free
# display number, exported as DISPLAY once it answers.
start_xvfb() {
  _start_x_server Xvfb Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset
  log "Xvfb on $DISPLAY"
}

# start_two_screens: a desktop of two 800x600 monitors side by side, exported as DISPLAY: Xephyr
# with two screens joined by Xinerama, inside a virtual display of its own (Xvfb's own
# +xinerama puts both screens at 0,0). Wine, outside its virtual desktop with the settings of
# wine_two_screens, then sees the primary monitor at 0,0 and the other at -800,0.
start_two_screens() {
  start_xvfb 1700x700
  _start_x_server Xephyr Xephyr -displayfd 3 -screen 800x600 -screen 800x600 +xinerama -ac \
    -nolisten tcp -noreset
  log "two screens on $DISPLAY"
}

# wine_two_screens: in the prefix of WINEPREFIX (set up with --no-desktop), Wine reads the
# monitors from Xinerama rather than XRandR, and takes the second screen as the primary one.
wine_two_screens() {
  DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1 &&
    DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /d 1 /f \
      >/dev/null 2>&1 || die "cannot set the X11 driver's monitors in $WINEPREFIX"
  wineserver -w
}

# configure_and_build PRESET [BUILD TOOL ARG...]: configure once, then build (the build
# re-globs the sources on its own).
configure_and_build() {
  local preset="$1"
  shift
  if [[ ! -f "$MOTRELLE_ROOT/build/$preset/build.ninja" ]]; then
    (cd "$MOTRELLE_ROOT" && cmake --preset "$preset" >/dev/null) || return 1
  fi
  (cd "$MOTRELLE_ROOT" && cmake --build --preset "$preset" ${1:+--} "$@")
}
