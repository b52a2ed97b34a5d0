#!/usr/bin/env bash
# tests/release/reproducible.sh SCRATCH: scripts/release run twice on the committed HEAD, each
# time in a fresh clone of its own under SCRATCH (folders of different names and lengths, built
# one after the other, the second under another umask, time zone and locale), must give the same
# SHA256SUMS, zip and exe byte for byte; the zip holds what a user needs, the exe's link time
# stamp is the commit's time, and the exe passes check_exe.sh. Where builds differ it names the
# offsets and the exe's sections they fall in.
set -uo pipefail
scratch="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
head="$(git -C "$root" rev-parse HEAD)" || exit 1
[[ -z "$(git -C "$root" status --porcelain)" ]] ||
  echo "reproducible: the tree has changes not committed; only the commit $head is built" >&2

# release_in DIR [ENV...]: a fresh clone of HEAD in DIR, released with the environment given.
release_in() {
  local dir="$1" started=$SECONDS
  shift
  git clone -q --no-checkout "$root" "$dir" && git -C "$dir" checkout -q --detach "$head" ||
    return 1
  (cd "$dir" && env -u SOURCE_DATE_EPOCH "$@" ./scripts/release) >"$dir.log" 2>&1 || {
    tail -n 30 "$dir.log" >&2
    return 1
  }
  echo "reproducible: built in $dir in $((SECONDS - started)) s" >&2
}

# section_at EXE OFFSET: the section whose bytes in the file hold OFFSET, or "headers".
section_at() {
  local _ name size start
  while read -r _ name size _ _ start _; do
    if ((16#$start > 0 && $2 >= 16#$start && $2 < 16#$start + 16#$size)); then
      echo "$name"
      return
    fi
  done < <(x86_64-w64-mingw32-objdump -h "$1" | awk '$1 ~ /^[0-9]+$/')
  echo headers
}

# show_differences FILE1 FILE2: the first differing bytes (cmp counts from 1).
show_differences() {
  cmp -s "$1" "$2" && return 0
  echo "reproducible: $(basename "$1") differs at $(cmp -l "$1" "$2" | wc -l) bytes:" >&2
  local offset
  while read -r offset _; do
    if [[ "$1" == *.exe ]]; then
      echo "  offset $((offset - 1)) in $(section_at "$1" $((offset - 1)))" >&2
    else
      echo "  offset $((offset - 1))" >&2
    fi
  done < <(cmp -l "$1" "$2" | head -n 12)
  return 1
}

# PE time stamp: 4 bytes at 8 past the PE signature, whose offset is at 0x3c.
link_time() {
  local pe
  pe=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -tu4 -j $((pe + 8)) -N 4 "$1" | tr -d ' '
}

first="$scratch/a" second="$scratch/second-clone-in-a-longer-folder"
release_in "$first" || exit 1
release_in "$second" TZ=Pacific/Chatham LC_ALL=C.UTF-8 bash -c 'umask 0077 && exec "$@"' _ ||
  exit 1
problems=0
for file in release/SHA256SUMS release-build/motrelle.exe; do
  show_differences "$first/build/$file" "$second/build/$file" || problems=$((problems + 1))
done
zip="$(ls "$first"/build/release/motrelle-*-win64.zip)"
show_differences "$zip" "$second/build/release/$(basename "$zip")" || problems=$((problems + 1))
cat "$first/build/release/SHA256SUMS" >&2

expected="LICENSE README.txt motrelle.exe resources/icon.ico resources/icon.png"
listed="$(unzip -Z1 "$zip" | tr '\n' ' ')"
[[ "$listed" == "$expected " ]] || {
  echo "reproducible: the zip holds $listed instead of $expected" >&2
  problems=$((problems + 1))
}
commit_time="$(git -C "$root" log -1 --format=%ct "$head")"
exe="$first/build/release-build/motrelle.exe"
[[ "$(link_time "$exe")" == "$commit_time" ]] || {
  echo "reproducible: the exe's link time $(link_time "$exe") is not the commit's $commit_time" >&2
  problems=$((problems + 1))
}
version="$(basename "$zip" -win64.zip)"
"$here/check_exe.sh" "$exe" "${version#motrelle-}" || problems=$((problems + 1))
((problems == 0))
