#!/usr/bin/env bash
# Installs the programs that the chart benchmark times beside ours: kst2 (package kst)
# and gnuplot (package gnuplot-nox). Not needed by the build or the tests.
# As root it runs apt-get itself; otherwise it prints the one command to run.
set -euo pipefail

packages=(kst gnuplot-nox)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing benchmark peers: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
