#!/usr/bin/env bash
# The picture of a changes page in the README: writes two small folders (the README's example
# weapons table, an armor table with a trailing space, a lone carriage return and a
# Windows-1252 byte, and a wide skills table with a few changes), runs txtrebuild-changes --html
# on them and takes a screenshot of the page with headless Chromium.
#
#   tools/changes/report-screenshot.sh [PROGRAM [PICTURE [WIDTH,HEIGHT]]]
#
# PROGRAM defaults to build/txtrebuild-changes, PICTURE to docs/changes-report.png, the window
# to 1200,1420. Chromium is CHROMIUM, or chromium on PATH (tools/report/screenshot.sh).
set -euo pipefail

program="${1:-build/txtrebuild-changes}"
picture="${2:-docs/changes-report.png}"
window="${3:-1200,1420}"
screenshot="$(realpath "$(dirname "$0")/../report/screenshot.sh")"
program="$(realpath "$program")"
picture="$(realpath -m "$picture")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/template" "$work/txt"
cd "$work"

printf 'name\tcost\tspeed\told\naxe\t10\t5\tx\nbow\t20\t7\ty\nclub\t5\t3\t\n' >template/weapons.txt
printf 'name\tspeed\tcost\tnew\nclub\t3\t6\tn\naxe\t5\t10\t\ndart\t1\t2\tz\n' >txt/weapons.txt
printf 'code\tname\tnote\r\nlea\tLeather Armor\t\r\nstu\tStudded Leather\tfine\r\nrng\tRing Mail\tplain\r\n' \
  >template/armor.txt
printf 'code\tname\tnote\r\nlea\tLeather Armor\t\r\nstu\tStudded Leather \tfine\r\nrng\tRing\rMail\tcaf\xe9\r\n' \
  >txt/Armor.txt
printf 'code\n' >txt/gems.txt
# A wide table: 40 columns, 30 rows, a few cells changed.
for side in template txt; do
  {
    printf 'skill'
    for c in $(seq 1 39); do printf '\tparam%d' "$c"; done
    printf '\n'
    for r in $(seq 1 30); do
      printf 'skill%02d' "$r"
      for c in $(seq 1 39); do
        value=$((r * 7 + c))
        if [ "$side" = txt ] && { [ $((r * c % 37)) = 5 ] || [ "$r" = 12 ] && [ "$c" -gt 30 ]; }; then value=$((value + 1)); fi
        printf '\t%d' "$value"
      done
      printf '\n'
    done
  } >"$side/skills.txt"
done

"$program" --html report.html template txt >/dev/null
"$screenshot" report.html "$picture" "$window"
