#!/usr/bin/env bash
# Builds the Windows zip and checks it holds exactly the program, its licence and the player's
# readme (UTF-8 with a BOM, CRLF, the facts a player needs), and that the program needs no DLL a
# Windows machine lacks.
# Usage: check_zip.sh BUILD-DIR SCRATCH OBJDUMP
set -euo pipefail
build=$1 scratch=$2 objdump=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$(dirname "$scratch")"
cpack -G ZIP -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch.log" ||
  { cat "$scratch.log"; fail "cpack failed"; }
zip=$scratch/nuberapo-0.01-windows.zip
[ -f "$zip" ] || fail "no $(basename "$zip")"

unzip -l "$zip"
# Exactly the program, its licence and the player's readme; not the developers' README.md.
top=nuberapo-0.01-windows
expected="$top/LICENSE
$top/README.txt
$top/nuberapo.exe"
listed=$(unzip -Z1 "$zip" | sort)
[ "$listed" = "$expected" ] || fail "the zip's files differ:
$(diff <(echo "$expected") <(echo "$listed") || true)"

unzip -q -o "$zip" -d "$scratch/unpacked"
readme=$scratch/unpacked/$top/README.txt
# Notepad reads it right only as UTF-8 with a BOM and CRLF line ends.
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt does not start with a UTF-8 BOM"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
lf=$(tr -cd '\n' <"$readme" | wc -c)
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] || fail "README.txt has $lf line ends, only $crlf of them CRLF"
grep -q $'\r[^\n]' "$readme" && fail "README.txt has a bare CR"
grep -q '@[A-Z_]*@' "$readme" && fail "README.txt has an unfilled @...@: $(grep -o '@[A-Z_]*@' "$readme" | head -n1)"
# What a player needs from it, in both languages: what to run, keys, mouse and About box, the
# version, the font for Japanese text, and that removing it is deleting the folder.
# A fact may wrap: English lines join with a space, Japanese ones with nothing.
text="$(tr -d '\r' <"$readme" | tr '\n' ' ')
$(tr -d '\r\n' <"$readme")"
for fact in 'ぬべらぽ！ バージョン 0.01' 'version 0.01' 'nuberapo.exe' '20 [0/250]' \
            '→（右矢印キー）' '←（左矢印キー）' 'Right arrow' 'Left arrow' \
            'バージョン情報' 'opens the About box' 'インストールは不要' 'Nothing to install' \
            '日本語の補助フォント' 'Japanese Supplemental Fonts' \
            'フォルダーごと削除' 'レジストリ' 'Delete the folder' 'no registry entries' 'no settings'; do
  grep -qF -- "$fact" <<<"$text" || fail "README.txt does not say '$fact'"
done

# Only DLLs every Windows has: a player unzipping the game has no MinGW runtime.
dlls=$("$objdump" -p "$scratch/unpacked/$top/nuberapo.exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|comctl32.dll|comdlg32.dll|ole32.dll|\
    oleaut32.dll|msvcrt.dll|imm32.dll|winmm.dll|uxtheme.dll|dwmapi.dll|shlwapi.dll|version.dll|\
    ucrtbase.dll|api-ms-win-*) ;;
    *) fail "nuberapo.exe needs $dll, which is not part of Windows" ;;
  esac
done
echo "zip OK: $(basename "$zip")"
