#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database if there is none
# (or brings one made by an older version to the current schema), points
# baglanti.ini beside the program at it, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

orvelta_install_packages
orvelta_build

mkdir -p data
DB="$PWD/data/orvelta.fdb"
if [ ! -f "$DB" ]; then
    build/bin/orvelta-db create "$DB" --demo
else
    build/bin/orvelta-db upgrade "$DB"
fi
INI=build/bin/baglanti.ini
if [ ! -f "$INI" ]; then
    printf '[ayar]\nbaglanti=%s\n' "$DB" > "$INI"
fi
exec build/bin/orvelta "$@"
