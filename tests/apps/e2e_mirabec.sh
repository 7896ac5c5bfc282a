#!/usr/bin/env bash
# End to end: the real mirabec under a virtual X server, against a database that tesvand
# prepares, driven by keys as its administrator would, logged in as an administrator made by the
# program's own user function (the superuser only prepares the server and makes that user): the
# monitor appears (the server trusts the workstation, so no login), Insert and "Da" (Alt+D) make
# a company, Enter opens it, and the main window comes up with it. The database then holds the company at the program's version
# with its month.
#   e2e_mirabec.sh BUILD_DIR
set -euo pipefail
build=$1
dist="$build/dist"
: "${RIRADUR_TEST_PGPORT:?needs the port of the test server}"
host=${RIRADUR_TEST_PGHOST:-127.0.0.1}
user=${RIRADUR_TEST_PGUSER:-postgres}
db="rrt_e2e_$$"
admin="rr_e2e_adm_$$"
work=$(mktemp -d /tmp/rr-e2e.XXXXXX)
psqlc() { psql -h "$host" -p "$RIRADUR_TEST_PGPORT" -U "$user" -d "$db" -tAX -c "$1"; }

cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  psql -h "$host" -p "$RIRADUR_TEST_PGPORT" -U "$user" -d postgres -qAt \
       -c "drop database if exists \"$db\" with (force)" >/dev/null 2>&1 || true
  psql -h "$host" -p "$RIRADUR_TEST_PGPORT" -U "$user" -d postgres -qAt \
       -c "drop role if exists \"$admin\"" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server, prepared by the set-up tool in its named mode.
"$dist/tesvand" "$host" "$RIRADUR_TEST_PGPORT" "$db" > "$work/tesvand.log" 2>&1 || { cat "$work/tesvand.log"; exit 1; }

# The program's administrator, made as the users' window makes one (a SCRAM digest of its
# password); the workstation is trusted, so the password is not asked.
digest=$(python3 -c 'import base64, hashlib, hmac, os
salt = os.urandom(16); it = 4096
salted = hashlib.pbkdf2_hmac("sha256", b"e2e-Parola-1", salt, it)
client = hmac.new(salted, b"Client Key", "sha256").digest()
server = hmac.new(salted, b"Server Key", "sha256").digest()
b = lambda x: base64.b64encode(x).decode()
print("SCRAM-SHA-256$%d:%s$%s:%s" % (it, b(salt), b(hashlib.sha256(client).digest()), b(server)))')
psqlc "select public.utilizator_creeaza('$admin', '$digest', true, false, false, false)" >/dev/null

# The installation folder.
home="$work/home"
mkdir -p "$home"
cp "$dist/update.xml" "$home/"
sed -e "s|<gazda valoare=\"[^\"]*\"|<gazda valoare=\"$host\"|" \
    -e "s|<port valoare=\"[^\"]*\"|<port valoare=\"$RIRADUR_TEST_PGPORT\"|" \
    -e "s|<utilizator valoare=\"[^\"]*\"|<utilizator valoare=\"$admin\"|" \
    -e "s|<bazadedate valoare=\"[^\"]*\"|<bazadedate valoare=\"$db\"|" \
    "$dist/salarii.xml" > "$home/salarii.xml"
printf '# pg_hba of the workstation\nhost all all 127.0.0.1/32 trust\n' > "$work/pg_hba.conf"
printf '[Configurari]\r\npg_hba=%s\r\n' "$work/pg_hba.conf" > "$home/app.ini"

# The virtual server picks a free display itself and writes its number once it accepts
# connections: a number chosen here could be another run's, on a machine running several.
# Without -noreset it resets itself when its last client leaves (the probe below), and a client
# that connects during the reset may be turned away (the likeliest reading of a run where the
# program could not connect to a display the probe had just reached).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb=$!
# A loaded machine may take seconds to bring the virtual server up.
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "the virtual X server did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
xdpyinfo >/dev/null 2>&1 || { echo "the virtual X server does not answer on $DISPLAY"; cat "$work/xvfb.log"; exit 1; }

wait_window() {
  for _ in $(seq 300); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    if ! kill -0 "$app" 2>/dev/null; then
      echo "mirabec ended early" >&2
      cat "$work/mirabec.log" >&2
      if kill -0 "$xvfb" 2>/dev/null; then echo "the virtual X server is running on $DISPLAY" >&2
      else echo "the virtual X server has ended" >&2; fi
      cat "$work/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "no window named '$1'" >&2
  return 1
}

# A display that turns the program away is the machine's matter, not the program's: the program
# is started once more then.
for attempt in 1 2; do
  RIRADUR_HOME="$home" QT_QPA_PLATFORM=xcb "$dist/mirabec" > "$work/mirabec.log" 2>&1 &
  app=$!
  if monitor=$(wait_window "Monitor Firme"); then break; fi
  if [ "$attempt" = 1 ] && ! kill -0 "$app" 2>/dev/null \
     && grep -q "could not connect to display" "$work/mirabec.log"; then
    echo "the display turned mirabec away; starting it again"
    sleep 1
    continue
  fi
  exit 1
done
# The windows keep their own titles: nothing of the program's name is appended to them.
title=$(xdotool getwindowname "$monitor")
[ "$title" = "Monitor Firme" ] || { echo "the monitor is titled '$title'"; exit 1; }
# Keys are sent again until they take effect: a window that has just appeared may not have
# the keyboard yet on a loaded machine.
created=""
for _ in $(seq 20); do
  if ! xdotool search --name "ATENTIE!" >/dev/null 2>&1; then
    xdotool windowactivate --sync "$monitor" 2>/dev/null || true
    xdotool key --window "$monitor" Insert
  fi
  question=$(wait_window "ATENTIE!")
  title=$(xdotool getwindowname "$question")
  [ "$title" = "ATENTIE!" ] || { echo "the question is titled '$title'"; exit 1; }
  sleep 0.3
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  xdotool key --window "$question" alt+d
  # making a company's schema takes seconds on a loaded machine
  for _ in $(seq 150); do
    [ "$(psqlc "select count(*) from public.scheme_salarii")" = "1" ] && { created=1; break; }
    sleep 0.1
  done
  [ -n "$created" ] && break
done
[ -n "$created" ] || { echo "the new company was not made"; exit 1; }
opened=""
for _ in $(seq 20); do
  sleep 0.5
  if xdotool search --name "Riradur v" >/dev/null 2>&1; then opened=1; break; fi
  xdotool windowactivate --sync "$monitor" 2>/dev/null || true
  xdotool key --window "$monitor" Return
  for _ in $(seq 150); do
    xdotool search --name "Riradur v" >/dev/null 2>&1 && { opened=1; break; }
    sleep 0.1
  done
  [ -n "$opened" ] && break
done
[ -n "$opened" ] || { echo "the company did not open"; cat "$work/mirabec.log"; exit 1; }

newest=$(python3 -c 'import sys, xml.etree.ElementTree as t
v = t.parse(sys.argv[1]).getroot().findall("./sql/postgresql/inscheme/versiune")[-1]
print(v.get("major") + "." + v.get("minor"))' "$dist/update.xml")
name=$(psqlc "select nume || ' ' || versiune_major || '.' || versiune_minor from public.scheme_salarii")
days=$(psqlc "select zilelucratoare from salarii0001.parametri where luna = 1 and anul = 2021")
session=$(psqlc "select string_agg(distinct usename, ',') from pg_stat_activity where datname = current_database() and application_name <> 'psql'")
echo "company: $name, working days of January 2021: $days, program connected as: $session"
case ",$session," in *",$admin,"*) ;; *) echo "the program did not work as its administrator ($session)"; exit 1 ;; esac
[ "$name" = "salarii0001 $newest" ] || { echo "unexpected company row: $name (newest entry $newest)"; exit 1; }
# 21 weekdays less New Year's Day, from the holiday calendar
[ "$days" = "20" ] || { echo "the working month has no parameters row with its working days"; exit 1; }
echo "1 passed, 0 failed"
