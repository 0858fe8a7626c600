#!/usr/bin/env bash
# Builds and runs every test, in four stages, each timed (wall, user and system seconds):
#  1. release:   everything; the unit, host-level and benchmark smoke tests under xvfb-run;
#  2. tsan:      the two-thread tests (motion feed, stress) under ThreadSanitizer;
#  3. asan:      the unit and host-level tests under AddressSanitizer and UndefinedBehaviorSanitizer
#                (Clang, halting on the first report), with the libFuzzer targets of saved states;
#  4. fuzz:      those targets, sharing a fixed minute, over their seed corpora; any finding fails.
# ORVIX_JOBS sets the parallel build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/ensure-packages.sh
jobs="${ORVIX_JOBS:-$(nproc)}"
fuzz_seconds="${ORVIX_FUZZ_SECONDS:-60}"

TIMEFORMAT='   %R s wall, %U s user, %S s system'
stage() { echo "== $1"; shift; time "$@"; }

# The X server of each test stage, on a free display: Xvfb by default resets when its last client
# leaves, and drops a client that connects during the reset, so short test programs that come and
# go would at random lose their connection; -noreset keeps the server as it is.
xvfb_run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

release_build() {
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j"$jobs"
}
release_tests() {
    "${xvfb_run[@]}" ctest --test-dir build/release --output-on-failure -j"$jobs"
}

tsan_build() {
    local flags="-fsanitize=thread"
    cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
    cmake --build build/tsan --target motion_race_tests stress_tests -j"$jobs"
}
tsan_tests() {
    TSAN_OPTIONS="halt_on_error=1 exitcode=66" ctest --test-dir build/tsan --output-on-failure -R "MotionRace|Stress"
}

# Clang for libFuzzer; every object carries the fuzzer's coverage instrumentation, so one build
# serves both the sanitized tests and the fuzzer.
asan_build() {
    local sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
    cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVIX_FUZZER=ON \
        -DCMAKE_C_FLAGS="$sanitizers -fno-omit-frame-pointer -fsanitize=fuzzer-no-link" \
        -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -fsanitize=fuzzer-no-link" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers"
    # Every test program (the targets named *_tests) and the fuzzers; no benchmark, no tool.
    local targets
    targets="$(cmake --build build/asan --target help | sed -n 's/^\.\.\. \([A-Za-z0-9_]*_tests\)$/\1/p')"
    cmake --build build/asan -j"$jobs" --target $targets state_fuzzer entry_state_fuzzer
}
# Every test of the programs built above; the benchmarks are not built here.
asan_tests() {
    ASAN_OPTIONS="halt_on_error=1 detect_leaks=1" \
    LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt" \
    UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
        "${xvfb_run[@]}" ctest --test-dir build/asan --output-on-failure -j"$jobs" -E "_NOT_BUILT|_smoke$" --no-tests=error
}

# Each target gets half the time. New inputs go to a scratch corpus; a finding is written to
# build/asan/fuzz-findings and fails the run. Once mended, a finding goes into the target's seed
# corpus (tests/fuzz/corpus for the processor's reader, tests/fuzz/entry-corpus for the VST3 entry),
# which every build replays.
fuzz_target() {
    local target="$1" seeds="$2"
    mkdir -p "build/asan/fuzz-corpus/$target"
    ASAN_OPTIONS="halt_on_error=1 detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
        "build/asan/tests/fuzz/$target" -max_total_time="$((fuzz_seconds / 2))" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -dict=tests/fuzz/state.dict -print_final_stats=1 -artifact_prefix=build/asan/fuzz-findings/ \
        "build/asan/fuzz-corpus/$target" "$seeds"
}
fuzz() {
    rm -rf build/asan/fuzz-corpus build/asan/fuzz-findings
    mkdir -p build/asan/fuzz-findings
    fuzz_target state_fuzzer tests/fuzz/corpus
    fuzz_target entry_state_fuzzer tests/fuzz/entry-corpus
}

stage "release build" release_build
stage "release tests" release_tests
stage "tsan build" tsan_build
stage "tsan tests" tsan_tests
stage "asan build" asan_build
stage "asan tests" asan_tests
stage "fuzz" fuzz
