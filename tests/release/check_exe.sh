#!/usr/bin/env bash
# tests/release/check_exe.sh EXE VERSION: what an antivirus looks at in the release exe, each
# read with the MinGW binutils. It fails, naming what is wrong, unless
# - every section is one the linker itself makes (no packer's sections) and the entry point is in
#   .text; no section is both code and writable (no self-modifying code); DEP and ASLR are on;
#   there is no debug directory (no path of the build machine);
# - the version resource names company, description, product, original file name and both
#   versions, the product version being VERSION;
# - the manifest asks to run as the invoker, with no elevation and no UI access;
# - the imports are exactly those listed in imports.txt beside this script.
set -uo pipefail
exe="$1" version="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
problems=0
fail() {
  echo "check_exe: $*" >&2
  problems=$((problems + 1))
}

headers="$("$objdump" -p "$exe")" || {
  echo "check_exe: objdump cannot read $exe" >&2
  exit 1
}
resources="$("$windres" -i "$exe" -O rc)" || fail "windres cannot read the resources"

check_sections() {
  local standard=" .text .data .rdata .pdata .xdata .bss .idata .CRT .tls .rsrc .reloc " name
  # objdump -h: a line with the name, then one with the flags.
  while read -r name; do
    [[ "$standard" == *" $name "* ]] || fail "section $name is not one the linker makes"
  done < <("$objdump" -h "$exe" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
  while read -r name; do
    fail "section $name is code and writable"
  done < <("$objdump" -h "$exe" | awk '$1 ~ /^[0-9]+$/ { name = $2; next }
             name && /CODE/ && !/READONLY/ { print name } { name = "" }')
  local entry text_start text_size
  entry=$((16#$(awk '$1 == "AddressOfEntryPoint" { print $2 }' <<<"$headers")))
  read -r text_start text_size < <("$objdump" -h "$exe" |
    awk '$2 == ".text" { print "0x" $4, "0x" $3 }')
  local base=$((16#$(awk '$1 == "ImageBase" { print $2 }' <<<"$headers")))
  ((entry + base >= text_start && entry + base < text_start + text_size)) ||
    fail "the entry point is outside .text"
  grep -q NX_COMPAT <<<"$headers" || fail "DEP (NX_COMPAT) is off"
  grep -q DYNAMIC_BASE <<<"$headers" || fail "ASLR (DYNAMIC_BASE) is off"
  grep -qE '^Entry 6 0+ 0+ Debug Directory' <<<"$headers" || fail "the exe has a debug directory"
}

# version_value NAME: the text of VALUE "NAME" in the version resource.
version_value() {
  sed -nE "s/^ *VALUE \"$1\", \"(.*)\"$/\1/p" <<<"$resources"
}

check_version_resource() {
  local name
  for name in CompanyName FileDescription FileVersion ProductName ProductVersion; do
    [[ -n "$(version_value "$name")" ]] || fail "the version resource has no $name"
  done
  [[ "$(version_value OriginalFilename)" == motrelle.exe ]] ||
    fail "the version resource's OriginalFilename is not motrelle.exe"
  [[ "$(version_value ProductVersion)" == "$version" ]] ||
    fail "the version resource's ProductVersion is not $version"
  [[ "$(version_value FileVersion)" == "$version".* ]] ||
    fail "the version resource's FileVersion does not begin with $version"
}

check_manifest() {
  # windres writes the manifest as quoted lines with doubled quotes.
  grep -q 'requestedExecutionLevel level=""asInvoker"" uiAccess=""false""' <<<"$resources" ||
    fail "the manifest does not ask to run as the invoker without UI access"
}

# "DLL function" for every import, in byte order.
imports_of_exe() {
  awk '/DLL Name:/ { dll = $3; next } dll && /^\t[0-9a-f]+\t/ { print dll, $3 }' <<<"$headers" |
    LC_ALL=C sort
}

check_imports() {
  local listed
  listed="$(grep -vE '^(#|$)' "$here/imports.txt" | LC_ALL=C sort)"
  local changes
  changes="$(diff <(echo "$listed") <(imports_of_exe) | grep '^[<>]')"
  [[ -z "$changes" ]] && return 0
  fail "the imports differ from tests/release/imports.txt (> new in the exe, < gone):"
  echo "$changes" >&2
}

check_sections
check_version_resource
check_manifest
check_imports
((problems == 0)) || exit 1
echo "check_exe: $exe: sections, version resource, manifest," \
  "and $(imports_of_exe | wc -l) imports as listed"
