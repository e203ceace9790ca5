#!/usr/bin/env bash
# A private Firebird server on 127.0.0.1 for the tests that need several
# workstations: its own root, port, lock directory and security database
# (SYSDBA with the program's password), so it neither needs nor disturbs a
# system installation. Sourced by test.sh.

ORVELTA_TEST_PORT="${ORVELTA_TEST_PORT:-3055}"

orvelta_server_start() {
    local dir="$1"
    mkdir -p "$dir/lock" "$dir/data"
    local fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
    [ -d "$fbroot" ] || fbroot="$(dirname "$(dpkg -L firebird3.0-server-core | grep '/firebird.msg$' | head -1)")"
    cp "$fbroot/firebird.msg" "$fbroot/plugins.conf" "$dir/"
    cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $ORVELTA_TEST_PORT
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
CONF
    (
        export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock"
        echo "create database '$dir/security3.fdb' user 'SYSDBA';
              create user SYSDBA password 'plumtrees' using plugin Srp; commit;" | isql-fb -q -bail > "$dir/init.log" 2>&1
        nohup /usr/sbin/firebird > "$dir/server.log" 2>&1 &
        echo $! > "$dir/server.pid"
    )
    local i
    for i in $(seq 1 50); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$ORVELTA_TEST_PORT") 2>/dev/null; then
            return 0
        fi
        sleep 0.2
    done
    echo "Test sunucusu başlamadı:" >&2
    cat "$dir/init.log" "$dir/server.log" >&2
    return 1
}

orvelta_server_stop() {
    local dir="$1"
    if [ -f "$dir/server.pid" ]; then
        kill "$(cat "$dir/server.pid")" 2>/dev/null || true
        rm -f "$dir/server.pid"
    fi
}
