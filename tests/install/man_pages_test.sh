#!/usr/bin/env bash
# The manual pages render without a warning, and each names every option its program's --help
# lists.  man_pages_test.sh MAN_DIR BIN_DIR
set -uo pipefail
man_dir=$1 bin_dir=$2
failed=0
for program in tracelin qpe tracelin-batch; do
  page=$man_dir/$program.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$program(1) warns:"$'\n'"$warnings"
    failed=1
  fi
  # Wide lines, so that no option is broken across two.
  text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null | col -b)
  options=$("$bin_dir/$program" --help | grep -oE -- '(^|[][ |(])--?[a-z][a-z0-9-]*' |
    sed -E 's/^[][ |(]//' | sort -u)
  [ -n "$options" ] || { echo "$program --help lists no options"; failed=1; }
  for option in $options; do
    if ! grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" <<<"$text"; then
      echo "$program(1) does not name $option"
      failed=1
    fi
  done
done
exit $failed
