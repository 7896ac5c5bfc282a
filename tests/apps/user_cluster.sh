#!/usr/bin/env bash
# The cluster the run command makes for a user's pay data keeps the server's durable settings
# (fsync, synchronous commit, full page writes on), and asks for the password it was made with.
#   user_cluster.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d /tmp/rr-usercluster.XXXXXX)
chmod 711 "$work"
cleanup() { bash "$src/scripts/pgcluster.sh" stop "$work/pg" >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

# As the run command starts it.
secret=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
printf '%s' "$secret" > "$work/.pwfile"
chmod 644 "$work/.pwfile"
port=$(PGCLUSTER_AUTH=scram-sha-256 PGCLUSTER_LOCAL_AUTH=scram-sha-256 PGCLUSTER_PWFILE="$work/.pwfile" \
       bash "$src/scripts/pgcluster.sh" start "$work/pg")
rm -f "$work/.pwfile"

if PGPASSWORD=wrong psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -tAX -c 'select 1' >/dev/null 2>&1; then
  echo "FAIL: a wrong password was accepted"; exit 1
fi
failed=0
for setting in fsync synchronous_commit full_page_writes; do
  value=$(PGPASSWORD="$secret" psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -tAX -c "show $setting")
  if [ "$value" != on ]; then echo "FAIL: $setting is $value"; failed=1; else echo "$setting on"; fi
done
exit $failed
