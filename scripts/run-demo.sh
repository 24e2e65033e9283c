#!/usr/bin/env bash
# Installs what is needed, builds, makes the demo client database and starts Merivane on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh release
bin="$root/build/release"
demo="$root/demo"
if [ ! -f "$demo/startup.ini" ]; then
  "$bin/tools/merivane-dbtool" make-demo "$demo" --clients 200 --seed 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: listing the demo database instead of opening the window." >&2
  exec "$bin/tools/merivane-dbtool" list "$demo/data"
fi
exec "$bin/merivane" --program-dir "$demo"
