#!/usr/bin/env bash
# Sets up the machine, builds Menuvia twice (optimised, and with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs the whole test suite on both, then the fuzzers briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# A merge left half done fails at once, before anything is built.
bash scripts/check-merge-markers.sh

bash scripts/setup.sh test

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
export CCACHE_BASEDIR="$PWD"
# Let a clone in another folder reuse the cache (debug info keeps the first folder's paths).
export CCACHE_NOHASHDIR=1
jobs=$(nproc)

echo "== optimised build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMENUVIA_WERROR=ON -DMENUVIA_TESTS=ON \
  -DMENUVIA_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
# The self-contained designer, which the bare-root tests start.
cmake --build build --target designer-tarball >/dev/null
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo "== Debian package"
cmake --build build --target package >/dev/null
bash tests/package_test.sh build

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMENUVIA_WERROR=ON -DMENUVIA_SANITIZE=ON -DMENUVIA_TESTS=ON \
  -DMENUVIA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# Chromium inside Qt WebEngine frees with a size of its own allocator's choosing, which the
# sanitizer reports as a new/delete mismatch; every other memory error stays fatal.
sanitized() {
  ASAN_OPTIONS="${ASAN_OPTIONS_HERE:-detect_leaks=1}:abort_on_error=1:new_delete_type_mismatch=0" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" "$@"
}
log=build-asan/ctest-output.log
if ! sanitized ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 2>&1 | tee "$log"; then
  # This compiler's leak checker misreads the size of a dynamic thread-local block that the
  # sanitizer's own allocator handed out (for a library Qt loads), and its tracer then faults at
  # exit ("Tracer caught signal 11"), after every test of the process has passed. When that fault is
  # the only thing that went wrong (no memory error, no leak reported, as many faults as failures),
  # those tests run once more without the leak check; their memory errors are still checked.
  failures=$(sed -nE 's/.* ([0-9]+) tests? failed out of .*/\1/p' "$log" | tail -1)
  failures=${failures:-0}
  faults=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
  if [ "$failures" -gt 0 ] && [ "$failures" = "$faults" ] &&
    ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]' "$log"; then
    echo "== $faults test(s) hit the leak checker's own fault; running them again without it"
    ASAN_OPTIONS_HERE=detect_leaks=0 sanitized \
      ctest --test-dir build-asan --output-on-failure --rerun-failed -j "$jobs" --timeout 900
  else
    exit 1
  fi
fi

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzers"
  bash scripts/fuzz.sh
fi
