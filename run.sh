#!/usr/bin/env bash
# Installs what is needed, builds gmouse and runs it.
#  - Without a real mouse plugged in, the virtual mouse gmouse-sim plays it.
#  - Without a display, the program runs under Xvfb: a screenshot of what it
#    shows is saved, its path printed, and the script ends.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD=build/run
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGMOUSE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
BIN="$PWD/$BUILD/bin"

if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d -t gmouse-run-XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# A real mouse shows up as a hidraw device with vendor 1017, product 9011.
real_mouse=no
for ue in /sys/class/hidraw/*/device/uevent; do
  [ -e "$ue" ] || continue
  if grep -qi 'HID_ID=0003:00001017:00009011' "$ue"; then real_mouse=yes; fi
done

if [ "$real_mouse" = no ]; then
  export GMOUSE_SIM_SOCKET="$XDG_RUNTIME_DIR/gmouse-sim.sock"
  "$BIN/gmouse-sim" serve --socket "$GMOUSE_SIM_SOCKET" --plugged >"$XDG_RUNTIME_DIR/gmouse-sim.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$GMOUSE_SIM_SOCKET" ] && break; sleep 0.1; done
  echo "No mouse found: the virtual mouse gmouse-sim is plugged in instead ($GMOUSE_SIM_SOCKET)."
fi

export QT_LOGGING_RULES="${QT_LOGGING_RULES:-gmouse.*.info=true}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb picks a free display itself and writes its number once it accepts
  # connections; -noreset keeps it from resetting whenever its last client
  # (xdotool, import) disconnects.
  display_file="$XDG_RUNTIME_DIR/gmouse-xvfb.display"
  rm -f "$display_file"
  Xvfb -noreset -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q . "$display_file" 2>/dev/null && break; sleep 0.1; done
  n=$(tr -dc '0-9' <"$display_file")
  if [ -z "$n" ]; then echo "Xvfb did not start" >&2; exit 1; fi
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM
  # The pointer starts in the middle of the screen, over the window; put it
  # in a corner so that the screenshot shows no hovered control.
  xdotool mousemove 0 0 >/dev/null 2>&1 || true

  "$BIN/gmouse" &
  app=$!
  pids+=($app)
  shown=no
  for _ in $(seq 100); do
    if xdotool search --onlyvisible --name "Gaming mouse options" >/dev/null 2>&1; then shown=yes; break; fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  shot="$PWD/gmouse-screenshot.png"
  win=$(xdotool search --onlyvisible --name "Gaming mouse options" 2>/dev/null | head -n 1 || true)
  import -display "$DISPLAY" -window "${win:-root}" "$shot"
  if [ "$shown" = yes ]; then
    echo "gmouse is running under Xvfb; screenshot of its window: $shot"
  else
    echo "gmouse shows no window yet (no mouse connected); screenshot of the screen: $shot"
  fi
  # The program ends as its close button would, before its X server goes.
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  exit 0
fi

"$BIN/gmouse" "$@"
