#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the tree's sources in a build's compile
# database and fails when it reports anything.
#   scripts/tidy.sh [BUILD_DIR [PATH_REGEX]]
# BUILD_DIR defaults to build (configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON);
# PATH_REGEX limits the run to matching source files, e.g. 'src/platform/db/'.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
filter="${2:-/(src|tests|tools)/}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json yok: derlemeyi -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ile yapılandırın." >&2
    exit 2
fi

RUN_CLANG_TIDY="${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-14 || command -v run-clang-tidy)}"
CLANG_TIDY="${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}"
log="$build/clang-tidy.log"

# moc's generated files are left out; only our own sources are checked.
"$RUN_CLANG_TIDY" -clang-tidy-binary "$CLANG_TIDY" -p "$build" -j 2 -quiet \
    "^(?!.*_autogen/)$(pwd)/.*${filter}" > "$log" 2>&1 || true
# It colours its output even into a file; the colour codes are taken out.
sed -i 's/\x1b\[[0-9;]*m//g' "$log"

if grep -qE '^/.*: (warning|error): ' "$log"; then
    grep -E '^/.*: (warning|error): ' "$log" | sort -u >&2
    echo "clang-tidy bulguları var (ayrıntı: $log)." >&2
    exit 1
fi
echo "clang-tidy: bulgu yok."
