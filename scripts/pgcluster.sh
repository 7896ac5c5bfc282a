#!/usr/bin/env bash
# Starts or stops a private PostgreSQL 15 cluster in a folder of its own, on a free loopback port.
# It never touches the machine's own cluster.
#   pgcluster.sh start DIR [PORT]   prints the port on standard output
#   pgcluster.sh stop DIR
#   pgcluster.sh port DIR           prints the port of a running cluster
# As root the server runs as the user "postgres". The cluster's superuser is "postgres";
# connections from 127.0.0.1 (and on its socket) are trusted unless PGCLUSTER_AUTH (and
# PGCLUSTER_LOCAL_AUTH) name another method
# (then PGCLUSTER_PWFILE holds the superuser's password for initdb).
# The server keeps its durable defaults (fsync and the rest on): a cluster that holds a user's
# pay data must survive a power cut. Only a throwaway cluster (the tests') sets PGCLUSTER_FAST=1
# to trade durability for speed.
# PGCLUSTER_PASSWORD_GROUP=NAME (at creation): members of the role NAME must give a password
# over TCP even where the other roles are trusted (the tests of a refused login use it).
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|port DIR [PORT]" >&2; exit 2; }

PGBIN=${PGBIN:-}
if [ -z "$PGBIN" ]; then
  if [ -x /usr/lib/postgresql/15/bin/pg_ctl ]; then PGBIN=/usr/lib/postgresql/15/bin
  else PGBIN=$(dirname "$(command -v pg_ctl)"); fi
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

free_port() {
  python3 - <<'PY' 2>/dev/null || echo $(( 20000 + RANDOM % 20000 ))
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

data="$dir/data"
case "$cmd" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd); data="$dir/data"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; chmod 700 "$dir"; fi
    if [ ! -f "$data/PG_VERSION" ]; then
      auth=${PGCLUSTER_AUTH:-trust}
      args=(-D "$data" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local="${PGCLUSTER_LOCAL_AUTH:-trust}" --auth-host="$auth")
      if [ -n "${PGCLUSTER_PWFILE:-}" ]; then
        cp "$PGCLUSTER_PWFILE" "$dir/.pwfile"
        [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/.pwfile"
        args+=(--pwfile="$dir/.pwfile")
      fi
      as_owner "$PGBIN/initdb" "${args[@]}" >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
      rm -f "$dir/.pwfile"
      if [ -n "${PGCLUSTER_PASSWORD_GROUP:-}" ]; then
        hba="$data/pg_hba.conf"
        { printf 'host all +%s 127.0.0.1/32 scram-sha-256\n' "$PGCLUSTER_PASSWORD_GROUP"; cat "$hba"; } > "$hba.new"
        [ "$(id -u)" -eq 0 ] && chown postgres: "$hba.new"
        chmod 600 "$hba.new"; mv "$hba.new" "$hba"
      fi
    fi
    if as_owner "$PGBIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      cat "$dir/port"; exit 0
    fi
    port=${3:-$(free_port)}
    echo "$port" > "$dir/port.tmp"; mv "$dir/port.tmp" "$dir/port"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/port"
    options="-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200"
    if [ "${PGCLUSTER_FAST:-0}" = 1 ]; then
      options="$options -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    fi
    as_owner "$PGBIN/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 -o "$options" start >&2 \
      || { tail -20 "$dir/server.log" >&2; exit 1; }
    echo "$port"
    ;;
  stop)
    [ -d "$data" ] || exit 0
    as_owner "$PGBIN/pg_ctl" -D "$data" -m fast -w stop >&2 || true
    ;;
  port)
    cat "$dir/port"
    ;;
  *)
    echo "usage: $0 start|stop|port DIR [PORT]" >&2; exit 2 ;;
esac
