#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need several
# workstations use a private Firebird server started here on 127.0.0.1.
# The suite runs twice: in build/ (warnings are errors) and in build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer. ORVELTA_SKIP_ASAN=1 leaves the
# second run out. The format and static-analysis checks run while the files .format-enforced
# and .tidy-enforced exist; each fails the run on any finding.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/testserver.sh

orvelta_install_packages

if [ -f .format-enforced ]; then
    scripts/format.sh --check
fi

orvelta_build build RelWithDebInfo -DORVELTA_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

if [ -f .tidy-enforced ]; then
    scripts/tidy.sh build
fi

if [ "${ORVELTA_SKIP_ASAN:-0}" != 1 ]; then
    orvelta_build build-asan RelWithDebInfo -DORVELTA_WERROR=ON -DORVELTA_SANITIZE=ON
fi

SERVER_DIR="$(mktemp -d /tmp/orvelta-test-server.XXXXXX)"
trap 'orvelta_server_stop "$SERVER_DIR"; rm -rf "$SERVER_DIR"' EXIT
orvelta_server_start "$SERVER_DIR"

export ORVELTA_TEST_SERVER="127.0.0.1/$ORVELTA_TEST_PORT"
export ORVELTA_TEST_SERVER_DIR="$SERVER_DIR/data"
export ORVELTA_TEST_ADMIN_PASSWORD ORVELTA_TEST_PASSWORD
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure "$@"

if [ "${ORVELTA_SKIP_ASAN:-0}" != 1 ]; then
    source scripts/sanitizers.sh
    ctest --test-dir build-asan --output-on-failure "$@"
fi
