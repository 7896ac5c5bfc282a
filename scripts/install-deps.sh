#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the two programs need.
# This is the single list of the project's dependencies; it is safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake make pkg-config git
  # database: client library, server for the local cluster and the tests, dump tools
  libpq-dev postgresql-15 postgresql-client-15 postgresql-plperl-15
  # windows, printing; DejaVu Sans is the hint window's font where "Arial" has no outlines
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6 libgl-dev fonts-dejavu-core
  # file formats
  libpugixml-dev libbz2-dev libzip-dev libxlsxwriter-dev libshp-dev 7zip bzip2
  # the time system's Access database, read through mdbtools' library (libmdb); its
  # command-line tools (mdb-tables, mdb-export) read back the tests' Access files
  mdbtools-dev mdbtools
  # tests and benchmarks (python3-dbfread reads back the dBASE files the program writes,
  # python3-openpyxl and python3-odf the spreadsheets of the data exports)
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3-dbfread python3-openpyxl python3-odf unrtf
  # the end-to-end test of the windowed program
  xvfb xdotool x11-utils poppler-utils libxml2-utils
  # the update tests: their HTTPS certificate
  openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -q >&2
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
