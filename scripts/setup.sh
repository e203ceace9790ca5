#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need (only those that
# are missing), then configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail

ORVELTA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ORVELTA_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
    openssl ca-certificates libssl-dev
    xvfb xauth desktop-file-utils
    libxlsxwriter-dev libminizip-dev qt6-translations-l10n fonts-dejavu-core fonts-liberation2 poppler-utils
    python3-openpyxl libreoffice-calc-nogui
    clang-format clang-tidy
)

orvelta_install_packages() {
    local missing=()
    local p
    for p in "${ORVELTA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Kuruluyor: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    # The Firebird server package asks for a password; answer nothing, it makes its own.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# orvelta_build [DIR [BUILD_TYPE [CMAKE_FLAG...]]]: configures and builds into DIR
# (below the tree; default build) with BUILD_TYPE (default RelWithDebInfo) and any
# further CMake flags, e.g. -DORVELTA_SANITIZE=ON. A compiler launcher such as
# ccache is taken from the CMAKE_CXX_COMPILER_LAUNCHER environment variable.
orvelta_build() {
    local dir="${1:-build}"
    local type="${2:-RelWithDebInfo}"
    shift $(( $# < 2 ? $# : 2 ))
    cmake -S "$ORVELTA_ROOT" -B "$ORVELTA_ROOT/$dir" -DCMAKE_BUILD_TYPE="$type" "$@"
    cmake --build "$ORVELTA_ROOT/$dir" -j"$(nproc)"
}
