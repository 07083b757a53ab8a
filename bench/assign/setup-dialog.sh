#!/usr/bin/env bash
# The function chooser's two waits, through the real windows: from a click on
# a button's caption to the Setup dialog painted, and from its OK to the new
# button map received by the virtual mouse. Starts the virtual mouse
# (plugged) and gmouse under a private Xvfb. Then, RUNS times, it clicks the
# caption of button 7, gives it the other of two mouse functions (scroll up,
# scroll down) from the dialog's item menu and clicks OK.
#
# Click to painted runs from just before the click (xdotool) to the dialog's
# log line of its first paint; OK to map from the dialog's log line of OK to
# the virtual mouse's time stamp of the button map's second output report.
# Both clocks are the machine's monotonic clock. The upload's fixed pauses
# before that report are 90 ms (20 after the rate, 20 after the DPI level,
# 2 x 10 in the configuration block, 20 after it, 10 in the button map).
#
#   bench/assign/setup-dialog.sh [BIN_DIR] [RUNS]
set -euo pipefail
BIN=${1:-build/bench/bin}
RUNS=${2:-20}
PAUSES_MS=90
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

LANGUAGE=en QT_LOGGING_RULES="gmouse.assign.debug=true" \
    QT_MESSAGE_PATTERN="%{time boot} %{message}" \
    "$BIN/gmouse" 2>"$WORK/app.log" &
PIDS+=($!)
sleep 5 # window shown, start-up upload done

python3 - "$BIN/gmouse-sim" "$GMOUSE_SIM_SOCKET" "$WORK/app.log" "$RUNS" "$PAUSES_MS" <<'PY'
import json, re, statistics, subprocess, sys, time
sim, socket, log, runs, pauses = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5])

def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout

def geometry(win):
    g = dict(l.split("=") for l in xdo("getwindowgeometry", "--shell", win).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

def lines(pattern):
    out = []
    with open(log, errors="replace") as f:
        for line in f:
            m = re.match(r"^\s*(\d+\.\d+) " + pattern, line)
            if m:
                out.append(float(m.group(1)))
    return out

def wait(cond, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        v = cond()
        if v:
            return v
        time.sleep(0.005)
    return None

def setup_window():
    for win in xdo("search", "--onlyvisible", "--class", "gmouse").split():
        x, y, w, h = geometry(win)
        if (w, h) == (434, 444):
            return x, y
    return None

def upload_times():
    """(start, button map received) of every upload, in seconds."""
    d = json.loads(subprocess.run([sim, "--socket", socket, "dump"], check=True,
                                  capture_output=True, text=True).stdout)
    out, outputs, start = [], None, None
    for e in d["log"]:
        if e["kind"] == "feature":
            if e["hex"].startswith("0188"):
                start = e["us"] / 1e6
            outputs = 0 if e["hex"].startswith("0d") else None
        elif e["kind"] == "output" and outputs is not None:
            outputs += 1
            if outputs == 2:
                out.append((start, e["us"] / 1e6))
                outputs = None
    return out

def map_times():
    return [m for _, m in upload_times()]

main = xdo("search", "--onlyvisible", "--name", "Gaming mouse options").split()[0]
mx, my, _, _ = geometry(main)
caption = (mx + 21 + 699, my + 86 + 260)  # button 7's caption on the main button page
paints, oks, starts = [], [], []
for i in range(runs):
    xdo("mousemove", 0, 0)
    time.sleep(0.5)
    painted = len(lines("Setup dialog painted"))
    t0 = time.monotonic()
    xdo("mousemove", *caption, "click", 1)
    if not wait(lambda: len(lines("Setup dialog painted")) > painted):
        print(f"run {i + 1}: no Setup dialog"); continue
    paints.append((lines("Setup dialog painted")[-1] - t0) * 1000)
    pos = wait(setup_window)
    if not pos:
        print(f"run {i + 1}: Setup dialog window not found"); continue
    sx, sy = pos
    time.sleep(0.3)
    # The item menu: scroll up (item 6) and scroll down (item 7) in turn.
    xdo("mousemove", sx + 24 + 193, sy + 125 + 94, "click", 1)
    time.sleep(0.3)
    xdo("key", "--delay", "20", *(["Down"] * (7 + i % 2)), "Return")
    time.sleep(0.3)
    maps, ok_lines = len(map_times()), len(lines("Setup dialog OK"))
    xdo("mousemove", sx + 154, sy + 410, "click", 1)
    got = wait(lambda: len(map_times()) > maps and len(lines("Setup dialog OK")) > ok_lines)
    if not got:
        print(f"run {i + 1}: no button map after OK"); continue
    ok = lines("Setup dialog OK")[-1]
    start, received = upload_times()[-1]
    oks.append((received - ok) * 1000)
    starts.append((start - ok) * 1000)
    time.sleep(0.3)

if paints:
    print(f"click to Setup dialog painted: median {statistics.median(paints):.1f} ms, "
          f"worst {max(paints):.1f} ms ({len(paints)} runs)")
if oks:
    m = statistics.median(oks)
    print(f"OK to button map received: median {m:.1f} ms, worst {max(oks):.1f} ms "
          f"({len(oks)} runs); fixed pauses {pauses:.0f} ms: {100 * (m - pauses) / pauses:+.2f}%")
    print(f"  of which OK to the upload's first report: median {statistics.median(starts):.1f} ms")
PY
