#!/usr/bin/env bash
# Tries the README's two commands as a new user would: builds a minimal Debian 12
# root with debootstrap, puts a clean clone of HEAD into it and runs
#   bash scripts/run-demo.sh    (no display: it lists the demo data)
#   bash scripts/run-tests.sh
# inside it with chroot. Prints the outcome of each; exits non-zero if either fails.
# Needs root and the Debian mirror; downloads a few hundred MB. Not part of CI.
#
#   scripts/check-fresh-machine.sh [--keep]      (--keep leaves the root for a look)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
keep=0
[ "${1:-}" = "--keep" ] && keep=1
if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh-machine: run as root (debootstrap and chroot need it)" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends debootstrap >/dev/null || {
    echo "check-fresh-machine: cannot install debootstrap" >&2; exit 2; }
fi
# The mirror this machine's apt uses (deb822 or one-line sources).
mirror=$(grep -rhoE '^URIs: *http[^ ]*/debian$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | awk '{print $2}')
[ -n "$mirror" ] || mirror=$(grep -hoE '^deb +http[^ ]*/debian ' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{print $2}')
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

root=$(mktemp -d /var/tmp/merivane-fresh.XXXXXX)
# mktemp makes it 0700: inside the chroot it is "/", and services that drop
# to their own user (cupsd runs its filters as lp) must be able to walk it.
chmod 755 "$root"
cleanup() {
  for m in "$root/dev/shm" "$root/dev/pts" "$root/proc"; do
    mountpoint -q "$m" && umount -l "$m"
  done
  if [ "$keep" = 1 ]; then echo "root kept at $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

start=$(date +%s)
echo "== debootstrap bookworm from $mirror into $root"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1; then
  echo "debootstrap failed; see $root.debootstrap.log" >&2
  exit 2
fi
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/apt/apt.conf.d/99artifact-registry "$root/etc/apt/apt.conf.d/" 2>/dev/null || true
mount -t proc proc "$root/proc"
mkdir -p "$root/dev/shm" "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount -t devpts devpts "$root/dev/pts" 2>/dev/null || true

echo "== clean clone of $(git -C "$repo" rev-parse --short HEAD)"
git clone -q --no-local "$repo" "$root/merivane"
rm -rf "$root/merivane/.git/hooks"

run() { # name, command
  local name=$1 cmd=$2 t0=$(date +%s) rc
  echo "== $name: $cmd"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    /bin/bash -c "cd /merivane && $cmd" >"$root/$name.log" 2>&1
  rc=$?
  tail -n 25 "$root/$name.log"
  echo "== $name: exit $rc after $(( $(date +%s) - t0 )) s"
  return $rc
}

run demo "bash scripts/run-demo.sh"; demo_rc=$?
run tests "bash scripts/run-tests.sh"; tests_rc=$?
skipped=$(grep -cE '\[  SKIPPED \]|Not Run|\*\*\*Skipped' "$root/tests.log" || true)

echo
echo "fresh-machine check, $(( $(date +%s) - start )) s in all:"
echo "  run-demo.sh:  $([ $demo_rc = 0 ] && echo passed || echo "FAILED ($demo_rc)")"
echo "  run-tests.sh: $([ $tests_rc = 0 ] && echo passed || echo "FAILED ($tests_rc)"), skipped tests: $skipped"
grep -E 'tests passed|tests failed' "$root/tests.log" | tail -1 | sed 's/^/  /'
[ $demo_rc = 0 ] && [ $tests_rc = 0 ] && [ "$skipped" = 0 ]
