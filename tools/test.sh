#!/usr/bin/env bash
# Builds everything and runs every test: unit, host-level (against the built bundle), benchmark
# smoke runs, and the motion feed's two-thread test under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/ensure-packages.sh
jobs="$(nproc)"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs"

sanitize="-fsanitize=thread"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize"
cmake --build build/tsan --target motion_race_tests -j"$jobs"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" ctest --test-dir build/tsan --output-on-failure -R MotionRace

xvfb-run -a ctest --test-dir build/release --output-on-failure -j"$jobs"
