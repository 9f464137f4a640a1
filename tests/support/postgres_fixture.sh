#!/usr/bin/env bash
# A throwaway PostgreSQL server for the ODBC tests, on 127.0.0.1 and a free port.
#
#   postgres_fixture.sh start STATE_DIR   initdb into a new temp dir, start, load the test schemas,
#                                         write STATE_DIR/server.env (PORT, DATABASE, READER, PASSWORD)
#   postgres_fixture.sh stop STATE_DIR    stop the server of STATE_DIR and remove its files
#   postgres_fixture.sh sql STATE_DIR SQL run SQL as the administrator in the test database
#   postgres_fixture.sh query STATE_DIR SQL OUT_FILE
#                                         the same, its rows unaligned (one per line) into OUT_FILE
#
# PostgreSQL refuses to run as root, so under root the server runs as the user "postgres"
# (created by the postgresql package) or, when that is missing, as a system user "vexlortest".
set -euo pipefail

readonly DATABASE=vexlor
readonly ADMIN=vexlor_admin
readonly READER=vexlor_reader
readonly PASSWORD=reader-secret

die() {
    echo "postgres_fixture: $*" >&2
    exit 1
}

find_bindir() {
    if [[ -n ${VEXLOR_PG_BINDIR:-} ]]; then
        echo "$VEXLOR_PG_BINDIR"
        return
    fi
    local candidate
    candidate=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
    if [[ -n $candidate && -x $candidate/initdb ]]; then
        echo "$candidate"
    elif command -v initdb >/dev/null 2>&1; then
        dirname "$(command -v initdb)"
    else
        die "initdb not found (install the postgresql package)"
    fi
}

server_user() {
    if [[ $(id -u) -ne 0 ]]; then
        id -un
    elif getent passwd postgres >/dev/null; then
        echo postgres
    else
        getent passwd vexlortest >/dev/null ||
            useradd --system --no-create-home --shell /usr/sbin/nologin vexlortest
        echo vexlortest
    fi
}

as_server_user() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u "$RUN_USER" -- "$@"
    else
        "$@"
    fi
}

# The value of KEY in a server.env file.
state_value() {
    sed -n "s/^$2=//p" "$1"
}

stop_server() {
    local state_dir=$1
    [[ -f $state_dir/server.env ]] || return 0
    local datadir
    datadir=$(state_value "$state_dir/server.env" DATADIR)
    RUN_USER=$(state_value "$state_dir/server.env" RUN_USER)
    if [[ -n $datadir && -d $datadir ]]; then
        as_server_user "$(state_value "$state_dir/server.env" BINDIR)/pg_ctl" -D "$datadir" -m fast -w stop \
            >/dev/null 2>&1 || true
        rm -rf "$datadir"
    fi
    rm -f "$state_dir/server.env"
}

load_schemas() {
    local port=$1 socket_dir=$2
    local psql=("$BINDIR/psql" -X -q -v ON_ERROR_STOP=1 -h "$socket_dir" -p "$port" -U "$ADMIN")
    as_server_user "${psql[@]}" -d postgres -c "CREATE DATABASE $DATABASE"
    as_server_user "${psql[@]}" -d "$DATABASE" <<SQL
CREATE ROLE $READER LOGIN PASSWORD '$PASSWORD';
CREATE SCHEMA vexlor;
CREATE TABLE vexlor.ZV_DTLSYSTEM (SCHEMA_VERSION integer, PRODUCT_NAME varchar(40));
INSERT INTO vexlor.ZV_DTLSYSTEM VALUES (42, 'first row'), (43, 'second row');
CREATE SCHEMA vexlor_empty;
CREATE TABLE vexlor_empty.ZV_DTLSYSTEM (SCHEMA_VERSION integer);
CREATE SCHEMA vexlor_bare;
CREATE TABLE vexlor_bare.OTHER_TABLE (SCHEMA_VERSION integer);
GRANT USAGE ON SCHEMA vexlor, vexlor_empty, vexlor_bare TO $READER;
GRANT SELECT ON ALL TABLES IN SCHEMA vexlor, vexlor_empty, vexlor_bare TO $READER;
SQL
}

start_server() {
    local state_dir=$1
    mkdir -p "$state_dir"
    stop_server "$state_dir"
    rm -f "$state_dir/missing"

    local datadir
    datadir=$(mktemp -d /tmp/vexlor-pg.XXXXXX)
    chmod 700 "$datadir"
    [[ $(id -u) -eq 0 ]] && chown "$RUN_USER" "$datadir"
    as_server_user "$BINDIR/initdb" -D "$datadir" -U "$ADMIN" -E UTF8 --no-sync \
        --auth-local=trust --auth-host=scram-sha-256 >"$datadir.initdb.log" 2>&1 ||
        { cat "$datadir.initdb.log" >&2; rm -rf "$datadir" "$datadir.initdb.log"; die "initdb failed"; }
    rm -f "$datadir.initdb.log"

    local attempt port started=false
    for attempt in $(seq 1 20); do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        if as_server_user "$BINDIR/pg_ctl" -D "$datadir" -l "$datadir/server.log" -w -t 30 \
            -o "-p $port -k $datadir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1; then
            started=true
            break
        fi
        grep -q "Address already in use" "$datadir/server.log" 2>/dev/null ||
            { cat "$datadir/server.log" >&2 || true; rm -rf "$datadir"; die "the server did not start"; }
    done
    $started || { rm -rf "$datadir"; die "no free port found after $attempt attempts"; }

    cat >"$state_dir/server.env" <<ENV
BINDIR=$BINDIR
DATADIR=$datadir
RUN_USER=$RUN_USER
PORT=$port
DATABASE=$DATABASE
READER=$READER
PASSWORD=$PASSWORD
ENV
    load_schemas "$port" "$datadir" || { stop_server "$state_dir"; die "loading the test schemas failed"; }
    echo "postgres_fixture: server on 127.0.0.1:$port (data in $datadir, user $RUN_USER)"
}

# Tests that need tables of their own create them here, each under a schema of its own.
run_sql() {
    local state_dir=$1 sql=$2
    shift 2
    [[ -f $state_dir/server.env ]] || die "no server is running for $state_dir"
    local env=$state_dir/server.env
    BINDIR=$(state_value "$env" BINDIR)
    RUN_USER=$(state_value "$env" RUN_USER)
    as_server_user "$BINDIR/psql" -X -q -v ON_ERROR_STOP=1 -h "$(state_value "$env" DATADIR)" \
        -p "$(state_value "$env" PORT)" -U "$ADMIN" -d "$(state_value "$env" DATABASE)" "$@" -c "$sql"
}

case ${1:-}:$# in
start:2)
    # Without PostgreSQL the tests that need it skip, saying why; in continuous integration they fail.
    if ! BINDIR=$(find_bindir 2>/dev/null); then
        missing="PostgreSQL is not installed (scripts/setup-deps --test installs it)"
        [[ -z ${CI:-} ]] || die "$missing"
        mkdir -p "$2"
        echo "$missing" >"$2/missing"
        echo "postgres_fixture: $missing; the tests that need it skip"
        exit 0
    fi
    RUN_USER=$(server_user)
    start_server "$2"
    ;;
stop:2) stop_server "$2" ;;
sql:3) run_sql "$2" "$3" ;;
query:4) run_sql "$2" "$3" -A -t >"$4" ;;
*) die "usage: $0 start|stop STATE_DIR, $0 sql STATE_DIR SQL, or $0 query STATE_DIR SQL OUT_FILE" ;;
esac
