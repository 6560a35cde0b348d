#!/bin/sh
# Starts the program against the simulated loggers of simulator/scenarios/demo.xml.
# Usage: scripts/run-with-simulator.sh BIN_DIR   (the build's bin/, holding tavro,
# tavro-sim, libOstrel.so and Vektil).
#
# The program folder (config.xml with the technician's settings, the recordings, the
# chart template, the firmware tool) is TAVRO_PROGRAM_DIR, by default tavro in the
# user's data folder ($XDG_DATA_HOME, else ~/.local/share), outside the build: a build
# or `make clean` leaves it alone. A folder without config.xml or the chart template gets
# the shipped ones from app/; neither is replaced once there. The firmware tool is the
# build's stand-in, refreshed at every start.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BIN_DIR" >&2
    exit 2
fi
bin_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
scenario="$source_dir/simulator/scenarios/demo.xml"

# A relative XDG_DATA_HOME is not valid: the default stands then.
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *) data_home="$HOME/.local/share" ;;
esac
program_dir=${TAVRO_PROGRAM_DIR:-"$data_home/tavro"}
mkdir -p "$program_dir"
for shipped in config.xml Norvane.TEE; do
    if [ ! -e "$program_dir/$shipped" ]; then
        cp "$source_dir/app/$shipped" "$program_dir/$shipped"
    fi
done
if ! cmp -s "$bin_dir/Vektil" "$program_dir/Vektil"; then
    cp "$bin_dir/Vektil" "$program_dir/Vektil.new"
    mv -f "$program_dir/Vektil.new" "$program_dir/Vektil"
fi
export TAVRO_PROGRAM_DIR="$program_dir"
echo "$0: program folder $program_dir"

device_dir=$(mktemp -d "${TMPDIR:-/tmp}/tavro-run.XXXXXX")
export NORVANE_DEVICE_DIR="$device_dir"

sim_pid=
tavro_pid=
cleanup() {
    if [ -n "$tavro_pid" ]; then
        kill "$tavro_pid" 2>/dev/null || true
        wait "$tavro_pid" 2>/dev/null || true
    fi
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$device_dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$bin_dir/tavro-sim" --scenario "$scenario" --device-dir "$device_dir" &
sim_pid=$!

# The driver is ready once its control device exists; give up after 10 s.
tries=0
while [ ! -S "$device_dir/NORVNUSBCTRL" ]; do
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        echo "$0: tavro-sim ended before serving $device_dir" >&2
        sim_pid=
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -ge 100 ]; then
        echo "$0: tavro-sim did not start within 10 s" >&2
        exit 1
    fi
    sleep 0.1
done

# In the background so that a signal to this script reaches the traps at once.
"$bin_dir/tavro" &
tavro_pid=$!
status=0
wait "$tavro_pid" || status=$?
tavro_pid=
exit "$status"
