#!/usr/bin/env bash
# Draws the launcher's and the tutorials window's pictures into forms/pictures/
# with ImageMagick. Run it again after changing a picture; the PNGs are kept in
# the repository, so building never needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../forms/pictures"
IM=/usr/bin/convert
out() {
  local n=$#
  "$IM" "${@:1:n-1}" -strip -define png:compression-level=9 -define png:exclude-chunks=date,time "${!n}"
}

# Window background: a dark vertical gradient with a thin light frame.
for name in launcher_background tutorials_background; do
  out -size 750x455 gradient:'#323846'-'#1b1e25' \
    -fill none -stroke '#4a5263' -strokewidth 1 -draw 'rectangle 0,0 749,454' \
    -stroke '#3d4453' -draw 'line 24,160 725,160' "$name.png"
done

# A 160 x 160 tile: rounded square in `base`, a glyph drawn by `glyph` (ImageMagick
# draw commands in white), lighter when hot, darker and pushed down when pressed.
tile() {
  local name=$1 base=$2 glyph=$3
  local state fill shift
  for state in normal hot pressed; do
    case $state in
      normal) fill=$base; shift=0 ;;
      hot) fill=$("$IM" xc:"$base" -modulate 125,100,100 -format '#%[hex:u.p{0,0}]' info:); shift=0 ;;
      pressed) fill=$("$IM" xc:"$base" -modulate 80,100,100 -format '#%[hex:u.p{0,0}]' info:); shift=3 ;;
    esac
    out -size 160x160 xc:none \
      -fill '#00000055' -draw "roundrectangle 8,12 155,157 26,26" \
      -fill "$fill" -draw "roundrectangle 6,$((6 + shift)) 151,$((151 + shift)) 26,26" \
      -fill none -stroke '#ffffff40' -strokewidth 2 -draw "roundrectangle 7,$((7 + shift)) 150,$((150 + shift)) 25,25" \
      \( -size 160x160 xc:none -stroke white -strokewidth 7 -fill none -draw "$glyph" -geometry +0+$shift \) \
      -compose over -composite "${name}_${state}.png"
  done
}

# Designer: a pencil over a ruler.
tile designer '#3f7fd6' "line 40,116 120,116  line 48,116 48,106  line 64,116 64,110  line 80,116 80,106  line 96,116 96,110  line 112,116 112,106
  stroke-width 9 line 52,94 104,42  stroke-width 5 polygon 46,100 52,94 58,100 44,104  line 104,42 114,52"
# Batch: a stack of pictures with a mountain.
tile batch '#2f9e73' "roundrectangle 56,40 126,96 6,6  roundrectangle 44,52 114,108 6,6
  fill white stroke-width 1 polygon 48,104 70,80 84,94 92,86 110,104"
# Tutorials: an open book.
tile tutorials '#d68a2f' "polygon 80,56 36,46 36,112 80,122  polygon 80,56 124,46 124,112 80,122  line 80,56 80,122"
# Designer tutorial: a pencil with a play mark.
tile developer_tutorial '#3f7fd6' "circle 80,80 80,36  fill white stroke-width 1 polygon 70,60 70,100 104,80"
# User tutorial: a picture with a play mark.
tile user_tutorial '#2f9e73' "roundrectangle 36,46 124,114 8,8  fill white stroke-width 1 polygon 70,62 70,98 100,80"

# The small top-right buttons, 33 x 17: close (a cross) and back (an arrow).
small() {
  local name=$1 base=$2 glyph=$3 state fill
  for state in normal hot pressed; do
    case $state in
      normal) fill=$base ;;
      hot) fill=$("$IM" xc:"$base" -modulate 130,100,100 -format '#%[hex:u.p{0,0}]' info:) ;;
      pressed) fill=$("$IM" xc:"$base" -modulate 75,100,100 -format '#%[hex:u.p{0,0}]' info:) ;;
    esac
    out -size 33x17 xc:none -fill "$fill" -draw 'roundrectangle 0,0 32,16 4,4' \
      -stroke white -strokewidth 2 -fill none -draw "$glyph" "${name}_${state}.png"
  done
}
small close '#c0392b' "line 12,4 21,12  line 21,4 12,12"
small back '#56607a' "line 10,8 23,8  line 10,8 15,3  line 10,8 15,13"
