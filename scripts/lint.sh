#!/usr/bin/env bash
# Checks the C++ files changed since BASE (default: origin/main if there is one, else
# HEAD~1), and those not committed yet: clang-format must leave them as they are, and
# clang-tidy (.clang-tidy at the root) runs on the changed sources with the release
# build's compile commands.
#   scripts/lint.sh [BASE]        scripts/lint.sh --all   (every file)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '/paradox-')
else
  base=${1:-$(git rev-parse -q --verify origin/main >/dev/null && echo origin/main || echo HEAD~1)}
  mapfile -t files < <({ git diff --name-only --diff-filter=AMR "$base" -- '*.cpp' '*.h'
                          git ls-files --others --exclude-standard '*.cpp' '*.h'; } | sort -u)
fi
((${#files[@]})) || { echo "lint: no C++ files changed"; exit 0; }
status=0
clang-format --dry-run -Werror "${files[@]}" || status=1
[ -f build/release/compile_commands.json ] || bash scripts/build.sh release >/dev/null
sources=()
for f in "${files[@]}"; do [[ $f == *.cpp ]] && sources+=("$f"); done
if ((${#sources[@]})); then
  clang-tidy -p build/release --quiet "${sources[@]}" 2>/dev/null || status=1
fi
exit $status
