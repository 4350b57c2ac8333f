#!/usr/bin/env bash
# CI: builds the libFuzzer targets (the "fuzz" preset, clang) and runs each a
# few seconds on its committed corpus, so a target that stops building or a
# sample that crashes fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
scripts/run-fuzz.sh "${FUZZ_SECONDS:-5}" build/fuzz
