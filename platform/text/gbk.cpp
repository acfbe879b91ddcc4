// UTF-8 <-> GBK through the C library's iconv. Code page 936 is tried first;
// what it cannot hold (or read) goes through GB18030 one character at a time.

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/text/text.h"

namespace tuvexa {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

// One converter per thread and direction, opened on first use and closed when
// the thread ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != kNoConverter) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of in as it can into out (appending). Returns the number
  // of input bytes consumed; *failed tells whether it stopped at a sequence it
  // could not convert (or an incomplete one at the end).
  size_t Convert(std::string_view in, std::string& out, bool* failed) {
    *failed = false;
    if (cd_ == kNoConverter) {
      *failed = !in.empty();
      return 0;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        *failed = true;
        break;
      }
    }
    if (!*failed) {
      // Flush any shift state (none for these encodings, but cheap).
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

Converter& Cp936Encoder() {
  thread_local Converter c("CP936", "UTF-8");
  return c;
}
Converter& Gb18030Encoder() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}
Converter& Cp936Decoder() {
  thread_local Converter c("UTF-8", "CP936");
  return c;
}
Converter& Gb18030Decoder() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

bool IsAscii(std::string_view s) {
  for (const char ch : s) {
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  }
  return true;
}

// Length of the valid UTF-8 character at the start of s, or 0 when it is not one.
size_t Utf8CharLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  size_t n;
  uint32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

// Bytes a GB18030 character starting with these bytes takes: 4 when the second
// byte is a digit, else 2.
size_t GbCharLength(std::string_view s) {
  if (s.size() >= 2 && s[1] >= '0' && s[1] <= '9') return 4;
  return 2;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    bool failed = false;
    utf8.remove_prefix(Cp936Encoder().Convert(utf8, out, &failed));
    if (!failed) break;
    // The character at the front is not in code page 936 (or is no character).
    const size_t n = Utf8CharLength(utf8);
    if (n > 0) {
      std::string gb;
      bool gbFailed = false;
      if (Gb18030Encoder().Convert(utf8.substr(0, n), gb, &gbFailed) == n && !gbFailed) {
        out += gb;
        utf8.remove_prefix(n);
        continue;
      }
    }
    out += '?';
    utf8.remove_prefix(1);
  }
  return out;
}

std::string FromGbk(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  while (!gbk.empty()) {
    bool failed = false;
    gbk.remove_prefix(Cp936Decoder().Convert(gbk, out, &failed));
    if (!failed) break;
    // Not a code page 936 character: perhaps a GB18030 form.
    const size_t n = GbCharLength(gbk);
    if (gbk.size() >= n) {
      std::string u;
      bool gbFailed = false;
      if (Gb18030Decoder().Convert(gbk.substr(0, n), u, &gbFailed) == n && !gbFailed) {
        out += u;
        gbk.remove_prefix(n);
        continue;
      }
    }
    out += kReplacement;
    gbk.remove_prefix(1);
  }
  return out;
}

size_t GbkWidth(std::string_view utf8) {
  size_t width = 0;
  while (!utf8.empty()) {
    const auto b = static_cast<unsigned char>(utf8[0]);
    if (b < 0x80) {
      ++width;
      utf8.remove_prefix(1);
      continue;
    }
    const size_t n = Utf8CharLength(utf8);
    width += 2;
    utf8.remove_prefix(n > 0 ? n : 1);
  }
  return width;
}

std::string_view CutToGbkWidth(std::string_view utf8, size_t maxWidth) {
  size_t width = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    size_t n = 1;
    size_t w = 1;
    if (b >= 0x80) {
      n = Utf8CharLength(utf8.substr(pos));
      if (n == 0) n = 1;
      w = 2;
    }
    if (width + w > maxWidth) break;
    width += w;
    pos += n;
  }
  return utf8.substr(0, pos);
}

}  // namespace tuvexa
