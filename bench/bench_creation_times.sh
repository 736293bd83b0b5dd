#!/usr/bin/env bash
# Runs bench_creation_times on a fresh NTFS image mounted with ntfs-3g (as root), then on a
# temporary folder for comparison. Usage: bench/bench_creation_times.sh BUILD_DIR [folders files]
set -euo pipefail
build=${1:?build folder with bench/bench_creation_times}
shift
work=$(mktemp -d /tmp/stampwright-bench-ntfs-XXXXXX)
cleanup() {
  umount "$work/mnt" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mnt"
truncate -s 512M "$work/ntfs.img"
mkntfs --force --quick --quiet "$work/ntfs.img" 2>/dev/null
mount -t ntfs-3g -o loop "$work/ntfs.img" "$work/mnt"
"$build/bench/bench_creation_times" "$work/mnt" "$@"
umount "$work/mnt"
"$build/bench/bench_creation_times" "$work" "$@"
