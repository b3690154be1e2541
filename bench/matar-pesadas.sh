#!/usr/bin/env bash
# The long form of the kill test of whole weighings: a station killed at 500 or more instants
# per numbering mode (named points, in its start-up too, and random delays), checked after each
# kill and after each start. The three numbering modes run side by side, each in its own folder.
# Usage: bench/matar-pesadas.sh [instants] [seed] [build folder]
set -euo pipefail
instants=${1:-500}
seed=${2:-$RANDOM$RANDOM}
build=${3:-build-test}
echo "instants per numbering mode: $instants, seed: $seed"
log=$(mktemp -d)
pids=()
for mode in SharedNumber IncrementarPartida AsignarEnEntrada; do
    MIRVEX_MATAR_INSTANTES=$instants MIRVEX_MATAR_SEMILLA=$seed QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=0 "$build/tests/test_operation" \
        --gtest_filter="Numeracion/MatarPesadasTest.*/$mode" >"$log/$mode.txt" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for mode in SharedNumber IncrementarPartida AsignarEnEntrada; do
    echo "== $mode"
    grep -E '^(kill instants|killed|reviews|other windows|[0-9]+ weighing rows)|Failure|^  Actual|^[a-zA-Z].*(lost|doubled|half|times|lines|outbox|vehicles|add up|pending|stored|transaction|station)' \
        "$log/$mode.txt" | grep -v '^\[' || true
    grep -E '^\[  (PASSED|FAILED)' "$log/$mode.txt" | head -1
done
echo "logs: $log"
exit $status
