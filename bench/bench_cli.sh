#!/usr/bin/env bash
# Times stampwright-cli beside the standard tools doing the same work on the same generated tree,
# in the same run, and prints the ratios:
#   list: stampwright-cli list TREE        vs  find TREE -printf of the same fields
#   set:  stampwright-cli set --write T --apply TREE  vs  find TREE -exec touch -h -m -d T {} +
# Each figure is the best of several runs on a warm cache.
#
# Usage: bench/bench_cli.sh [CLI] [FILES]
#   CLI    the program (default build/release/src/cli/stampwright-cli; build it with
#          cmake --preset release && cmake --build --preset release --target stampwright-cli)
#   FILES  number of files in the tree (default 100000), in folders of 1000
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/src/cli/stampwright-cli}
files=${2:-100000}
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no program at $cli" >&2; exit 2; }

work=$(mktemp -d /tmp/stampwright-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
folders=$(( (files + 999) / 1000 ))
for ((d = 0; d < folders; d++)); do
  dir=$(printf '%s/d%04d' "$tree" "$d")
  mkdir "$dir"
  n=$(( files - d * 1000 < 1000 ? files - d * 1000 : 1000 ))
  (cd "$dir" && seq -f 'file%04g.txt' 0 $((n - 1)) | xargs touch)
done

# best_of COMMAND...: the shortest wall time of $runs runs, in seconds.
best_of() {
  local best=-1 start end t
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    t=$((end - start))
    if ((best < 0 || t < best)); then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Each set run gives the other of two times, so that every run really writes every file.
flip=0
cli_set() {
  flip=$((1 - flip))
  "$cli" set --write "2024-02-2$((8 + flip)) 13:05:00" --apply --journal "$work/bench.journal" "$tree"
}
touch_set() {
  flip=$((1 - flip))
  find "$tree" -exec touch -h -m -d "2024-02-2$((8 + flip)) 13:05:00" {} +
}
# Every run writes: also the touch runs alternate between two times.
cli_list() { "$cli" list "$tree"; }
find_list() { find "$tree" -printf '%B+\t%A+\t%T+\t%p\n'; }

entries=$(find "$tree" | wc -l)
echo "tree: $entries entries ($files files in $folders folders), best of $runs runs, $(nproc) cores"
cli_list >/dev/null; find_list >/dev/null  # warm the cache
list_cli=$(best_of cli_list)
list_find=$(best_of find_list)
set_cli=$(best_of cli_set)
set_touch=$(best_of touch_set)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-6s %-52s %8s s\n' "list" "stampwright-cli list TREE" "$list_cli"
printf '%-6s %-52s %8s s\n' "" "find TREE -printf '%B+\\t%A+\\t%T+\\t%p\\n'" "$list_find"
printf '%-6s %-52s %8s   (goal <= 1.30)\n' "" "ratio" "$(ratio "$list_cli" "$list_find")"
printf '%-6s %-52s %8s s\n' "set" "stampwright-cli set --write T --apply TREE" "$set_cli"
printf '%-6s %-52s %8s s\n' "" "find TREE -exec touch -h -m -d T {} +" "$set_touch"
printf '%-6s %-52s %8s   (goal <= 1.00)\n' "" "ratio" "$(ratio "$set_cli" "$set_touch")"
