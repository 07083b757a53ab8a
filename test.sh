#!/usr/bin/env bash
# Installs what is needed, builds gmouse with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DGMOUSE_SANITIZE=ON -DGMOUSE_WERROR=ON -DGMOUSE_TESTS=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# Tests never touch the user's files or sockets: a private runtime folder,
# the offscreen platform, and per-test data folders (set by CTest).
XDG_RUNTIME_DIR=$(mktemp -d -t gmouse-test-XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
export QT_QPA_PLATFORM=offscreen
# Leaks inside system libraries (D-Bus, fontconfig) are not ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"
