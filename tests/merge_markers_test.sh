#!/usr/bin/env bash
# The merge-marker check fails on a tracked file that holds a conflict, passes on a clean tree, and
# leaves untracked files and binary files alone.
set -euo pipefail
check=$(realpath "$1")
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q .
git config user.email t@example.invalid
git config user.name test
printf 'Title\n=======\n\ntext\n' > README.md
printf '\x00<<<<<<< HEAD\n' > picture.bin
git add README.md picture.bin
git commit -q -m clean
printf '<<<<<<< HEAD\n' > untracked.txt
bash "$check" "$repo" >/dev/null || { echo "a clean tree was reported"; exit 1; }
printf 'a\n<<<<<<< HEAD\nb\n=======\nc\n>>>>>>> main\n' > table.md
git add table.md
if bash "$check" "$repo" >out.txt; then echo "a conflict was not found"; exit 1; fi
grep -q 'table.md:2' out.txt || { echo "the report does not name the line"; cat out.txt; exit 1; }
