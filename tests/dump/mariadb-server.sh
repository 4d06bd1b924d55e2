# Sourced: start_mariadb FOLDER starts a MariaDB server from a fresh data folder under FOLDER, on a
# socket only (no network, no grant tables), waits until it answers, and stops it and removes its
# data when the calling script exits. Sets sock, and sql() runs the client on it.
start_mariadb() {
    local folder=$1 user
    data="$folder/data"
    sock="$folder/mariadb.sock"
    mkdir -p "$data"
    user=$(id -un)
    mariadb-install-db --no-defaults --datadir="$data" --user="$user" --skip-test-db \
        --auth-root-authentication-method=normal >"$folder/install.log" 2>&1
    mariadbd --no-defaults --datadir="$data" --socket="$sock" --skip-networking --user="$user" \
        --pid-file="$folder/mariadb.pid" --log-error="$folder/server.log" --skip-grant-tables \
        --innodb-buffer-pool-size=16M &
    server=$!
    # The script's own status stands, whatever the clean-up meets.
    trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -rf "$data" || true' EXIT
    for _ in $(seq 1 300); do
        [ -S "$sock" ] && mariadb --no-defaults --socket="$sock" -e 'SELECT 1' >/dev/null 2>&1 &&
            break
        sleep 0.1
    done
}
sql() { mariadb --no-defaults --socket="$sock" --default-character-set=utf8mb4 "$@"; }
