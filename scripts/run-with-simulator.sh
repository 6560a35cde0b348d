#!/bin/sh
# Starts the program against the simulated loggers of simulator/scenarios/demo.xml.
# Usage: scripts/run-with-simulator.sh BIN_DIR   (the build's bin/, holding tavro,
# tavro-sim, libOstrel.so and config.xml; it is the program folder of this run unless
# TAVRO_PROGRAM_DIR names another one, say with a config.xml of its own).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BIN_DIR" >&2
    exit 2
fi
bin_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
scenario="$source_dir/simulator/scenarios/demo.xml"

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
