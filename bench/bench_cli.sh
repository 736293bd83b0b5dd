#!/usr/bin/env bash
# Times stampwright-cli beside the standard tools doing the same work on the same generated tree,
# in the same run, and prints each figure beside its reference and the goal:
#   set, shift, copy-other --apply TREE   vs  find TREE -exec touch -h -m -d T {} +   (goal <= 1.00)
#   list --format tsv TREE                vs  find TREE -printf of the same four fields in epoch
#                                             seconds                                   (goal <= 1.00)
#   peak memory of set --apply on a tree of MEMORY_FILES files, by /usr/bin/time -v     (goal < 64 MiB)
#
# Runs are paired: each round times the program and its reference one right after the other (in
# alternating order), and the figure is the median over the rounds of the time and of the ratio,
# so that other work on the machine weighs on both alike. Every apply really changes every file
# (each run gives times the files do not have yet), and writes its undo journal.
#
# Usage: bench/bench_cli.sh [CLI] [FILES]
#   CLI    the program (default build/release/src/cli/stampwright-cli; build it with
#          cmake --preset release && cmake --build --preset release --target stampwright-cli)
#   FILES  number of files in the timed tree (default 100000), in folders of FOLDER_FILES (100)
# Environment: ROUNDS (default 7), MEMORY_FILES (default 1000000; 0 leaves the memory figure out).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/src/cli/stampwright-cli}
files=${2:-100000}
rounds=${ROUNDS:-7}
per_folder=${FOLDER_FILES:-100}
memory_files=${MEMORY_FILES:-1000000}
[ -x "$cli" ] || { echo "no program at $cli" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 2; }
export LC_ALL=C TZ=UTC

work=$(mktemp -d /tmp/stampwright-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# make_tree DIR FILES: FILES empty files in folders of per_folder.
make_tree() {
  local tree=$1 n=$2 d count
  mkdir "$tree"
  for ((d = 0; d * per_folder < n; d++)); do
    count=$(( n - d * per_folder < per_folder ? n - d * per_folder : per_folder ))
    mkdir "$tree/d$d"
    (cd "$tree/d$d" && seq -f 'file%05g.txt' 0 $((count - 1)) | xargs touch)
  done
}

# time_run VAR COMMAND...: runs COMMAND in this shell (so that the state it keeps, such as which
# of two times comes next, lasts to the next run) and puts its wall time in seconds into VAR.
time_run() {
  local var=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  printf -v "$var" '%s' "$(awk -v ns="$((end - start))" 'BEGIN { printf "%.4f", ns / 1e9 }')"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

tree=$work/tree
make_tree "$tree" "$files"
entries=$(find "$tree" | wc -l)
# Every timed run, the program's and the reference's, gives each file a time it does not have yet:
# the fixed times step on by a minute each run, so no run finds its work already done.
step=0
next_time() {
  step=$((step + 1))
  when=$(printf '2024-02-28 %02d:%02d:00' $((step / 60 % 24)) $((step % 60)))
}

cli_set() { next_time; "$cli" set --write "$when" --apply --journal "$work/j" "$tree"; }
cli_shift() { "$cli" shift --write "+1s" --apply --journal "$work/j" "$tree"; }
# Each run copies the write time or the creation time onto the access time, in turn: the two
# differ (the write times are set apart first), and the reference sets the access times to yet
# another time, so every access time really changes.
flip=0
cli_copy_other() {
  flip=$((1 - flip))
  "$cli" copy-other --access-from "$([ $flip = 1 ] && echo write || echo create)" --apply \
    --journal "$work/j" "$tree"
}
touch_all() { next_time; find "$tree" -exec touch -h -m -d "$when" {} +; }
touch_access() { next_time; find "$tree" -exec touch -h -a -d "$when" {} +; }
cli_list() { "$cli" list --format tsv "$tree"; }
cli_list_text() { "$cli" list "$tree"; }
find_list() { find "$tree" -printf '%B@\t%A@\t%T@\t%p\n'; }

# pair NAME GOAL PROGRAM REFERENCE: rounds of both, alternating which goes first; prints the
# medians of both times and of the ratio.
pair() {
  local name=$1 goal=$2 program=$3 reference=$4 r a b
  local as=() bs=() ratios=()
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then time_run a "$program"; time_run b "$reference"
    else time_run b "$reference"; time_run a "$program"; fi
    as+=("$a"); bs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  printf '%-10s %-48s %8.3f s\n' "$name" "$5" "$(printf '%s\n' "${as[@]}" | median)"
  printf '%-10s %-48s %8.3f s\n' "" "$6" "$(printf '%s\n' "${bs[@]}" | median)"
  printf '%-10s %-48s %8.2f   (goal %s)\n' "" "ratio (median of $rounds paired rounds)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$goal"
}

echo "tree: $entries entries ($files files in folders of $per_folder), $(nproc) cores," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
cli_list >/dev/null; find_list >/dev/null  # warm the cache
pair list "<= 1.00" cli_list find_list \
  "stampwright-cli list --format tsv TREE" "find TREE -printf '%B@\\t%A@\\t%T@\\t%p\\n'"
pair list-text "(none)" cli_list_text find_list \
  "stampwright-cli list TREE (text, lined up)" "find TREE -printf '%B@\\t%A@\\t%T@\\t%p\\n'"
pair set "<= 1.00" cli_set touch_all \
  "stampwright-cli set --write T --apply TREE" "find TREE -exec touch -h -m -d T {} +"
pair shift "<= 1.00" cli_shift touch_all \
  "stampwright-cli shift --write +1s --apply TREE" "find TREE -exec touch -h -m -d T {} +"
find "$tree" -exec touch -h -m -d "2001-01-01 00:00:00" {} +
pair copy-other "<= 1.00" cli_copy_other touch_access \
  "stampwright-cli copy-other --access-from K --apply" "find TREE -exec touch -h -a -d T {} +"

if ((memory_files > 0)); then
  big=$work/big
  make_tree "$big" "$memory_files"
  peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { printf "%.1f", $2 / 1024 }'; }
  next_time
  cli_peak=$(peak "$cli" set --write "$when" --apply --journal "$work/big.journal" "$big")
  next_time
  touch_peak=$(peak find "$big" -exec touch -h -m -d "$when" {} +)
  printf '%-10s %-48s %8s MiB   (goal < 64 MiB)\n' memory \
    "set --apply on $(find "$big" | wc -l) entries, peak" "$cli_peak"
  printf '%-10s %-48s %8s MiB\n' "" "find -exec touch on the same tree, peak" "$touch_peak"
fi
