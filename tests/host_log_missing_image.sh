#!/usr/bin/env bash
# End to end: the real host, run with --log debug on a copy of the built
# resource tree that lacks one image the title scene names, must say which
# image is missing and which scene file asked for it; --log error must hide it.
# Usage: host_log_missing_image.sh KESTRAFIN_EXECUTABLE BUILT_ROOT WORK_DIR
set -euo pipefail
host=$1 root=$2 work=$3
image=Textures/Title/Title_BG.png
scene=Jsons/TitleManager.json

rm -rf "$work"
mkdir -p "$work"
cp -r "$root" "$work/ROOT"
if [ ! -f "$work/ROOT/res/$image" ]; then
  echo "the built tree has no res/$image any more: pick another image $scene names" >&2
  exit 1
fi
rm "$work/ROOT/res/$image"

run() { "$host" --headless --res "$work/ROOT" --save-dir "$work/save" --frames 5 "$@" 2>&1; }

out=$(run --log debug)
echo "$out"
if ! grep -F "$image" <<<"$out" | grep -qF "scene file $scene"; then
  echo "FAIL: no log line names both $image and $scene" >&2
  exit 1
fi

quiet=$(run --log error)
if grep -qF "$image" <<<"$quiet"; then
  echo "$quiet"
  echo "FAIL: --log error still shows the warning about $image" >&2
  exit 1
fi
echo "ok: the missing image and its scene file are named; --log error hides them"
