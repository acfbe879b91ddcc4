#!/bin/sh
# Makes golden.vqd, a template package written without any of the program's
# code: iconv turns golden-config.txt (UTF-8) into GBK with CR LF line ends,
# and OpenSSL enciphers each part with RC4 (the key "wokd" repeated to 16
# bytes gives the same key schedule as "wokd" itself).
set -eu
cd "$(dirname "$0")"
key=776f6b64776f6b64776f6b64776f6b64
rc4() { openssl enc -rc4 -K "$key" -nosalt -provider legacy -provider default -in "$1"; }
sed 's/$/\r/' golden-config.txt | iconv -f UTF-8 -t GBK > golden-config.ini
{
  printf wokd
  for part in golden-config.ini palette.png odd7x5.bmp anim.gif; do
    rc4 "$part"
    printf wokd
  done
} > golden.vqd
# Every part must split cleanly: the separator appears exactly 5 times.
test "$(grep -a -o wokd golden.vqd | wc -l)" -eq 5
