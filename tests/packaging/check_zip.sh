#!/usr/bin/env bash
# Builds the Windows zip and checks it holds exactly the program, its licence and the player's
# readme (UTF-8 with a BOM, CRLF, the facts a player needs), that the program needs no DLL a
# Windows machine lacks, and what Windows reads from it: the icon's sizes, the version strings and
# the manifest's execution level. Then builds the program again in a second tree: the two zips
# must be the same bytes.
# Usage: check_zip.sh BUILD-DIR SCRATCH OBJDUMP SOURCE-DIR TOOLCHAIN-FILE BUILD-TYPE
set -euo pipefail
build=$1 scratch=$2 objdump=$3 source_dir=$4 toolchain=$5 build_type=$6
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
expected="$top/LICENSE.txt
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
all_crlf() {
  local lf crlf
  lf=$(tr -cd '\n' <"$1" | wc -c)
  crlf=$(grep -c $'\r$' "$1" || true)
  [ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] || fail "$(basename "$1") has $lf line ends, only $crlf of them CRLF"
  grep -q $'\r[^\n]' "$1" && fail "$(basename "$1") has a bare CR"
  return 0
}
all_crlf "$readme"
license=$scratch/unpacked/$top/LICENSE.txt
all_crlf "$license"
[ "$(tr -d '\r' <"$license")" = "$(cat "$source_dir/LICENSE")" ] || fail "LICENSE.txt is not the licence"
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
            'フォルダーごと削除' 'レジストリ' 'Delete the folder' 'no registry entries' 'no settings' \
            'LICENSE.txt' 'Windows によって PC が保護されました' '「詳細情報」' '「実行」' \
            'Windows protected your PC' 'More info' 'Run anyway'; do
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

# What Explorer, the title bar and the properties dialog read from the program.
pe=$(/usr/bin/python3 "$(dirname "$0")/read_pe.py" "$scratch/unpacked/$top/nuberapo.exe") ||
  fail "read_pe.py could not read nuberapo.exe (scripts/setup.sh test installs python3-pefile)"
echo "$pe"
icons=$(jq -r '[.icons[] | "\(.width)x\(.height)x\(.bits)\(if .png then " png" else "" end)"] | join(",")' <<<"$pe")
[ "$icons" = "16x16x32,32x32x32,48x48x32,256x256x32 png" ] || fail "the program icon holds $icons"
[ "$(jq -c .execution_level <<<"$pe")" = '{"level":"asInvoker","uiAccess":"false"}' ] ||
  fail "the manifest asks for $(jq -c .execution_level <<<"$pe")"
holder=$(sed -n 's/^Copyright (c) [0-9]* //p' "$source_dir/LICENSE")
for pair in "CompanyName=$holder" "LegalCopyright=Copyright © $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
            "ProductName=ぬべらぽ！" "FileVersion=0.01"; do
  key=${pair%%=*} want=${pair#*=}
  got=$(jq -r --arg key "$key" '.versions[$key] // "(none)"' <<<"$pe")
  [ "$got" = "$want" ] || fail "the version resource's $key is '$got', not '$want'"
done

# A second build of the same source, in another folder and at another time, makes the same zip.
second=$scratch/second
cmake -S "$source_dir" -B "$second/build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE="$build_type" \
      -DNUBERAPO_TESTS=OFF >"$second.log" 2>&1 &&
  cmake --build "$second/build" --target nuberapo >>"$second.log" 2>&1 &&
  cpack -G ZIP -B "$second/out" --config "$second/build/CPackConfig.cmake" >>"$second.log" 2>&1 ||
  { tail -n 30 "$second.log"; fail "the second build failed"; }
cmp "$zip" "$second/out/$(basename "$zip")" || fail "two builds of the same source made different zips"
echo "zip OK: $(basename "$zip")"
