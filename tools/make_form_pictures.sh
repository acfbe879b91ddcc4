#!/usr/bin/env bash
# Draws the windows' pictures (launcher, tutorials, designer, layout window)
# into forms/pictures/ with ImageMagick. Run it again after changing a picture;
# the PNGs are kept in the repository, so building never needs ImageMagick.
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

# A rounded plate of the given size in `base`, lighter when hot, darker when
# pressed, with whatever the remaining ImageMagick arguments draw on it.
plate() {
  local name=$1 base=$2 size=$3 state fill
  shift 3
  local w=${size%x*} h=${size#*x}
  for state in normal hot pressed; do
    case $state in
      normal) fill=$base ;;
      hot) fill=$("$IM" xc:"$base" -modulate 130,100,100 -format '#%[hex:u.p{0,0}]' info:) ;;
      pressed) fill=$("$IM" xc:"$base" -modulate 75,100,100 -format '#%[hex:u.p{0,0}]' info:) ;;
    esac
    out -size "$size" xc:none -fill "$fill" -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 4,4" "$@" \
      "${name}_${state}.png"
  done
}

# The small top-right buttons, 33 x 17: close (a cross) and back (an arrow).
small() { plate "$1" "$2" 33x17 -stroke white -strokewidth 2 -fill none -draw "$3"; }
small close '#c0392b' "line 12,4 21,12  line 21,4 12,12"
small back '#56607a' "line 10,8 23,8  line 10,8 15,3  line 10,8 15,13"

# ---- The designer "开发者界面" and the layout window "设置排版" ----------------
FONT=Noto-Sans-CJK-SC

# A tool button of the designer's left tool bar, 33 x 26, in three pictures:
# normal (light glyph on the bar's grey), hot (brighter) and selected (white
# glyph on blue with a light rim). A tool counts as selected while its button
# shows the selected picture, so the three must differ. FG in a glyph stands
# for the glyph's colour.
toolbutton() {
  local name=$1 glyph=$2 state bg fg rim
  for state in normal hot selected; do
    case $state in
      normal) bg='#323232'; fg='#c8c8c8'; rim='#323232' ;;
      hot) bg='#484848'; fg='#ffffff'; rim='#5a5a5a' ;;
      selected) bg='#2a6fc0'; fg='#ffffff'; rim='#7fb0ea' ;;
    esac
    out -size 33x26 xc:"$bg" -fill none -stroke "$rim" -strokewidth 1 -draw 'rectangle 0,0 32,25' \
      -stroke "$fg" -fill "$fg" -strokewidth 1 -draw "${glyph//FG/$fg}" "tool_${name}_${state}.png"
  done
}
# Page tool: a mouse arrow.
toolbutton page "polygon 13,4 13,20 17,16 20,22 22,21 19,15 24,15"
# Text tool: a T.
toolbutton text "rectangle 10,5 23,7  rectangle 15,5 18,21"
# Picture tool: a framed landscape with a sun.
toolbutton picture "fill none rectangle 7,5 25,20  fill FG stroke none circle 20,9 21,10
  polygon 8,20 14,12 18,16 20,14 25,20"
# QR tool: three finder squares and a few modules.
toolbutton qr "fill none rectangle 8,4 13,9  rectangle 19,4 24,9  rectangle 8,15 13,20
  fill FG rectangle 10,6 11,7  rectangle 21,6 22,7  rectangle 10,17 11,18
  rectangle 17,15 18,16  rectangle 21,17 22,18  rectangle 19,19 20,20  rectangle 23,15 24,16"
# Shape tool: a circle behind a square.
toolbutton shape "fill none circle 13,11 13,5  fill FG rectangle 16,12 24,20"

# A picture button whose caption is a text: a plate with the text in white.
caption() {
  plate "$1" "$4" "$3" -font "$FONT" -pointsize 12 -fill white -gravity center -annotate +0+0 "$2"
}
# The designer's menu buttons: plain text on the top bar until touched.
menubutton() {
  local name=$1 text=$2 state bg fg
  for state in normal hot pressed; do
    case $state in
      normal) bg=none; fg='#dcdcdc' ;;
      hot) bg='#4a4a4a'; fg='#ffffff' ;;
      pressed) bg='#2a6fc0'; fg='#ffffff' ;;
    esac
    out -size 56x21 xc:none -fill "$bg" -draw 'roundrectangle 0,0 55,20 3,3' \
      -font "$FONT" -pointsize 13 -fill "$fg" -gravity center -annotate +0+0 "$text" "menu_${name}_${state}.png"
  done
}
menubutton file 文件
menubutton edit 编辑
caption font 字体 42x21 '#4b5563'
caption delete 删除 42x21 '#9b3b3b'
caption choose_picture 选择图片 62x21 '#4b5563'
caption withdraw_front 撤回前页 62x21 '#4b5563'
caption withdraw_back 撤回后页 62x21 '#4b5563'
caption save_layout 保存排版 62x21 '#2f7d5b'
caption centre 横向居中 62x21 '#4b5563'

# Two-state buttons, 26 x 26; the state is the picture shown, so each pair
# differs in every pixel row that matters. Axis locks: an open padlock on a
# light square (the axis follows the mouse), a closed one on a dark square
# (the axis is locked).
out -size 26x26 xc:'#d2d2d2' -fill none -stroke '#3c3c3c' -strokewidth 2 \
  -draw "path 'M 16,12 L 16,8 A 3,3 0 0,0 10,8 L 10,9'" -stroke none -fill '#3c3c3c' \
  -draw 'roundrectangle 7,12 19,21 2,2' -fill '#d2d2d2' -draw 'rectangle 12,15 14,18' axis_follow.png
out -size 26x26 xc:'#464646' -fill none -stroke '#f0f0f0' -strokewidth 2 \
  -draw "path 'M 10,12 L 10,9 A 3,3 0 0,1 16,9 L 16,12'" -stroke none -fill '#f0f0f0' \
  -draw 'roundrectangle 7,12 19,21 2,2' -fill '#464646' -draw 'rectangle 12,15 14,18' axis_locked.png
# Eyedroppers: a pipette on a light square (idle) and on a dark square (active).
pipette() {
  local bg=$1 fg=$2 file=$3
  out -size 26x26 xc:"$bg" -stroke "$fg" -strokewidth 2 -draw 'line 6,20 14,12' \
    -strokewidth 5 -draw 'line 15,11 19,7' -strokewidth 2 -draw 'line 12,9 17,14' \
    -stroke none -fill "$fg" -draw 'circle 6,20 6,21' "$file"
}
pipette '#d2d2d2' '#3c3c3c' eyedropper_idle.png
pipette '#464646' '#f0f0f0' eyedropper_active.png

# The picture input box's placeholder, 150 x 118: a landscape on light grey.
out -size 150x118 xc:'#e6e6e6' -fill none -stroke '#9a9a9a' -strokewidth 2 -draw 'rectangle 1,1 148,116' \
  -stroke none -fill '#b4b4b4' -draw 'circle 104,36 104,48' \
  -draw 'polygon 12,104 52,52 78,80 96,64 138,104' -depth 8 picture_placeholder.png

# The QR input box's sample, 150 x 150, made by our own encoder (tools/qrbmp);
# skipped when the tool has not been built, keeping the picture in the tree.
QRBMP=${QRBMP:-../../build/tools/qrbmp}
if [ -x "$QRBMP" ]; then
  tmp=$(mktemp -d)
  "$QRBMP" Tuvexa H 150 "$tmp/qr.bmp" > /dev/null
  out "$tmp/qr.bmp" -type Grayscale qr_sample.png
  rm -rf "$tmp"
else
  echo "qr_sample.png kept: build tools/qrbmp first (or set QRBMP)" >&2
fi
