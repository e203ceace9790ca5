#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds BUILD_DIR (default
# build) and runs CPack there; prints the package's path. Install it with
#   apt install ./build/orvelta_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
dir="${1:-build}"
orvelta_install_packages
orvelta_build "$dir"
(cd "$dir" && cpack -G DEB > cpack.log) || { cat "$dir/cpack.log" >&2; exit 1; }
ls -1 "$PWD/$dir"/orvelta_*.deb
