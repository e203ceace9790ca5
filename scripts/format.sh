#!/usr/bin/env bash
# Formats the tree's C++ files by .clang-format.
#   scripts/format.sh            rewrites every file that differs
#   scripts/format.sh --check    changes nothing; lists the files that differ and fails
#   scripts/format.sh [--check] FILE...   the same for the given files only
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT="${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}"
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

differing=()
for f in "${files[@]}"; do
    if ! "$CLANG_FORMAT" --style=file "$f" | cmp -s "$f" -; then
        differing+=("$f")
    fi
done

if [ $check -eq 1 ]; then
    if [ ${#differing[@]} -gt 0 ]; then
        echo "Biçime uymayan dosyalar (${#differing[@]}); düzeltmek için: scripts/format.sh" >&2
        printf '  %s\n' "${differing[@]}" >&2
        exit 1
    fi
    exit 0
fi

for f in "${differing[@]}"; do
    "$CLANG_FORMAT" --style=file -i "$f"
    echo "biçimlendirildi: $f"
done
