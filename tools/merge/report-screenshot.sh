#!/usr/bin/env bash
# The picture of a merge page in the README: writes three small folders (an armor table that
# both mods change, with a conflict settled in the conflicts file and one left open, a wide skills
# table with a few changes from each side, and a table only one mod has), merges them, settles a
# conflict, merges again with --settled and --html and takes a screenshot of the page with
# headless Chromium.
#
#   tools/merge/report-screenshot.sh [PROGRAM [PICTURE [WIDTH,HEIGHT]]]
#
# PROGRAM defaults to build/txtrebuild-merge, PICTURE to docs/merge-report.png, the window to
# 1200,1400. Chromium is CHROMIUM, or chromium on PATH (tools/report/picture-kit.sh).
set -euo pipefail

source "$(dirname "$0")/../report/picture-kit.sh"
picture_start build/txtrebuild-merge docs/merge-report.png 1200,1400 "$@"
mkdir template mod1 mod2

printf 'name\tcode\tcost\tminac\tmaxac\nCap\tcap\t10\t3\t5\nSkull Cap\tskp\t20\t8\t11\nHelm\thlm\t30\t15\t18\nQuilted Armor\tqui\t40\t8\t11\n' \
  >template/armor.txt
# mod1: a better cap, a dearer skull cap, no quilted armor, a new helm.
printf 'name\tcode\tcost\tminac\tmaxac\nCap\tcap\t10\t3\t7\nSkull Cap\tskp\t25\t8\t11\nHelm\thlm\t30\t15\t18\nGreat Helm\tghm\t50\t30\t35\n' \
  >mod1/armor.txt
# mod2: another price for the skull cap, a better helm and quilted armor, a level column.
printf 'name\tcode\tcost\tminac\tmaxac\tlevel\nCap\tcap\t10\t3\t5\t1\nSkull Cap\tskp\t22\t8\t11\t5\nHelm\thlm\t30\t15\t20\t11\nQuilted Armor\tqui\t40\t9\t11\t1\n' \
  >mod2/armor.txt
printf 'code\tname\ngcv\tChipped Amethyst\n' >mod1/gems.txt
# A wide table: 40 columns, 30 rows, a few cells changed by each mod.
wide_table template/skills.txt 0
wide_table mod1/skills.txt 'r * c % 37 == 5'
wide_table mod2/skills.txt '(r * c % 41 == 7) * 2'

"$program" template mod1 mod2 merged >/dev/null || true
# The modder settles the price of the skull cap: mod2's.
sed -i 's/^\(armor.txt\tSkull Cap\tcost\t.*\t\)\t\r$/\1theirs\t\r/' conflicts.txt
"$program" --settled conflicts.txt --html report.html template mod1 mod2 merged >/dev/null || true
take_picture report.html
