#!/usr/bin/env bash
# Draws the resource library's pictures (splash, screen-saver samples, wizard and promotion pictures) with
# ImageMagick into a folder, as baseline JPEG files.
# Usage: pictures.sh CONVERT OUT_DIR
set -euo pipefail
convert=$1 out=$2
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for f in "$font" "$bold"; do
  [ -f "$f" ] || { echo "pictures.sh: the font $f is missing (Debian package fonts-dejavu-core)" >&2; exit 1; }
done
jpeg=(-strip -interlace none -sampling-factor 2x2 -quality 88)

# A photo print: a white-framed picture with a soft shadow, turned by an angle.
print() {  # print OUT W H TOP BOTTOM ANGLE
  "$convert" -size "$(($2 - 16))x$(($3 - 16))" "gradient:$4-$5" -bordercolor white -border 8 \
    \( +clone -background '#00000080' -shadow 60x4+4+4 \) +swap -background none -layers merge +repage \
    -rotate "$6" "$1"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Splash and about box: a fan of prints over an evening sky, the name and what the program does.
print "$tmp/p1.png" 150 112 '#ffd27a' '#e0602a' -12
print "$tmp/p2.png" 150 112 '#9fe0ff' '#2f8f4f' 4
print "$tmp/p3.png" 150 112 '#ffe9f0' '#b0306a' 16
"$convert" -size 500x359 gradient:'#1d3f8a'-'#5fa8e0' \
  "$tmp/p1.png" -geometry +40+150 -composite \
  "$tmp/p2.png" -geometry +170+165 -composite \
  "$tmp/p3.png" -geometry +300+150 -composite \
  -font "$bold" -pointsize 58 -fill white -annotate +40+95 'Kestrune' \
  -font "$font" -pointsize 17 -fill '#e8f1ff' -annotate +44+128 'Gather, touch up and share your digital photos' \
  -pointsize 13 -fill '#dce8ff' -annotate +40+340 'Version 3.0' \
  "${jpeg[@]}" "$out/splash.jpg"

# Screen-saver samples: a meadow at noon and a sunset over the sea.
"$convert" -size 320x240 gradient:'#7ec8ff'-'#e8f6ff' \
  -fill '#fff6c0' -draw 'circle 250,50 250,72' \
  -fill '#4f9d3a' -draw 'ellipse 80,250 200,90 0,360' \
  -fill '#3c7f2c' -draw 'ellipse 260,260 190,100 0,360' \
  -fill '#2e6423' -draw 'polygon 150,240 175,150 200,240' \
  "${jpeg[@]}" "$out/sssample1.jpg"
"$convert" -size 320x240 gradient:'#3a1f5c'-'#ff9a3c' \
  -fill '#ffd166' -draw 'circle 160,150 160,182' \
  -fill '#1d3557' -draw 'rectangle 0,160 320,240' \
  -fill '#ffb347' -draw 'rectangle 120,170 200,173' -draw 'rectangle 135,182 185,184' \
  -fill '#0b1a2e' -draw 'polygon 0,160 60,120 120,160' \
  "${jpeg[@]}" "$out/sssample2.jpg"

# New album: a photo album with a picture on its cover.
"$convert" -size 96x96 xc:white \
  -fill '#2a5db0' -draw 'roundrectangle 14,8 82,88 6,6' \
  -fill '#1c3f7a' -draw 'rectangle 14,8 22,88' \
  -fill white -draw 'rectangle 32,24 74,58' \
  -fill '#7ec8ff' -draw 'rectangle 35,27 71,55' \
  -fill '#4f9d3a' -draw 'polygon 35,55 48,38 58,55' -draw 'polygon 50,55 62,42 71,55' \
  -font "$bold" -pointsize 11 -fill white -annotate +34+76 'ALBUM' \
  "${jpeg[@]}" "$out/newalbum.jpg"

# Wizard side pictures: a picture of the task over a gradient, with its name.
wizard() {  # wizard OUT TOP BOTTOM TITLE DRAW...
  local file=$1 top=$2 bottom=$3 title=$4
  shift 4
  "$convert" -size 160x300 "gradient:$top-$bottom" -fill white -stroke none "$@" \
    -font "$bold" -pointsize 20 -fill white -gravity south -annotate +0+24 "$title" \
    "${jpeg[@]}" "$file"
}
wizard "$out/uploadwiz.jpg" '#2a5db0' '#6fb3f0' 'Upload' \
  -draw 'roundrectangle 30,150 130,200 8,8' -draw 'polygon 80,60 45,110 68,110 68,150 92,150 92,110 115,110'
wizard "$out/sharewiz.jpg" '#2f7d4f' '#8fd19e' 'Share' \
  -draw 'rectangle 28,100 132,170' -fill '#2f7d4f' -draw 'polygon 28,100 80,140 132,100' \
  -fill white -draw 'circle 80,60 80,78'
wizard "$out/buywiz.jpg" '#a8432a' '#f2a65a' 'Prints' \
  -draw 'rectangle 40,70 120,130' -draw 'rectangle 30,85 110,145' -fill '#f2a65a' -draw 'rectangle 36,91 104,139' \
  -fill white -draw 'rectangle 20,100 100,160' -fill '#a8432a' -draw 'rectangle 26,106 94,154'

# Selection hints: the task's colour and a checked thumbnail.
selection() {  # selection OUT COLOUR
  "$convert" -size 140x160 xc:"$2" \
    -fill white -draw 'rectangle 20,20 120,100' -fill '#7ec8ff' -draw 'rectangle 26,26 114,94' \
    -fill '#4f9d3a' -draw 'polygon 26,94 60,55 90,94' \
    -fill white -draw 'rectangle 20,112 44,136' -stroke '#2a2a2a' -strokewidth 4 -fill none \
    -draw 'polyline 24,124 31,132 41,116' \
    "${jpeg[@]}" "$1"
}
selection "$out/uploadsel.jpg" '#2a5db0'
selection "$out/sharesel.jpg" '#2f7d4f'
selection "$out/buysel.jpg" '#a8432a'

# Promotions shown while photos upload.
promo() {  # promo OUT TOP BOTTOM HEADLINE LINE
  "$convert" -size 300x90 "gradient:$2-$3" \
    -font "$bold" -pointsize 18 -fill white -annotate +14+36 "$4" \
    -font "$font" -pointsize 12 -fill '#f4f8ff' -annotate +14+62 "$5" \
    "${jpeg[@]}" "$1"
}
promo "$out/uplpromo1.jpg" '#2a5db0' '#6fb3f0' 'Share your albums' 'Invite family and friends to see your photos.'
promo "$out/uplpromo2.jpg" '#a8432a' '#f2a65a' 'Prints at your door' 'Order prints of any album in a few clicks.'
promo "$out/uplpromo3.jpg" '#2f7d4f' '#8fd19e' 'Safe online' 'Uploaded photos stay in your account.'
promo "$out/uplpromo4.jpg" '#5b3a8c' '#b08ee0' 'A screen saver of your own' 'Make one from your favorite photos.'
promo "$out/uplpromo5.jpg" '#1d3f8a' '#5fa8e0' 'Fix before you print' 'Crop, rotate and remove red eye first.'
