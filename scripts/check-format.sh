#!/usr/bin/env bash
# Fails when clang-format would change any C++ file of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | grep -v '/paradox-' | xargs clang-format --dry-run -Werror
echo "format: every C++ file is formatted"
