#!/usr/bin/env bash
# A picture of a page of the companion programs, as headless Chromium shows it.
#
#   tools/report/screenshot.sh PAGE PICTURE [WIDTH,HEIGHT]
#
# The window defaults to 1200,1420. Chromium is CHROMIUM, or chromium on PATH.
set -euo pipefail

page="$(realpath "$1")"
picture="$(realpath -m "$2")"
window="${3:-1200,1420}"
chromium="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
if [ -z "$chromium" ]; then
  echo "no chromium found (set CHROMIUM or put chromium on PATH)" >&2
  exit 1
fi
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox) # Chromium's sandbox refuses to run as root
"$chromium" "${sandbox[@]}" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
  --force-device-scale-factor=1 --window-size="$window" --screenshot="$picture" "file://$page" \
  2>/dev/null
echo "screenshot written to $picture"
