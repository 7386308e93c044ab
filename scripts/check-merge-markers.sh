#!/usr/bin/env bash
# Fails when a tracked text file still holds the markers of a merge left half done.
# Usage: check-merge-markers.sh [FOLDER]   (a git checkout; default: this one)
set -euo pipefail
top="${1:-$(dirname "$0")/..}"
cd "$top"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "merge markers: not a git checkout, nothing checked"
  exit 0
fi
# -I skips binary files; a marker is seven of the same sign at the start of a line, then a space or
# the end of the line ("=======" alone is also a setext heading's underline, so it is not looked for).
if hits=$(git grep -n -I -E '^(<<<<<<<|\|\|\|\|\|\|\||>>>>>>>)( |$)' -- . 2>/dev/null); then
  echo "merge markers left in tracked files:"
  printf '%s\n' "$hits" | head -n 20
  exit 1
fi
echo "merge markers: none"
