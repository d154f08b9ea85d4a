#!/usr/bin/env bash
# Checks the include fence; builds everything with g++ and warnings as errors and runs every test;
# then the same tests under AddressSanitizer + UndefinedBehaviorSanitizer, built and run again with
# clang (the web toolchain's compiler), and the content fuzzer for a bounded time.
#   LONGHAND_SKIP_SANITIZE=1  skip the sanitizer build
#   LONGHAND_SKIP_CLANG=1     skip the clang build
#   LONGHAND_SOAK=1           also soak: autoplay attempts in one process under the sanitizers
#   LONGHAND_SOAK_ATTEMPTS=N  attempts of the soak (default 100)
#   LONGHAND_KILLS=N          kills of the save kill test (default 200)
#   LONGHAND_FUZZ_SECONDS=N   fuzz time (default 30 for content, 5 for each file reader; 0 skips)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/install-deps.sh"
jobs="$(nproc)"
# Tests that draw use SDL's offscreen driver and software GL; sound goes to the dummy driver.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Seconds per phase, so that the cost of each is seen where CI runs.
phase_start=$SECONDS
phase_name=""
phase() {
  [ -n "$phase_name" ] && echo "   ($phase_name: $((SECONDS - phase_start)) s)"
  phase_name="$1"
  phase_start=$SECONDS
  [ -n "$1" ] && echo "== $1"
  return 0
}

phase "include fence"
"$here/tools/check-includes.sh"

phase "build (warnings as errors)"
# Optimised without debug information: the sanitizer build below is the one for stack traces,
# and skipping -g here saves much of the compile time on small machines.
"$here/tools/build.sh" "$here/build-ci" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DLONGHAND_WERROR=ON
phase "tests"
ctest --test-dir "$here/build-ci" --output-on-failure -j "$jobs" --timeout 300
phase "content check"
"$here/build-ci/app/longhand" --check-content --content "$here/content"

if [ "${LONGHAND_SKIP_SANITIZE:-0}" != 1 ]; then
  phase "build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  "$here/tools/build.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DLONGHAND_WERROR=ON -DLONGHAND_SANITIZE=ON \
    -DLONGHAND_BENCH=OFF
  phase "tests under sanitizers"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" --timeout 600
  if [ "${LONGHAND_SOAK:-0}" = 1 ]; then
    phase "soak: ${LONGHAND_SOAK_ATTEMPTS:-100} autoplay attempts in one process under sanitizers"
    LONGHAND_SOAK_ATTEMPTS="${LONGHAND_SOAK_ATTEMPTS:-100}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$here/build-asan/tests/test_app" --gtest_filter='SoakTest.*' --gtest_brief=1
  fi
fi

if [ "${LONGHAND_SKIP_CLANG:-0}" != 1 ]; then
  # The sanitizer pass above already ran the tests under checks, and the benchmarks were built
  # once: this pass is for clang's diagnostics and code generation, unoptimised to build quickly.
  phase "build with clang (warnings as errors)"
  "$here/tools/build.sh" "$here/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DCMAKE_BUILD_TYPE=None -DLONGHAND_WERROR=ON -DLONGHAND_BENCH=OFF
  phase "tests (clang)"
  ctest --test-dir "$here/build-clang" --output-on-failure -j "$jobs" --timeout 300
fi

fuzz_seconds="${LONGHAND_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" != 0 ]; then
  phase "content fuzzer (${fuzz_seconds} s)"
  cmake -S "$here/tools/fuzz" -B "$here/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$here/build-fuzz" -j "$jobs"
  corpus="$(mktemp -d)"
  cp "$here"/tools/fuzz/corpus/* "$corpus"/
  # The driver reaches scenes, template copies (cycles included), references and the lifecycle
  # hooks. A crash fails the run and shows the fuzzer's report; a clean run shows its last lines.
  fuzz_log="$(mktemp)"
  if ! (cd "$corpus" && ASAN_OPTIONS=detect_leaks=0 "$here/build-fuzz/content_fuzz" -max_total_time="$fuzz_seconds" \
          -print_final_stats=0 "$corpus" >"$fuzz_log" 2>&1); then
    tail -n 60 "$fuzz_log"
    echo "== content fuzzer found a fault (the input is saved as crash-* in $corpus)"
    exit 1
  fi
  tail -n 2 "$fuzz_log"
  rm -rf "$corpus" "$fuzz_log"

  # The store's file parser and the input-script reader: small inputs, so a few seconds reach far.
  reader_seconds="${LONGHAND_FUZZ_SECONDS:-5}"
  for pair in store_fuzz:store-corpus input_script_fuzz:input-corpus; do
    driver="${pair%%:*}"
    phase "$driver (${reader_seconds} s)"
    corpus="$(mktemp -d)"
    cp "$here/tools/fuzz/${pair##*:}"/* "$corpus"/
    fuzz_log="$(mktemp)"
    if ! (cd "$corpus" && ASAN_OPTIONS=detect_leaks=1 "$here/build-fuzz/$driver" -max_total_time="$reader_seconds" \
            -print_final_stats=0 "$corpus" >"$fuzz_log" 2>&1); then
      tail -n 60 "$fuzz_log"
      echo "== $driver found a fault (the input is saved as crash-* in $corpus)"
      exit 1
    fi
    tail -n 1 "$fuzz_log"
    rm -rf "$corpus" "$fuzz_log"
  done
fi
if [ "${LONGHAND_WEB:-0}" = 1 ]; then
  phase "web build, tests under node and the browser test"
  LONGHAND_WEB_SHOTS="$(mktemp -d)" bash "$here/tools/web/test.sh"
fi
phase ""
echo "== all tests passed"
