#!/usr/bin/env bash
# Draws Kestrune.exe's own pictures with ImageMagick: the program icon, the two hand cursors, the tool-bar
# pictures (enabled and disabled), the wizard button faces (plain and focused) and the panel frame.
# Usage: pictures.sh CONVERT OUT_DIR
set -euo pipefail
convert=$1 out=$2
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for f in "$font" "$bold"; do
  [ -f "$f" ] || { echo "pictures.sh: the font $f is missing (Debian package fonts-dejavu-core)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

face='#E6EAF0'      # the window's own colour: tool-bar pictures are masked by it
frame1='#8AA2C2'    # the panel frame, light to dark
frame2='#5A7396'
ink='#2B4A7A'

# The program icon: a print with a landscape on a blue tile.
icon() {  # icon SIZE OUT
  local s=$1 k
  k=$(awk "BEGIN{print $1/48}")
  "$convert" -size 48x48 xc:none \
    -fill '#2A5DB0' -draw 'roundrectangle 1,1 46,46 9,9' \
    -fill white -draw 'roundrectangle 8,11 40,37 2,2' \
    -fill '#7EC8FF' -draw 'rectangle 11,14 37,34' \
    -fill '#FFD166' -draw 'circle 31,19 31,22' \
    -fill '#4F9D3A' -draw 'polygon 11,34 20,22 28,34' -draw 'polygon 21,34 30,25 37,34' \
    -resize "${s}x${s}" "$2"
  : "$k"
}
for s in 16 32 48; do icon $s "$tmp/icon$s.png"; done
"$convert" "$tmp/icon16.png" "$tmp/icon32.png" "$tmp/icon48.png" "$out/kestrune.ico"

# The hand cursors: an open hand over a photo, and the hand closed on it.
cursor() {  # cursor OUT FINGERS_LENGTH
  local len=$2
  "$convert" -size 32x32 xc:none -stroke black -strokewidth 1 -fill white \
    -draw "roundrectangle 8,$((26 - len)) 12,20 2,2" -draw "roundrectangle 12,$((24 - len)) 16,20 2,2" \
    -draw "roundrectangle 16,$((24 - len)) 20,20 2,2" -draw "roundrectangle 20,$((26 - len)) 24,21 2,2" \
    -draw 'roundrectangle 8,16 24,29 4,4' -draw 'polygon 8,19 3,14 5,12 9,16' \
    -stroke none -draw 'rectangle 9,17 23,21' \
    "$tmp/cursor.png"
  "$convert" "$tmp/cursor.png" "cur:$1"
  # A cursor file is an icon file of type 2 whose entries carry the hot spot: the palm's centre.
  printf '\x02\x00' | dd of="$1" bs=1 seek=2 conv=notrunc status=none
  printf '\x10\x00\x10\x00' | dd of="$1" bs=1 seek=10 conv=notrunc status=none
}
cursor "$out/handover.cur" 14
cursor "$out/handdown.cur" 6

# Tool-bar pictures, 24 x 24 each, drawn on transparency, then put on the window's colour.
tb() {  # tb NAME DRAW...
  local name=$1
  shift
  "$convert" -size 24x24 xc:none -strokewidth 2 "$@" "$tmp/tb-$name.png"
}
arrowturn=(-fill none -stroke "$ink" -draw 'arc 4,5 20,21 200,470' -stroke none -fill "$ink" -draw 'polygon 1,9 9,9 5,15')
tb rotleft "${arrowturn[@]}" -fill '#7EC8FF' -stroke "$ink" -strokewidth 1 -draw 'rectangle 9,10 15,16'
"$convert" "$tmp/tb-rotleft.png" -flop "$tmp/tb-rotright.png"
tb crop -fill none -stroke "$ink" -strokewidth 3 -draw 'polyline 6,1 6,18 23,18' -draw 'polyline 1,6 18,6 18,23'
tb redeye -fill white -stroke "$ink" -strokewidth 1.5 -draw 'ellipse 12,12 10,6 0,360' \
  -fill '#D01818' -stroke none -draw 'circle 12,12 12,16' -fill black -draw 'circle 12,12 12,14' \
  -fill white -draw 'circle 13,11 13,11.8'
tb quickfix -stroke '#6B4A16' -strokewidth 3 -draw 'line 3,21 14,10' \
  -stroke none -fill '#F2B705' -draw 'polygon 17,1 19,6 24,7 20,10 21,15 17,12 13,15 14,10 10,7 15,6'
tb delete -fill '#D8DEE8' -stroke "$ink" -strokewidth 1.5 -draw 'polygon 5,7 19,7 17.5,22 6.5,22' \
  -draw 'roundrectangle 3,3 21,6 1,1' -fill none -draw 'line 9,10 9.5,19' -draw 'line 12,10 12,19' \
  -draw 'line 15,10 14.5,19' -fill '#D01818' -stroke none -draw 'rectangle 10,1 14,3'
magnifier=(-fill '#EAF4FF' -stroke "$ink" -strokewidth 2 -draw 'circle 10,10 10,17' -strokewidth 4 -draw 'line 15,15 22,22')
tb zoomin "${magnifier[@]}" -strokewidth 2 -draw 'line 6,10 14,10' -draw 'line 10,6 10,14'
tb zoomout "${magnifier[@]}" -strokewidth 2 -draw 'line 6,10 14,10'
tb fullscreen -fill '#7EC8FF' -stroke "$ink" -strokewidth 1 -draw 'rectangle 5,6 18,17' \
  -strokewidth 2 -fill none -draw 'polyline 1,6 1,1 6,1' -draw 'polyline 17,1 22,1 22,6' \
  -draw 'polyline 1,17 1,22 6,22' -draw 'polyline 17,22 22,22 22,17'
tb slideshow -fill '#2A5DB0' -stroke "$ink" -strokewidth 1 -draw 'roundrectangle 1,3 22,20 3,3' \
  -fill white -stroke none -draw 'polygon 9,7 17,12 9,17'
tb upload -fill '#2F7D4F' -stroke none -draw 'polygon 12,1 20,10 15,10 15,16 9,16 9,10 4,10' \
  -fill none -stroke "$ink" -strokewidth 2 -draw 'polyline 2,15 2,22 21,22 21,15'
tb share -fill '#FFF6D8' -stroke "$ink" -strokewidth 1.5 -draw 'rectangle 2,5 21,19' \
  -fill none -draw 'polyline 2,5 11.5,13 21,5'
tb prints -fill white -stroke "$ink" -strokewidth 1 -draw 'rectangle 7,2 22,14' -draw 'rectangle 4,5 19,17' \
  -draw 'rectangle 1,8 16,20' -fill '#7EC8FF' -stroke none -draw 'rectangle 3,10 14,18' \
  -fill '#4F9D3A' -draw 'polygon 3,18 8,13 13,18'
order=(rotleft rotright crop redeye quickfix delete zoomin zoomout fullscreen slideshow upload share prints)
strip=()
gray=()
for n in "${order[@]}"; do
  strip+=("$tmp/tb-$n.png")
  "$convert" "$tmp/tb-$n.png" -colorspace Gray -channel A -evaluate multiply 0.45 +channel "$tmp/tg-$n.png"
  gray+=("$tmp/tg-$n.png")
done
"$convert" "${strip[@]}" +append -background "$face" -alpha remove -alpha off "BMP3:$out/toolbar.bmp"
"$convert" "${gray[@]}" +append -background "$face" -alpha remove -alpha off "BMP3:$out/toolbar_gray.bmp"

# Wizard and dialog button faces, 80 x 26: Cancel, Back, Next, Finish, Select All, OK, Save.
button() {  # button OUT TOP BOTTOM EDGE TEXT
  "$convert" -size 80x26 xc:"$face" \
    \( -size 78x24 "gradient:$2-$3" \) -geometry +1+1 -composite \
    -fill none -stroke "$4" -draw 'roundrectangle 0,0 79,25 5,5' \
    -stroke none -fill white -font "$bold" -pointsize 11 -gravity center -annotate +0+0 "$5" \
    -alpha off "$1"
}
labels=("Cancel" "< Back" "Next >" "Finish" "Select All" "OK" "Save")
faces=()
focused=()
for i in "${!labels[@]}"; do
  button "$tmp/b$i.png" '#7C96BC' '#4D6891' '#3A527A' "${labels[$i]}"
  button "$tmp/f$i.png" '#5E9BE6' '#2C63B8' '#1C3F7A' "${labels[$i]}"
  faces+=("$tmp/b$i.png")
  focused+=("$tmp/f$i.png")
done
"$convert" "${faces[@]}" +append -alpha off "BMP3:$out/wizbuttons.bmp"
"$convert" "${focused[@]}" +append -alpha off "BMP3:$out/wizbuttons_focus.bmp"

# The panel frame, 15 x 15: 7-pixel corners round a 1-pixel middle; the band shades from light to dark.
"$convert" -size 15x15 xc:"$face" \
  \( -size 15x15 radial-gradient:"$frame1"-"$frame2" \) \
  \( -size 15x15 xc:black -fill white -draw 'roundrectangle 0,0 14,14 6,6' \) -composite \
  -fill none -stroke "$frame2" -draw 'roundrectangle 0,0 14,14 6,6' \
  -alpha off "BMP3:$out/frame.bmp"
