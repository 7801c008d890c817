#!/usr/bin/env bash
# The bash completion of tracelin-batch offers the commands, each command's options, and the
# files each takes by extension.  completion_test.sh COMPLETION_FILE
set -uo pipefail
compopt() { :; }  # only a running completion may set its options
source "$1"
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir sub 'two words'
touch HOUSE.OBY draw.oby LOGO.MSP photo.png DOT9.RDV plotter.vdv notes.txt

failed=0
# Completes the line (the word under the cursor is its last, empty after a blank) and compares
# the offers, sorted, with the expected ones.
expect() {
  local line=$1 expected=$2
  # As bash cuts them: at blanks, and around = and :.
  read -ra COMP_WORDS <<<"$(sed 's/[=:]/ & /g' <<<"$line")"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _tracelin_batch
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
  if [ "$got" != "$expected" ]; then
    echo "'$line': got '$got', expected '$expected'"
    failed=1
  fi
}

expect 'tracelin-batch ' 'convert|plot|print|render'
expect 'tracelin-batch pl' 'plot'
expect 'tracelin-batch --drive C=c pr' 'print'
expect 'tracelin-batch --hea' '--headless'
expect 'tracelin-batch render ' 'HOUSE.OBY|draw.oby|sub|two words'
expect 'tracelin-batch render H' 'HOUSE.OBY'
expect 'tracelin-batch plot a.oby -o x.plt ' 'HOUSE.OBY|draw.oby|sub|two words'
expect 'tracelin-batch --lpt1 raw:out/ print ' 'LOGO.MSP|sub|two words'
expect 'tracelin-batch --drive D=in --cwd D:\\ render -o ' 'DOT9.RDV|HOUSE.OBY|LOGO.MSP|draw.oby|notes.txt|photo.png|plotter.vdv|sub|two words'
expect 'tracelin-batch convert ' 'LOGO.MSP|photo.png|sub|two words'
expect 'tracelin-batch print LOGO.MSP --driver ' 'DOT9.RDV|sub|two words'
expect 'tracelin-batch plot HOUSE.OBY --driver ' 'plotter.vdv|sub|two words'
expect 'tracelin-batch render HOUSE.OBY --out-dir ' 'sub|two words'
expect 'tracelin-batch render --no' '--no-partial'
expect 'tracelin-batch print --' '--driver|--help|--jobs|--out-dir|--version'
expect 'tracelin-batch convert a.png --to ' 'msp|pdf|png'
expect 'tracelin-batch render a.oby --adapter ' '1|2|3|4|5|6'
expect 'tracelin-batch --adapter-limit ' 'cga|ega|vga'
expect 'tracelin-batch plot a.oby --copies ' ''
exit $failed
