#!/usr/bin/env bash
# How fast the function page shows a DPI level changed on the mouse, and what
# its poll timer costs at idle. Starts the virtual mouse (plugged) and gmouse
# under a private Xvfb and shows the function page. Then, RUNS times, the
# virtual mouse reports a new level (`gmouse-sim dpi N`) at a random moment
# of the page's 500 ms poll; the time runs from just before that command to
# the page's log line saying it shows the level (both on the monotonic clock).
# Afterwards the program's CPU time is read over SECONDS of idleness with the
# function page shown (its timer running) and with the lighting page shown
# (no timer), so the difference is the timer's own cost.
#
#   bench/perf/dpi-follow.sh [BIN_DIR] [RUNS] [SECONDS]
set -euo pipefail
BIN=${1:-build/bench/bin}
RUNS=${2:-20}
SECONDS_IDLE=${3:-60}
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

QT_LOGGING_RULES="gmouse.perf.debug=true" QT_MESSAGE_PATTERN="%{time boot} %{message}" \
    "$BIN/gmouse" 2>"$WORK/app.log" &
APP=$!
PIDS+=($APP)
sleep 5 # window shown, start-up upload done

# The page tabs of the profile page (the page sits at 21,86 in the window).
tab() {
    local win x y
    win=$(xdotool search --onlyvisible --name "Gaming mouse options" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    x=$((X + 21 + $1))
    y=$((Y + 86 + 76))
    xdotool mousemove "$x" "$y" click 1
    xdotool mousemove 0 0
}
tab 196 # function page
sleep 1

python3 - "$BIN/gmouse-sim" "$GMOUSE_SIM_SOCKET" "$WORK/app.log" "$RUNS" <<'PY'
import random, re, statistics, subprocess, sys, time
sim, socket, log, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
pattern = re.compile(r"^\s*(\d+)\.(\d+) function page shows the stored DPI level (\d+)")
def shown():
    out = []
    with open(log, errors="replace") as f:
        for line in f:
            m = pattern.match(line)
            if m:
                out.append((int(m.group(1)) + int(m.group(2)) / 1000.0, int(m.group(3))))
    return out
delays, level = [], 1  # the factory level is 1: the first report changes it
for i in range(runs):
    level = (level + 1) % 5
    time.sleep(random.uniform(0.6, 1.1))  # a random moment of the poll period
    before = len(shown())
    t0 = time.monotonic()
    subprocess.run([sim, "--socket", socket, "dpi", str(level)], check=True,
                   stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        lines = shown()
        if len(lines) > before and lines[-1][1] == level:
            delays.append((lines[-1][0] - t0) * 1000)
            break
        time.sleep(0.01)
    else:
        print(f"run {i + 1}: level {level} not shown within 3 s")
if delays:
    print(f"mouse level -> shown by the function page: median {statistics.median(delays):.0f} ms, "
          f"worst {max(delays):.0f} ms, best {min(delays):.0f} ms ({len(delays)} runs)")
PY

cpu_ticks() { awk '{print $14 + $15}' /proc/"$APP"/stat; }
idle_cpu() {
    sleep 2
    local a b
    a=$(cpu_ticks)
    sleep "$SECONDS_IDLE"
    b=$(cpu_ticks)
    python3 -c "import os,sys; t=(int(sys.argv[2])-int(sys.argv[1]))/os.sysconf('SC_CLK_TCK'); \
print(f'{sys.argv[3]}: {t*1000:.0f} ms CPU in {sys.argv[4]} s = {100*t/float(sys.argv[4]):.3f}%')" \
        "$a" "$b" "$1" "$SECONDS_IDLE"
}
idle_cpu "idle, function page shown (poll timer running)"
tab 320 # lighting page: no timer
idle_cpu "idle, lighting page shown (no poll timer)       "
