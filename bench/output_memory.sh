#!/usr/bin/env bash
# Peak resident memory of headless output: the Trade Blotter of the busiest
# agent over the last year of a 20,000-client demo agency, as PDF and HTML,
# streamed (as merivane-report writes) and whole (every page kept first, the
# HTML held as one document: the former way). Also checks that both ways
# give the same output (pdftotext, bytes).
#
#   bench/output_memory.sh [BUILD_DIR] [DEMO_DIR]
#
# BUILD_DIR defaults to build/release; DEMO_DIR to /tmp/merivane-demo-20000,
# made with 20,000 clients (seed 1) when missing. The cache is warmed first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
demo=${2:-/tmp/merivane-demo-20000}
bench="$build/bench/bench_output_memory"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -f "$demo/startup.ini" ]; then
  "$build/tools/merivane-dbtool" make-demo "$demo" --clients 20000 --seed 1 >/dev/null
fi

run() { # mode, format
  /usr/bin/time -v "$bench" "$demo" "$1" "$2" "$out/$1.$2" 2>"$out/time.txt"
  local rss cpu wall pages
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$out/time.txt")
  cpu=$(awk -F: '/User time|System time/ {s += $2} END {printf "%.1f", s}' "$out/time.txt")
  wall=$(awk '/Elapsed \(wall clock\)/ {print $NF}' "$out/time.txt")
  pages=$(awk '/ pages$/ {print $1}' "$out/time.txt")
  printf '%-4s %-6s peak RSS %5d MB  CPU %6s s  wall %8s  file %4d MB%s\n' "$2" "$1" \
    $((rss / 1024)) "$cpu" "$wall" $(($(stat -c %s "$out/$1.$2") / 1048576)) \
    "${pages:+  $pages pages}"
}

"$bench" "$demo" stream html "$out/warm.html" 2>/dev/null # mirrors the tables
head -n1 "$out/time.txt" 2>/dev/null || true
for format in pdf html; do
  for mode in stream whole; do
    run "$mode" "$format"
  done
done
if cmp -s "$out/stream.html" "$out/whole.html"; then echo "html: identical"; else echo "html: DIFFERENT"; fi
pdftotext -layout "$out/stream.pdf" "$out/stream.txt"
pdftotext -layout "$out/whole.pdf" "$out/whole.txt"
if cmp -s "$out/stream.txt" "$out/whole.txt"; then echo "pdf text: identical"; else echo "pdf text: DIFFERENT"; fi
