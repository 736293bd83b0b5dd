#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, if any is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libpugixml-dev libgtest-dev libgmock-dev
          libbenchmark-dev locales-all tzdata xvfb xauth fonts-dejavu-core desktop-file-utils
          dpkg-dev clang-format git
          # The fuzz preset: clang with libFuzzer and the sanitizers' runtime.
          clang libclang-rt-14-dev
          # File systems the creation-time tests make and mount as images (FUSE and loop devices).
          ntfs-3g fuse3 e2fsprogs xfsprogs btrfs-progs exfat-fuse exfatprogs dosfstools
          # Photo and video dates: the libraries, and the programs that make the test fixtures.
          libexiv2-dev libavformat-dev exiv2 ffmpeg
          # The allocator the command line is linked with (its threads make and free many
          # small blocks each).
          libjemalloc-dev
          # /usr/bin/time -v: the peak memory the command-line benchmark prints.
          time)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
