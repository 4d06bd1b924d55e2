#!/usr/bin/env bash
# Runs a command with a MariaDB server of its own: the server's socket is in
# VORLAT_MARIADB_SOCKET while it runs, and the server is stopped after it.
# Where MariaDB is not installed the command runs without one (and its tests skip).
# Usage: with-mariadb.sh FOLDER COMMAND [ARGUMENT...]
set -euo pipefail
out=$1
shift
if ! command -v mariadbd >/dev/null; then exec "$@"; fi
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
source "$(dirname "$0")/mariadb-server.sh"
start_mariadb "$out"
VORLAT_MARIADB_SOCKET="$sock" "$@"
