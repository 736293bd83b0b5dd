#!/usr/bin/env bash
# Builds the fuzz preset (clang; libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every fuzz target for the given number of seconds (default 30), starting from its seed
# corpus in tests/fuzz/corpus/<target>/. New inputs that reach new code go to
# build/fuzz/corpus/<target>/ (the repository's corpus is only read); an input that crashes, leaks,
# hangs or breaks a property is kept in build/fuzz/findings/<target>/ and the script fails.
# A finding is fixed with a regular test, and the input is added to the seed corpus.
#
# `--seed N` fixes libFuzzer's random seed, so that a run of the checks mutates the same inputs
# every time (what the test script does); without it every run explores new ground.
# `--only TARGET` runs one target.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/fuzz.sh [--seed N] [--only TARGET] [seconds]" >&2; exit 2; }
seconds=30
seed=()
only=
while (($#)); do
  case $1 in
    --seed) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; seed=(-seed="$2"); shift 2 ;;
    --only) [ -n "${2:-}" ] || usage; only=$2; shift 2 ;;
    *) [[ $1 =~ ^[0-9]+$ ]] || usage; seconds=$1; shift ;;
  esac
done
scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

failed=()
for seeds in tests/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  work=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  echo "== $target: $seconds s"
  if ! build/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "${seed[@]}" -artifact_prefix="$findings/" \
      "$work" "$seeds"; then
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in build/fuzz/findings/)" >&2
  exit 1
fi
echo "fuzzing found nothing"
