#!/bin/sh
# Draws the small glyphs the starter templates use on their buttons (white strokes, 24 x 24) and the
# two larger pictures of the photo collection and the round play button, with ImageMagick. The
# pictures are ours; the templates carry them inside their JSON form (base64 PNG), so this is needed
# only to change or add one: sh tools/make_template_icons.sh OUTPUT_FOLDER
set -e
out=${1:-.}
glyph() {  # name, draw arguments...
  name=$1; shift
  convert -size 96x96 xc:none -fill none -stroke white -strokewidth 9 "$@" -resize 24x24 "PNG32:$out/$name.png"
}
glyph install -draw "line 48,10 48,58" -draw "polyline 26,38 48,60 70,38" -draw "polyline 14,62 14,84 82,84 82,62"
glyph document -draw "polyline 22,8 58,8 76,26 76,88 22,88 22,8" -draw "polyline 58,8 58,26 76,26" -strokewidth 6 -draw "line 34,46 64,46" -draw "line 34,60 64,60" -draw "line 34,74 56,74"
glyph folder -draw "polyline 8,20 36,20 44,30 88,30 88,80 8,80 8,20"
glyph globe -draw "circle 48,48 48,10" -strokewidth 6 -draw "ellipse 48,48 16,38 0,360" -draw "line 12,48 84,48" -draw "line 18,30 78,30" -draw "line 18,66 78,66"
glyph exit -draw "arc 16,18 80,82 -55,235" -draw "line 48,8 48,46"
glyph play -fill white -draw "polygon 30,16 80,48 30,80"
glyph mail -draw "rectangle 10,22 86,74" -draw "polyline 10,22 48,54 86,22"
glyph info -draw "circle 48,48 48,10" -fill white -stroke none -draw "circle 48,28 48,22" -stroke white -draw "line 48,42 48,72"
glyph video -draw "roundrectangle 8,24 62,72 6,6" -fill white -draw "polygon 66,40 88,26 88,70 66,56"
glyph photo -draw "roundrectangle 8,16 88,80 6,6" -strokewidth 6 -draw "polyline 14,70 38,44 54,60 66,50 82,68" -fill white -stroke none -draw "circle 66,32 66,26"
glyph calendar -draw "rectangle 10,18 86,84" -draw "line 10,38 86,38" -draw "line 30,8 30,26" -draw "line 66,8 66,26" -strokewidth 6 -draw "point 30,56" -draw "rectangle 28,54 36,62" -draw "rectangle 44,54 52,62" -draw "rectangle 60,54 68,62"
glyph user -draw "circle 48,32 48,14" -draw "arc 14,56 82,118 180,360"
glyph map -draw "polyline 8,20 36,10 60,22 88,12 88,78 60,88 36,76 8,86 8,20" -strokewidth 6 -draw "line 36,10 36,76" -draw "line 60,22 60,88"
glyph cart -draw "polyline 6,14 20,14 32,64 78,64 88,28 26,28" -fill white -stroke none -draw "circle 38,80 38,73" -draw "circle 72,80 72,73"
glyph back -draw "polyline 52,18 22,48 52,78" -draw "line 24,48 80,48"
glyph next -draw "polyline 44,18 74,48 44,78" -draw "line 16,48 72,48"
# A large faint photo glyph for the empty frame of the photo collection.
convert -size 288x288 xc:none -fill none -stroke '#5C5C66' -strokewidth 14 \
  -draw "roundrectangle 24,48 264,240 18,18" -strokewidth 12 -draw "polyline 44,210 116,132 164,180 200,150 248,204" \
  -fill '#5C5C66' -stroke none -draw "circle 200,96 200,78" -resize 72x72 "PNG32:$out/photo-large.png"
# The round play button's picture: a white triangle in the middle of its 72 x 72 face.
convert -size 288x288 xc:none -fill white -stroke white -strokewidth 10 \
  -draw "polygon 116,86 206,144 116,202" -resize 72x72 "PNG32:$out/play-round.png"
