#!/bin/sh
# Every named page exists and formats without a single warning of man's formatter.
#   check_man_pages.sh DIR PAGE...
set -eu
dir=$1
shift
for page in "$@"; do
    file=$dir/$page.1.gz
    [ -s "$file" ] || { echo "missing manual page $file"; exit 1; }
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$file:"; echo "$warnings"; exit 1; }
    # A page without its sections is an empty shell, however cleanly it formats.
    text=$(MANWIDTH=80 man -E UTF-8 -l -Tutf8 "$file" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
        printf '%s\n' "$text" | grep -qx "$section" || { echo "$file: no $section section"; exit 1; }
    done
done
