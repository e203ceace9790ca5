#!/usr/bin/env bash
# A private Firebird server on 127.0.0.1 for the tests that need several
# workstations: its own root, port, lock directory and security database, so it
# neither needs nor disturbs a system installation. Its administrator SYSDBA and
# the program's user ORVELTA get new random passwords unless given; they are
# kept in ORVELTA_TEST_ADMIN_PASSWORD and ORVELTA_TEST_PASSWORD (test.sh exports
# them) and in the owner-only file passwords in the server's folder. Sourced by
# test.sh.

ORVELTA_TEST_PORT="${ORVELTA_TEST_PORT:-3055}"

# 24 random letters and digits.
orvelta_random_password() {
    local p
    p="$(head -c 600 /dev/urandom | tr -dc 'A-Za-z0-9')"
    p="${p:0:24}"
    [ ${#p} -eq 24 ] && echo "$p"
}

orvelta_port_open() {
    (exec 3<>"/dev/tcp/127.0.0.1/$ORVELTA_TEST_PORT") 2>/dev/null
}

orvelta_server_start() {
    local dir="$1"
    if orvelta_port_open; then
        echo "127.0.0.1:$ORVELTA_TEST_PORT kullanımda; test sunucusu başlatılamaz (ORVELTA_TEST_PORT ile başka bir kapı seçin)." >&2
        return 1
    fi
    mkdir -p "$dir/lock" "$dir/data" "$dir/intl"
    local fbroot
    fbroot="$(dirname "$(dirname "$(dpkg -L firebird3.0-server-core | grep '/intl/fbintl.conf$' | head -1)")")"
    cp "$fbroot/firebird.msg" "$fbroot/plugins.conf" "$dir/"
    ln -sfn "$fbroot/plugins" "$dir/plugins"
    # Character sets such as WIN1254 come from the intl module, which the server
    # only takes from a real file below its own root.
    cp "$fbroot/intl/libfbintl.so" "$dir/intl/"
    cp "$(readlink -f "$fbroot/intl/fbintl.conf")" "$dir/intl/fbintl.conf"
    cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $ORVELTA_TEST_PORT
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
CONF
    # Passwords already given are kept: a test that runs a second server of its
    # own (and restarts it) makes it with the suite's passwords.
    ORVELTA_TEST_ADMIN_PASSWORD="${ORVELTA_TEST_ADMIN_PASSWORD:-$(orvelta_random_password)}"
    ORVELTA_TEST_PASSWORD="${ORVELTA_TEST_PASSWORD:-$(orvelta_random_password)}"
    if [ -z "$ORVELTA_TEST_ADMIN_PASSWORD" ] || [ -z "$ORVELTA_TEST_PASSWORD" ]; then
        echo "Test sunucusu için parola üretilemedi." >&2
        return 1
    fi
    (
        umask 077
        printf 'SYSDBA=%s\nORVELTA=%s\n' "$ORVELTA_TEST_ADMIN_PASSWORD" "$ORVELTA_TEST_PASSWORD" > "$dir/passwords"
    )
    (
        export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock"
        echo "create database '$dir/security3.fdb' user 'SYSDBA';
              create user SYSDBA password '$ORVELTA_TEST_ADMIN_PASSWORD' using plugin Srp;
              create user ORVELTA password '$ORVELTA_TEST_PASSWORD' using plugin Srp; commit;" | isql-fb -q -bail > "$dir/init.log" 2>&1
        nohup /usr/sbin/firebird > "$dir/server.log" 2>&1 &
        echo $! > "$dir/server.pid"
    )
    local i
    for i in $(seq 1 50); do
        if orvelta_port_open; then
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
    [ -f "$dir/server.pid" ] || return 0
    local pid i
    pid="$(cat "$dir/server.pid")"
    rm -f "$dir/server.pid"
    kill "$pid" 2>/dev/null || return 0
    # The server may linger over its shutdown; it holds nothing we need to keep.
    for i in $(seq 1 25); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    kill -9 "$pid" 2>/dev/null || true
}
