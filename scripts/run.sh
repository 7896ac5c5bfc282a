#!/usr/bin/env bash
# The run command: builds the programs and starts mirabec on the embedded default, a private
# PostgreSQL cluster in the user's data folder (prepared by tesvand the first time).
#   data folder: ${XDG_DATA_HOME:-~/.local/share}/riradur
#     pg/      the cluster (port in pg/port), its password in pg/.pgpass (mode 600)
#     home/    the installation folder: salarii.xml and app.ini (kept), update.xml and data (refreshed)
# Pointing mirabec at another server: change the connection settings in the program (they are
# kept in home/salarii.xml), or edit home/salarii.xml.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh
build=${BUILD_DIR:-$here/build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$(nproc)" --target mirabec tesvand

data=${XDG_DATA_HOME:-$HOME/.local/share}/riradur
pg="$data/pg"
home="$data/home"
mkdir -p "$data" "$home"
chmod 700 "$data"
# As root the server runs as the user postgres, which must reach its folder.
if [ "$(id -u)" -eq 0 ]; then chmod 711 "$data"; fi

# The cluster's password: made once, kept in a password file only this user can read.
pass="$data/.pgpass"
if [ ! -f "$pass" ]; then
  secret=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  umask 077
  printf '%s' "$secret" > "$data/.pwfile"
  printf '127.0.0.1:*:*:postgres:%s\n' "$secret" > "$pass"
fi
export PGPASSFILE="$pass"

port_file="$data/port"
if [ -f "$port_file" ]; then port=$(cat "$port_file"); else port=""; fi
if [ "$(id -u)" -eq 0 ] && [ -f "$data/.pwfile" ]; then chmod 644 "$data/.pwfile"; fi
port=$(PGCLUSTER_AUTH=scram-sha-256 PGCLUSTER_LOCAL_AUTH=scram-sha-256 PGCLUSTER_PWFILE="$data/.pwfile" \
       bash scripts/pgcluster.sh start "$pg" $port)
rm -f "$data/.pwfile"
echo "$port" > "$port_file"

# Program files are refreshed; the user's settings are made once and then kept.
cp "$build/dist/update.xml" "$home/update.xml"
cp "$build/dist/fluturas.xml" "$home/fluturas.xml"
rm -rf "$home/data" && cp -r "$build/dist/data" "$home/data"
if [ ! -f "$home/salarii.xml" ]; then
  sed -e "s|<gazda valoare=\"[^\"]*\"|<gazda valoare=\"127.0.0.1\"|" \
      -e "s|<port valoare=\"[^\"]*\"|<port valoare=\"$port\"|" \
      "$build/dist/salarii.xml" > "$home/salarii.xml"
fi
if [ ! -f "$home/app.ini" ]; then
  printf '[Configurari]\r\npg_hba=%s\r\n' "$pg/data/pg_hba.conf" > "$home/app.ini"
fi

if [ ! -f "$pg/prepared" ]; then
  RIRADUR_HOME="$home" "$build/dist/tesvand" 127.0.0.1 "$port"
  touch "$pg/prepared"
fi

echo "mirabec: server 127.0.0.1:$port, user postgres; the password is taken from $pass (leave Parola empty)." >&2
RIRADUR_HOME="$home" exec "$build/dist/mirabec"
