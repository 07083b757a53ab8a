# Sourced by the benchmark scripts, with BIN set to a program folder: a
# private folder ($WORK, removed on exit), a private Xvfb (-noreset; it picks a
# free display and reports it once it accepts connections) and the virtual
# mouse, plugged. Every process started here or added to PIDS ends on exit.
WORK=$(mktemp -d -t gmouse-bench-XXXXXX)
chmod 700 "$WORK"
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$WORK GMOUSE_DATA_DIR=$WORK/user GMOUSE_SIM_SOCKET=$WORK/sim.sock
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
exec 3< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1280x800x24 2>/dev/null)
PIDS+=($!)
read -r -u 3 DISPLAY_NUMBER
export DISPLAY=:$DISPLAY_NUMBER

"$BIN/gmouse-sim" serve --socket "$GMOUSE_SIM_SOCKET" --plugged >"$WORK/sim.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -S "$GMOUSE_SIM_SOCKET" ] && break; sleep 0.05; done
