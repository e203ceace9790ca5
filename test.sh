#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need several
# workstations use a private Firebird server started here on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/testserver.sh

orvelta_install_packages
orvelta_build

SERVER_DIR="$(mktemp -d /tmp/orvelta-test-server.XXXXXX)"
trap 'orvelta_server_stop "$SERVER_DIR"; rm -rf "$SERVER_DIR"' EXIT
orvelta_server_start "$SERVER_DIR"

export ORVELTA_TEST_SERVER="127.0.0.1/$ORVELTA_TEST_PORT"
export ORVELTA_TEST_SERVER_DIR="$SERVER_DIR/data"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure "$@"
