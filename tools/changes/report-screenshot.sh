#!/usr/bin/env bash
# The picture of a changes page in the README: writes two small folders (the README's example
# weapons table, an armor table with a trailing space, a lone carriage return and a
# Windows-1252 byte, and a wide skills table with a few changes), runs txtrebuild-changes --html
# on them and takes a screenshot of the page with headless Chromium.
#
#   tools/changes/report-screenshot.sh [PROGRAM [PICTURE [WIDTH,HEIGHT]]]
#
# PROGRAM defaults to build/txtrebuild-changes, PICTURE to docs/changes-report.png, the window
# to 1200,1420. Chromium is CHROMIUM, or chromium on PATH (tools/report/picture-kit.sh).
set -euo pipefail

source "$(dirname "$0")/../report/picture-kit.sh"
picture_start build/txtrebuild-changes docs/changes-report.png 1200,1420 "$@"
mkdir template txt

printf 'name\tcost\tspeed\told\naxe\t10\t5\tx\nbow\t20\t7\ty\nclub\t5\t3\t\n' >template/weapons.txt
printf 'name\tspeed\tcost\tnew\nclub\t3\t6\tn\naxe\t5\t10\t\ndart\t1\t2\tz\n' >txt/weapons.txt
printf 'code\tname\tnote\r\nlea\tLeather Armor\t\r\nstu\tStudded Leather\tfine\r\nrng\tRing Mail\tplain\r\n' \
  >template/armor.txt
printf 'code\tname\tnote\r\nlea\tLeather Armor\t\r\nstu\tStudded Leather \tfine\r\nrng\tRing\rMail\tcaf\xe9\r\n' \
  >txt/Armor.txt
printf 'code\n' >txt/gems.txt
# A wide table: 40 columns, 30 rows, a few cells changed.
wide_table template/skills.txt 0
wide_table txt/skills.txt '(r * c % 37 == 5 || r == 12) && c > 30'

"$program" --html report.html template txt >/dev/null
take_picture report.html
