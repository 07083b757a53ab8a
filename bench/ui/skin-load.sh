#!/usr/bin/env bash
# How heavily the skins weigh on a start of the real program (run by hand):
#   bench/ui/skin-load.sh BIN_DIR [runs] [--trim]
# BIN_DIR is a program folder (build/run/bin). Starts the program under a
# private Xvfb with the virtual mouse plugged, and prints
#  - the size of the skin folder,
#  - the skin files the program opens in its first 2 s and the bytes it
#    reads from them (from an strace of openat/read on a separate start),
#  - all bytes it read through read() in its first 2 s (/proc/PID/io rchar),
#  - its resident memory 2 s after exec (VmRSS), median of the runs.
# With --trim, each run then calls malloc_trim(0) in the program through gdb
# and prints the resident memory after it: what returning freed memory to the
# system would give at that moment.
set -euo pipefail
BIN=$(cd "$1" && pwd)
RUNS=${2:-7}
TRIM=${3:-}
# shellcheck source=../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

shown() { xdotool search --onlyvisible --name "Gaming mouse options" >/dev/null 2>&1; }
wait_shown() { for _ in $(seq 200); do shown && return 0; sleep 0.05; done; return 1; }
wait_gone() { for _ in $(seq 100); do shown || return 0; sleep 0.05; done; }

echo "skin folder: $(du -sb "$BIN/skins" | cut -f1) bytes ($(du -sh "$BIN/skins" | cut -f1))"

# First start creates the database (not measured).
"$BIN/gmouse" >/dev/null 2>&1 &
app=$!
wait_shown || echo "window did not appear on the first start"
kill "$app"; wait "$app" 2>/dev/null || true; wait_gone

# Skin bytes read before the window shows: files under skins/ that were
# opened, and the bytes read() returned on their descriptors.
strace -f -qq -e trace=openat,read,close -e signal=none -o "$WORK/trace" "$BIN/gmouse" >/dev/null 2>&1 &
tracer=$!
wait_shown || echo "window did not appear under strace"
sleep 2
kill "$(pgrep -P "$tracer" | head -n 1)" 2>/dev/null || true
wait "$tracer" 2>/dev/null || true; wait_gone
python3 - "$BIN/skins/" "$WORK/trace" <<'PY'
import re, sys
skins, trace = sys.argv[1], sys.argv[2]
open_fds, files, nbytes, names = set(), 0, 0, []
for line in open(trace, errors="replace"):
    pid = 0  # threads share the descriptor table
    m = re.search(r"openat\([^\"]*\"([^\"]*)\".*= (-?\d+)", line)
    if m and m.group(1).startswith(skins) and int(m.group(2)) >= 0:
        open_fds.add((pid, m.group(2)))
        files += 1
        names.append(m.group(1)[len(skins):])
        continue
    m = re.search(r" read\((\d+),.*= (-?\d+)", line)
    if m and (pid, m.group(1)) in open_fds and int(m.group(2)) > 0:
        nbytes += int(m.group(2))
        continue
    m = re.search(r" close\((\d+)\)", line)
    if m:
        open_fds.discard((pid, m.group(1)))
print(f"skin files opened: {files}, skin bytes read: {nbytes}")
print("  " + " ".join(names))
PY

rss=()
trimmed=()
rchar=()
for i in $(seq "$RUNS"); do
  "$BIN/gmouse" >/dev/null 2>&1 &
  app=$!
  sleep 2
  rss+=("$(awk '/^VmRSS:/ { print $2 }' "/proc/$app/status")")
  rchar+=("$(awk '/^rchar:/ { print $2 }' "/proc/$app/io")")
  if [ "$TRIM" = --trim ]; then
    gdb -q -batch -p "$app" -ex 'call (int) malloc_trim(0)' >/dev/null 2>&1 || true
    trimmed+=("$(awk '/^VmRSS:/ { print $2 }' "/proc/$app/status")")
  fi
  shown || echo "run $i: window not shown after 2 s"
  kill "$app"; wait "$app" 2>/dev/null || true; wait_gone
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "resident memory 2 s after exec: median $(median "${rss[@]}") kB (runs: ${rss[*]})"
[ ${#trimmed[@]} -gt 0 ] &&
  echo "resident memory after malloc_trim(0): median $(median "${trimmed[@]}") kB (runs: ${trimmed[*]})"
echo "bytes read by read() in the first 2 s: median $(median "${rchar[@]}")"
