#!/usr/bin/env bash
# Focus change to profile on the mouse: two profiles, the second for the
# window class "GmBenchGame", "Switch profiles automatically" on. The
# focus_windows helper (built with the tests) opens a window of that class
# and one of another class and plays the window manager; xdotool activates
# them in turn RUNS times. For each activation the time from just before
# xdotool runs to the virtual mouse's activate-profile report (one monotonic
# clock) is taken; then the program's context switches over an idle period
# with the switch on.
#
#   bench/app/focus-switch.sh [BIN_DIR] [HELPER] [RUNS] [IDLE_SECONDS]
set -euo pipefail
BIN=${1:-build/bench/bin}
HELPER=${2:-build/test/tests/bin/focus_windows}
RUNS=${3:-20}
IDLE=${4:-30}
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

# The database as the program builds it, a second profile for the game.
"$BIN/gmouse-ctl" list >/dev/null
sqlite3 "$GMOUSE_DATA_DIR/vorak.db" "
insert into iprofile(profilename,userid,email,dID,devName,Buttons,ProfileMatch,datatime)
  values('Game',0,'',0,'3306',9,'gmbenchgame',datetime('now'));
insert into iprofs_button(pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,
  icount,bdelay,idelay,datatime) select 2,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,
  bystring,imode,icount,bdelay,idelay,datetime('now') from iprofs_button_default;
insert into iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,
  iCr3,iCr4,iCr5,iCr6,iCr7,datatime) select 2,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,
  iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datetime('now') from iprofs_dpi_default;"
printf '[Setting]\nAutoSwitch=1\n' >"$GMOUSE_DATA_DIR/config.ini"

"$BIN/gmouse" >/dev/null 2>&1 &
APP=$!
PIDS+=($APP)
"$HELPER" GmBenchGame GmBenchOther >"$WORK/windows" &
PIDS+=($!)
sleep 4 # window shown, start-up upload done, helper windows mapped
GAME=$(awk '$1 == "GmBenchGame" {print $2}' "$WORK/windows")
OTHER=$(awk '$1 == "GmBenchOther" {print $2}' "$WORK/windows")

python3 - "$BIN" "$RUNS" "$GAME" "$OTHER" <<'PY'
import json, statistics, subprocess, sys, time
binary, runs, game, other = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
sock = __import__("os").environ["GMOUSE_SIM_SOCKET"]
def dump():
    out = subprocess.run([f"{binary}/gmouse-sim", "--socket", sock, "dump"],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)
def activations(d):
    return [e for e in d["log"] if len(e["hex"]) == 16 and e["hex"].startswith("02")]
spans = []
for i in range(runs):
    for window, profile in ((game, 2), (other, 1)):
        before = len(activations(dump()))
        t0 = time.monotonic_ns() // 1000
        subprocess.run(["xdotool", "windowactivate", window], check=True)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            acts = activations(dump())
            if len(acts) > before:
                spans.append((acts[-1]["us"] - t0) / 1000)
                break
            time.sleep(0.01)
        else:
            print(f"run {i}: profile {profile} never reached the mouse")
if spans:
    print(f"focus change to activate-profile report: median {statistics.median(spans):.1f} ms, "
          f"worst {max(spans):.1f} ms ({len(spans)} switches; includes starting xdotool and "
          f"the upload's 110 ms of fixed pauses before the activation)")
PY

snapshot() {
    for t in /proc/"$APP"/task/*; do
        name=$(tr ' ' '_' <"$t/comm")
        vol=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")
        inv=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")
        echo "$(basename "$t") $name $vol $inv"
    done | sort
}
snapshot >"$WORK/before"
sleep "$IDLE"
snapshot >"$WORK/after"
echo "context switches per thread over ${IDLE} s without a focus change (switch on):"
join "$WORK/before" "$WORK/after" | awk '{
    d = ($6 - $3) + ($7 - $4); total += d
    printf "  %-8s %-16s %6d\n", $1, $2, d }
    END { printf "  total %d\n", total }'
