#!/usr/bin/env bash
# Builds the Windows zip and checks it holds the program and its papers, and that the program
# needs no DLL a Windows machine lacks.
# Usage: check_zip.sh BUILD-DIR SCRATCH SOURCE-DIR OBJDUMP
set -euo pipefail
build=$1 scratch=$2 source=$3 objdump=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$(dirname "$scratch")"
cpack -G ZIP -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch.log" ||
  { cat "$scratch.log"; fail "cpack failed"; }
zip=$scratch/nuberapo-0.01-windows.zip
[ -f "$zip" ] || fail "no $(basename "$zip")"

unzip -l "$zip"
listed=$(unzip -Z1 "$zip")
want=(nuberapo.exe LICENSE)
[ -f "$source/README.md" ] && want+=(README.md)
for f in "${want[@]}"; do
  grep -qx "nuberapo-0.01-windows/$f" <<<"$listed" || fail "$f is not in the zip"
done

# Only DLLs every Windows has: a player unzipping the game has no MinGW runtime.
unzip -q -o "$zip" -d "$scratch/unpacked"
# A player on a Windows without Japanese fonts learns from the readme where the texts come from.
if [ -f "$source/README.md" ]; then
  grep -q '^### Japanese text on Windows' "$scratch/unpacked/nuberapo-0.01-windows/README.md" ||
    fail "the zip's README.md does not say which font Windows needs"
fi
dlls=$("$objdump" -p "$scratch/unpacked/nuberapo-0.01-windows/nuberapo.exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|comctl32.dll|comdlg32.dll|ole32.dll|\
    oleaut32.dll|msvcrt.dll|imm32.dll|winmm.dll|uxtheme.dll|dwmapi.dll|shlwapi.dll|version.dll|\
    ucrtbase.dll|api-ms-win-*) ;;
    *) fail "nuberapo.exe needs $dll, which is not part of Windows" ;;
  esac
done
echo "zip OK: $(basename "$zip")"
