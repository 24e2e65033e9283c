#!/usr/bin/env bash
# Configures and builds one of the common builds:
#   scripts/build.sh [release|debug|sanitize|fuzz]   (default: release)
# The build goes to build/<kind>.
set -euo pipefail
kind=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/$kind"
args=(-G Ninja -DMERIVANE_WERROR=ON)
case "$kind" in
  release)  args+=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)    args+=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) args+=(-DCMAKE_BUILD_TYPE=Debug -DMERIVANE_SANITIZE=ON -DMERIVANE_BENCH=OFF) ;;
  fuzz)     export CC=clang CXX=clang++
            args+=(-DCMAKE_BUILD_TYPE=Debug -DMERIVANE_FUZZ=ON -DMERIVANE_TESTS=OFF -DMERIVANE_BENCH=OFF) ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize, fuzz)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
