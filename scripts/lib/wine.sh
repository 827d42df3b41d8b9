# Shared by the scripts that run Wine (sourced): a virtual X server and a Wine prefix inside
# the build tree, both stopped again by qor_stop_wine_session (scripts call it from their EXIT trap).

QOR_WINE=$(command -v wine64 || { [[ -x /usr/lib/wine/wine64 ]] && echo /usr/lib/wine/wine64; } || command -v wine || true)
QOR_XVFB_PID=""

# Starts Xvfb on a display it picks itself (race-free through -displayfd) and exports DISPLAY.
# The arguments give its screens (by default one of 1280x1024), e.g.
#   qor_start_xvfb -screen 0 1920x1080x24 -screen 1 2560x1440x24 +xinerama
qor_start_xvfb() {
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed" >&2
    return 1
  fi
  local screens=("$@")
  ((${#screens[@]} > 0)) || screens=(-screen 0 1280x1024x24)
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  QOR_XVFB_PID=$!
  local waited=0
  while [[ ! -s $number_file ]]; do
    if ! kill -0 "$QOR_XVFB_PID" 2>/dev/null || ((waited >= 100)); then
      echo "Xvfb did not start" >&2
      rm -f "$number_file"
      return 1
    fi
    sleep 0.1
    ((waited += 1))
  done
  export DISPLAY=":$(tr -dc 0-9 <"$number_file")"
  rm -f "$number_file"
}

# Points Wine at the prefix $1 (made if missing, made anew when $2 is "fresh") and brings it up.
qor_prepare_prefix() {
  if [[ -z $QOR_WINE ]]; then
    echo "wine64 is not installed" >&2
    return 1
  fi
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ ${2:-} == fresh && -d $WINEPREFIX ]]; then
    # A server still running on the old prefix (a run by hand) would keep it alive.
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
  fi
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    # Without wine32 wineboot fails on the missing 32-bit half; the 64-bit prefix is complete.
    wineboot -i >"$WINEPREFIX.boot.log" 2>&1
    # A crash prints its backtrace and ends the program instead of waiting in a dialog.
    "$QOR_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >>"$WINEPREFIX.boot.log" 2>&1
    # The registry files are written when the wineserver exits.
    wineserver -w
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      cat "$WINEPREFIX.boot.log" >&2
      echo "the Wine prefix $WINEPREFIX could not be made" >&2
      return 1
    fi
  fi
}

# Stops this prefix's wineserver and the Xvfb this script started.
qor_stop_wine_session() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k 2>/dev/null
  if [[ -n $QOR_XVFB_PID ]]; then
    kill "$QOR_XVFB_PID" 2>/dev/null
    wait "$QOR_XVFB_PID" 2>/dev/null
    QOR_XVFB_PID=""
  fi
  return 0
}
