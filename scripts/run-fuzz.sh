#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS seconds each: first
# over its committed corpus (a sample that crashes fails at once), then by
# mutation. New inputs go to a scratch folder, never into the committed
# corpus; a crash leaves its input under <build>/fuzz-artifacts/ and fails the
# run.
#   scripts/run-fuzz.sh [SECONDS] [BUILD_DIR]     (defaults: 10, build/fuzz)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-10}
build=${2:-build/fuzz}
manifest=$build/fuzz-targets.txt
[[ -s "$manifest" ]] || { echo "run-fuzz: no targets listed in $manifest" >&2; exit 1; }

artifacts=$build/fuzz-artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
while read -r target corpus; do
  [[ -z "$target" ]] && continue
  mkdir -p "$scratch/$target"
  echo "run-fuzz: $target for ${seconds}s on $corpus"
  if ! "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      "$scratch/$target" "$corpus" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units' "$scratch/$target.log" || true
  fi
done <"$manifest"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzz: FAILED: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "run-fuzz: every target ran ${seconds}s without a fault"
