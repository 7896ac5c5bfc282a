#!/usr/bin/env bash
# The test command: installs what the build and the tests need, starts a throwaway PostgreSQL
# cluster, builds everything, runs ctest against that server, stops the server and exits with
# ctest's status.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh

# The folders of src/ include only the floors below them (docs/building.md): fail before building.
python3 scripts/check-includes.py

build=${BUILD_DIR:-$here/build}
jobs=$(nproc)

cluster=$(mktemp -d /tmp/riradur-test-pg.XXXXXX)
chmod 755 "$cluster"
cleanup() { bash "$here/scripts/pgcluster.sh" stop "$cluster/pg" >/dev/null 2>&1 || true; rm -rf "$cluster"; }
trap cleanup EXIT

# A throwaway cluster: speed over durability; members of rr_test_password log in with a password.
port=$(PGCLUSTER_FAST=1 PGCLUSTER_PASSWORD_GROUP=rr_test_password bash scripts/pgcluster.sh start "$cluster/pg")
export RIRADUR_TEST_PGHOST=127.0.0.1
export RIRADUR_TEST_PASSWORD_GROUP=rr_test_password
export RIRADUR_TEST_PGPORT=$port
export RIRADUR_TEST_PGUSER=postgres
echo "test server on 127.0.0.1:$port" >&2

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DRIRADUR_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

set +e
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 "$@"
status=$?
set -e
exit $status
