#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs them.
#
#   scripts/fuzz.sh [-t SECONDS] [TARGET...]
#
# TARGET: profile_file ini_file skin_file language_file notification
# macro_word ctl_request macro_file (default: all, one after another). Each run starts from the seeds
# in fuzz/corpus/<target> plus what earlier runs kept in build/fuzz/corpus/;
# fuzz/dict/<target>.dict, when present, gives the fuzzer the format's tokens;
# a crash leaves its input in build/fuzz/artifacts/<target>/ and makes the
# script fail. Inputs worth keeping as regression cases go to
# fuzz/regressions/<target>/, which the normal test run replays.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET=60
while getopts "t:" opt; do
  case $opt in
    t) SECONDS_PER_TARGET=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

ALL=(profile_file ini_file skin_file language_file notification macro_word ctl_request
  macro_file)
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=("${ALL[@]}")
fi
for t in "${TARGETS[@]}"; do
  if [ ! -d "fuzz/corpus/$t" ]; then
    echo "unknown fuzz target: $t (known: ${ALL[*]})" >&2
    exit 2
  fi
done

./scripts/install-deps.sh

BUILD=build/fuzz
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGMOUSE_FUZZ=ON -DGMOUSE_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
# Leaks inside system libraries (D-Bus, fontconfig) are not ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  dict=()
  if [ -f "fuzz/dict/$t.dict" ]; then
    dict=(-dict="fuzz/dict/$t.dict")
  fi
  echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" \
      >"$BUILD/fuzz_$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$BUILD/fuzz_$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$BUILD/fuzz_$t.log" || true
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $BUILD/artifacts/)" >&2
  exit 1
fi
