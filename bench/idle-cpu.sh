#!/usr/bin/env bash
# Starts the program on an empty folder (offscreen), lets it settle, then measures the CPU
# time it uses over 5 seconds of idling. Usage: bench/idle-cpu.sh [path/to/mirvex]
set -euo pipefail
exe=${1:-build/mirvex}
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen "$exe" --folder "$dir" >/dev/null 2>&1 &
pid=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep 5
t1=$(ticks)
echo "idle CPU over 5 s: $(( (t1 - t0) * 1000 / hz )) ms of CPU time ($(( (t1 - t0) * 100 / (5 * hz) ))%)"
