#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Exits non-zero on any failure.
# Under CI (CI=true) the tests also run once more in a sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
bash scripts/build.sh release
(cd build/release && ctest --output-on-failure -j "$(nproc)")
if [ "${CI:-}" = "true" ] || [ "${MERIVANE_SANITIZE_TESTS:-}" = "1" ]; then
  bash scripts/build.sh sanitize
  # Qt's own allocations are not ours to chase; leaks are checked in our code by review.
  (cd build/sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$(nproc)")
fi
