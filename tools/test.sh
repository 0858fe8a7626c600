#!/usr/bin/env bash
# Builds everything and runs every test: unit, host-level (against the built bundle) and benchmark smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/ensure-packages.sh
jobs="$(nproc)"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs"
xvfb-run -a ctest --test-dir build/release --output-on-failure -j"$jobs"
