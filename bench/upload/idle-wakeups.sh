#!/usr/bin/env bash
# Idle wake-ups of the running program: starts the virtual mouse (plugged)
# and gmouse under a private Xvfb, lets the window come up and the start-up
# upload finish, then counts each thread's context switches over an idle
# period (default 60 s). A thread that blocks on its descriptors shows 0.
#
#   bench/upload/idle-wakeups.sh [BIN_DIR] [SECONDS]
set -euo pipefail
BIN=${1:-build/bench/bin}
SECONDS_IDLE=${2:-60}
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

"$BIN/gmouse" >/dev/null 2>&1 &
APP=$!
PIDS+=($APP)
sleep 5 # window shown, start-up upload done

snapshot() {
    for t in /proc/"$APP"/task/*; do
        name=$(tr ' ' '_' <"$t/comm")
        vol=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")
        inv=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")
        echo "$(basename "$t") $name $vol $inv"
    done | sort
}
snapshot >"$WORK/before"
sleep "$SECONDS_IDLE"
snapshot >"$WORK/after"

echo "context switches per thread over ${SECONDS_IDLE} s of idleness (voluntary + involuntary):"
join "$WORK/before" "$WORK/after" | awk '{
    d = ($6 - $3) + ($7 - $4); total += d
    printf "  %-8s %-16s %6d\n", $1, $2, d }
    END { printf "  total %d\n", total }'
