#!/usr/bin/env bash
# Configures and builds one of the common builds (CMakePresets.json):
#   scripts/build.sh [release|debug|sanitize|fuzz]   (default: release)
# The build goes to build/<kind>.
set -euo pipefail
kind=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
case "$kind" in
  release|debug|sanitize|fuzz) ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize, fuzz)" >&2; exit 2 ;;
esac
cd "$root"
cmake --preset "$kind" >/dev/null
cmake --build --preset "$kind" -j "$(nproc)"
