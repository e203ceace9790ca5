#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's own sources (src/ and tools/)
# in a build's compile database and fails when it reports anything.
#   scripts/tidy.sh [BUILD_DIR [PATH_REGEX]]
# BUILD_DIR defaults to build (configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON
# and built, so that the generated headers exist); PATH_REGEX limits the run to
# matching source files, counted from the top of the tree, e.g. 'src/clinical/'. ORVELTA_TIDY_JOBS sets how many
# files are checked at once (default: the number of processors).
# Findings are printed one a line as file:line:column: text [check], sorted by
# file, then counted by check; the whole log is kept in BUILD_DIR/clang-tidy.log.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
filter="${2:-(src|tools)/}"
jobs="${ORVELTA_TIDY_JOBS:-$(nproc)}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json yok: derlemeyi -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ile yapılandırın." >&2
    exit 2
fi

RUN_CLANG_TIDY="${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-14 || command -v run-clang-tidy)}"
CLANG_TIDY="${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}"
log="$build/clang-tidy.log"

# moc's generated files are left out; only our own sources are checked.
start=$(date +%s)
"$RUN_CLANG_TIDY" -clang-tidy-binary "$CLANG_TIDY" -p "$build" -j "$jobs" -quiet \
    "^(?!.*_autogen/)$(pwd)/${filter}" > "$log" 2>&1 || true
elapsed=$(($(date +%s) - start))
# It colours its output even into a file; the colour codes are taken out.
sed -i 's/\x1b\[[0-9;]*m//g' "$log"

findings="$(grep -E '^/.*: (warning|error): ' "$log" | sed "s|^$(pwd)/||" | sort -u || true)"
if [ -n "$findings" ]; then
    echo "$findings" >&2
    echo >&2
    echo "Denetime göre:" >&2
    echo "$findings" | sed -nE 's/.*\[([A-Za-z0-9.,-]+)\]$/\1/p' | sort | uniq -c | sort -rn >&2
    echo "clang-tidy: $(echo "$findings" | wc -l) bulgu, ${elapsed} sn (ayrıntı: $log)." >&2
    exit 1
fi
echo "clang-tidy: bulgu yok (${elapsed} sn)."
