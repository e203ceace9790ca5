#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the tree's own sources (src/, tools/ and
# tests/) in a build's compile database and fails when it reports anything.
#   scripts/tidy.sh [BUILD_DIR [PATH_REGEX]]
# BUILD_DIR defaults to build (configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON
# and built, so that the generated headers and moc files exist); PATH_REGEX
# limits the run to matching source files, counted from the top of the tree,
# e.g. 'src/clinical/'. Generated sources are never checked; findings in
# headers are reported for the tree's own headers only.
# ORVELTA_TIDY_JOBS sets how many files are checked at once (default: the number
# of processors). A file whose preprocessed text, compile command, .clang-tidy
# and clang-tidy version are unchanged since an earlier run keeps that run's
# result (kept in ORVELTA_TIDY_CACHE, default BUILD_DIR/tidy-cache; remove it to
# check everything afresh).
# Findings are printed one a line as file:line:column: text [check], sorted by
# file, then counted by check; the whole log is kept in BUILD_DIR/clang-tidy.log.
# Exit code 0: no finding; 1: findings, or clang-tidy failed on a file; 2: no
# compile database or no matching file.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
filter="${2:-(src|tools|tests)/}"
jobs="${ORVELTA_TIDY_JOBS:-$(nproc)}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json yok: derlemeyi -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ile yapılandırın." >&2
    exit 2
fi

CLANG_TIDY="${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}"
cache="${ORVELTA_TIDY_CACHE:-$build/tidy-cache}"
exec python3 scripts/tidy.py "$build" "$filter" "$jobs" "$CLANG_TIDY" "$cache" "$build/clang-tidy.log"
