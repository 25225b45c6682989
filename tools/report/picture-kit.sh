# What the scripts that make the pages' pictures share (sourced, not run):
#
#   picture_start PROGRAM PICTURE WIDTH,HEIGHT "$@"
#       the arguments (program, picture, window: the three given are the defaults), then a scratch
#       folder made and entered ($work, removed at the end);
#   wide_table FILE BUMP
#       writes a table of 40 columns and 30 rows (skill01.., param1..) whose cell of row r and
#       column c is r * 7 + c + (BUMP), BUMP an arithmetic expression of r and c;
#   take_picture PAGE
#       the screenshot of PAGE with headless Chromium (CHROMIUM, or chromium on PATH).

picture_start() {
  program="$(realpath "${4:-$1}")"
  picture="$(realpath -m "${5:-$2}")"
  window="${6:-$3}"
  chromium="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
  if [ -z "$chromium" ]; then
    echo "no chromium found (set CHROMIUM or put chromium on PATH)" >&2
    exit 1
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

wide_table() {
  local r c
  {
    printf 'skill'
    for c in $(seq 1 39); do printf '\tparam%d' "$c"; done
    printf '\n'
    for r in $(seq 1 30); do
      printf 'skill%02d' "$r"
      for c in $(seq 1 39); do printf '\t%d' $((r * 7 + c + ($2))); done
      printf '\n'
    done
  } >"$1"
}

take_picture() {
  local sandbox=()
  [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox) # Chromium's sandbox refuses to run as root
  "$chromium" "${sandbox[@]}" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
    --force-device-scale-factor=1 --window-size="$window" --screenshot="$picture" "file://$work/$1" \
    2>/dev/null
  echo "screenshot written to $picture"
}
