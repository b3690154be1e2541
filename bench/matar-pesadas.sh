#!/usr/bin/env bash
# The long form of the kill test of whole weighings: a station killed at 1,000 or more
# instants (named points and random delays), checked after each restart.
# Usage: bench/matar-pesadas.sh [instants] [seed] [build folder]
set -euo pipefail
instants=${1:-1000}
seed=${2:-$RANDOM$RANDOM}
build=${3:-build-test}
echo "instants per numbering mode: $instants, seed: $seed"
MIRVEX_MATAR_INSTANTES=$instants MIRVEX_MATAR_SEMILLA=$seed QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=0 "$build/tests/test_operation" --gtest_filter='Numeracion/MatarPesadasTest.*'
