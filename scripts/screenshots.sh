#!/usr/bin/env bash
# Photographs every window and dialog of the program under a virtual X server and writes the PNG
# files to docs/screenshots/. Needs xvfb (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# A build of its own: only the program, optimised. STAMPWRIGHT_SCREENSHOT_BUILD names a build
# folder that exists already (a developer's), to save building everything again.
build=${STAMPWRIGHT_SCREENSHOT_BUILD:-build/screenshots}
if [ -z "${STAMPWRIGHT_SCREENSHOT_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTAMPWRIGHT_BUILD_TESTS=OFF \
    -DSTAMPWRIGHT_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target stampwright-screenshots

sample=$(mktemp -d /tmp/stampwright-sample-XXXXXX)
config=$(mktemp -d /tmp/stampwright-config-XXXXXX)
trap 'rm -rf "$sample" "$config"' EXIT

# A small sample tree with known times.
mkdir -p "$sample/Holiday 2019/raw" "$sample/Reports"
printf '%*s' 2400000 '' > "$sample/Holiday 2019/beach.jpg"
printf '%*s' 1800000 '' > "$sample/Holiday 2019/harbour.jpg"
printf '%*s' 9000000 '' > "$sample/Holiday 2019/raw/beach.cr2"
printf '%*s' 52000 '' > "$sample/Reports/annual.pdf"
printf '%*s' 1200 '' > "$sample/Reports/notes.txt"
printf '%*s' 800 '' > "$sample/readme.md"
touch -d '2019-08-14 10:31:07' "$sample/Holiday 2019/beach.jpg" "$sample/Holiday 2019/raw/beach.cr2"
touch -d '2019-08-15 18:02:44' "$sample/Holiday 2019/harbour.jpg"
touch -d '2023-03-01 09:00:00' "$sample/Reports/annual.pdf"
touch -d '2024-11-20 16:45:12' "$sample/Reports/notes.txt" "$sample/readme.md"
touch -d '2019-08-16 08:00:00' "$sample/Holiday 2019/raw" "$sample/Holiday 2019"
touch -d '2024-11-20 16:45:12' "$sample/Reports"

mkdir -p docs/screenshots
# The program keeps its configuration beside itself when it can; keep the build folder clean.
cp "$build/src/gui/stampwright-screenshots" "$config/stampwright-screenshots"
LC_ALL=en_US.UTF-8 TZ=Europe/Berlin \
  STAMPWRIGHT_SCREENSHOTS="$root/docs/screenshots" STAMPWRIGHT_SAMPLE="$sample" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$config/stampwright-screenshots"
ls -l docs/screenshots
