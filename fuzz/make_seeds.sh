#!/usr/bin/env bash
# Fills a seed folder for every fuzz target from the repository's own files and what the build
# makes of them (the fonts and sample pictures), so that nothing big is kept in the repository.
#   fuzz/make_seeds.sh BUILD_DIR SEED_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seeds=$2
share=$build/share/tracelin

rm -rf "$seeds"
for target in "$top"/fuzz/*.cpp; do
  mkdir -p "$seeds/$(basename "$target" .cpp)"
done

scripts=("$top"/data/install/MACROS/*.OBY "$top"/tests/e2e/scripts/*.OBY)
cp "${scripts[@]}" "$seeds/script_file/"
cp "${scripts[@]}" "$seeds/script_plot/"
# Every distinct script line on its own.
cat "${scripts[@]}" | tr -d '\r' | sort -u | split -l 1 -a 4 - "$seeds/command_line/line-"

cp "$share"/MACROS/*.MSP "$seeds/picture_file/"
# Any bytes draw a picture for the fill; the pictures' bytes give many shapes to start from.
cp "$share"/MACROS/*.MSP "$seeds/flood_fill/"
# The plain form other programs write, made by the converter from a sample.
"$build/bin/tracelin-batch" convert "$share/MACROS/LOGO.MSP" "$seeds/picture_file/logo.png" \
  >/dev/null 2>&1
"$build/bin/tracelin-batch" convert "$seeds/picture_file/logo.png" \
  "$seeds/picture_file/PLAIN.MSP" --plain >/dev/null 2>&1
rm -f "$seeds/picture_file/logo.png"

cp "$share"/*.FON "$seeds/font_file/"
cp "$top"/data/install/*.RDV "$top"/data/install/*.VDV "$seeds/driver_file/"
for config in "$top"/tests/fixtures/config/*/TRACELIN.CFG; do
  cp "$config" "$seeds/config_record/$(basename "$(dirname "$config")").CFG"
done
cp "$top"/data/install/MACROS/*.DAT "$seeds/chart_table/"
cp "$top"/data/install/MACROS/*.VW "$seeds/view_list/"
cp "$top"/data/install/*.DIA "$seeds/text_file/"

# The event scripts the end-to-end and host tests give as string literals, one per test file.
for source in "$top"/tests/e2e/*.cpp "$top"/tests/host/*.cpp; do
  grep -ohE '"(key|type|hold|release|numlock|capslock|move|mickeys|press|click|drag|tablet|wait|pause|shot|printer|quit)( [^"]*)?(\\n)?"' \
    "$source" | sed -e 's/^"//' -e 's/"$//' -e 's/\\n/\n/g' >"$seeds/event_script/$(basename "$source" .cpp)" || true
done
find "$seeds/event_script" -empty -delete

# Print and plot jobs as the shipped drivers make them, each after the byte of its device type.
jobs=$(mktemp -d)
# job_seed DRIVER COMMAND INPUT: the job of COMMAND (print or plot) on INPUT through DRIVER.
job_seed() {
  local driver=$1 command=$2 input=$3 type
  type=$(sed -n 's/^QV01=\([0-9]\).*/\1/p' "$driver" | tr -d '\r')
  "$build/bin/tracelin-batch" "$command" "$input" --driver "$driver" -o "$jobs/job" \
    >/dev/null 2>&1 || return 0
  { printf "\\$(printf '%03o' "$type")"; cat "$jobs/job"; } \
    >"$seeds/printer_job/$(basename "${driver%.*}")"
}
for driver in "$top"/data/install/*.RDV; do job_seed "$driver" print "$share/MACROS/LOGO.MSP"; done
for driver in "$top"/data/install/*.VDV; do
  job_seed "$driver" plot "$top/data/install/MACROS/HOUSE.OBY"
done
rm -rf "$jobs"
