#!/usr/bin/env bash
# Plug-in to upload done: starts the virtual mouse and gmouse under a private
# Xvfb, then unplugs and plugs the mouse again RUNS times. Each time it takes,
# from the virtual mouse's own time stamps (one monotonic clock), the time
# from the plug-in to the last report of the upload that follows, and sets it
# against the upload's fixed pauses (110 ms with no macro block).
#
#   bench/upload/plugin-upload.sh [BIN_DIR] [RUNS]
set -euo pipefail
BIN=${1:-build/bench/bin}
RUNS=${2:-20}
PAUSES_MS=110
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

"$BIN/gmouse" >/dev/null 2>&1 &
PIDS+=($!)
sleep 4 # window shown, start-up upload done

sim() { "$BIN/gmouse-sim" --socket "$GMOUSE_SIM_SOCKET" "$@"; }
for i in $(seq "$RUNS"); do
    sim unplug >/dev/null
    sleep 1
    sim plug >/dev/null
    sleep 1.5
    sim dump >"$WORK/dump$i.json"
done

python3 - "$WORK" "$RUNS" "$PAUSES_MS" <<'PY'
import json, statistics, sys
work, runs, pauses = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
spans, starts = [], []
for i in range(1, runs + 1):
    d = json.load(open(f"{work}/dump{i}.json"))
    plug = d["plugChangedUs"]
    after = [e["us"] for e in d["log"] if e["us"] >= plug]
    if not after:
        print(f"run {i}: no report after the plug-in")
        continue
    starts.append((after[0] - plug) / 1000)
    spans.append((after[-1] - plug) / 1000)
if spans:
    m = statistics.median(spans)
    print(f"plug-in to first report: median {statistics.median(starts):.1f} ms")
    print(f"plug-in to last report:  median {m:.1f} ms, worst {max(spans):.1f} ms "
          f"({len(spans)} runs); fixed pauses {pauses:.0f} ms: {100 * (m - pauses) / pauses:+.2f}%")
PY
