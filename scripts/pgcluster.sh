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
    fi
    if as_owner "$PGBIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      cat "$dir/port"; exit 0
    fi
    port=${3:-$(free_port)}
    echo "$port" > "$dir/port.tmp"; mv "$dir/port.tmp" "$dir/port"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/port"
    as_owner "$PGBIN/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >&2 \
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
