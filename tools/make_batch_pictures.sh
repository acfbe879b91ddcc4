#!/usr/bin/env bash
# Draws the batch window's button pictures into forms/pictures/batch_*.png with
# ImageMagick: a rounded bar carrying its caption, lighter when hot, darker and
# pushed down when pressed. Run it again after changing a picture; the PNGs are
# kept in the repository, so building never needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../forms/pictures"
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
out() {
  local n=$#
  "$IM" "${@:1:n-1}" -strip -define png:compression-level=9 -define png:exclude-chunks=date,time "${!n}"
}

# button NAME WIDTH HEIGHT BASE-COLOUR POINT-SIZE CAPTION
button() {
  local name=$1 w=$2 h=$3 base=$4 size=$5 caption=$6
  local state fill shift
  for state in normal hot pressed; do
    case $state in
      normal) fill=$base; shift=0 ;;
      hot) fill=$("$IM" xc:"$base" -modulate 122,100,100 -format '#%[hex:u.p{0,0}]' info:); shift=0 ;;
      pressed) fill=$("$IM" xc:"$base" -modulate 78,100,100 -format '#%[hex:u.p{0,0}]' info:); shift=1 ;;
    esac
    out -size "${w}x${h}" xc:none \
      -fill '#00000050' -draw "roundrectangle 1,2 $((w - 1)),$((h - 1)) 6,6" \
      -fill "$fill" -draw "roundrectangle 0,$shift $((w - 2)),$((h - 3 + shift)) 6,6" \
      -fill none -stroke '#ffffff38' -draw "roundrectangle 1,$((1 + shift)) $((w - 3)),$((h - 4 + shift)) 5,5" \
      -stroke none -fill white -font "$FONT" -pointsize "$size" -gravity center \
      -annotate "+0+$((shift - 1))" "$caption" "batch_${name}_${state}.png"
  done
}

button import 95 32 '#3f7fd6' 14 '导入表格'
button settings 95 32 '#56607a' 14 '高级设置'
button pause 95 32 '#c98a1e' 14 '暂停执行'
button resume 95 32 '#2f9e73' 14 '恢复执行'
button stop 95 32 '#c0392b' 14 '停止执行'
button start 150 40 '#2f9e73' 17 '开始执行'
button browse 150 40 '#3f7fd6' 15 '浏览图片文件夹'
button layout 150 40 '#7a5cc7' 15 '设计排版'

# The window's background: flat, with a thin light frame and a line under the heading.
out -size 800x780 xc:'#2d3038' -fill none -stroke '#4a5263' -strokewidth 1 \
  -draw 'rectangle 0,0 799,779' -stroke '#3d4453' -draw 'line 40,140 759,140' batch_background.png
# The settings panel: a raised card with a frame and a line under its title.
out -size 456x502 xc:'#363a45' -fill none -stroke '#5a6377' -strokewidth 1 \
  -draw 'roundrectangle 0,0 455,501 8,8' -stroke '#4a5263' -draw 'line 24,150 431,150' batch_panel.png
