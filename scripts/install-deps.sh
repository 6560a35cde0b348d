#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need; with the
# argument "fuzz" those of the fuzz targets as well (clang and its libFuzzer), with
# "bench-peers" the programs the chart benchmark times beside ours (kst2, gnuplot).
# As root it runs apt-get itself; otherwise it prints the one command to run.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-translations-l10n libqcustomplot-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  fonts-liberation2
)
case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  bench-peers) packages+=(kst gnuplot-nox) ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
