/*
 * Implements the reads of PropertyValue: each As method checks which alternative the variant holds
 * and converts it, with texts read through LeadingNumber and reals cut down through TruncToInt64.
 * Equality and SameFont decide when two values or fonts match.
 */
#include "platform/ui/value.h"

#include <cmath>
#include <cstdio>

#include "platform/text/text.h"

namespace tuvexa {

namespace {

// The number a text starts with, read as every number of the program is
// (ToNumber); 0 when none, or when it is too large for a double.
double LeadingNumber(std::string_view text) {
  const double v = ToNumber(text);
  return std::isfinite(v) ? v : 0;
}

// Truncates toward zero. NaN and infinities give 0, and values at or beyond ±9.2e18 clamp to
// INT64_MAX or INT64_MIN so the cast stays in range; for example, 1e19 gives INT64_MAX.
int64_t TruncToInt64(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(v);
}

}  // namespace

bool SameFont(const CanvasFont& a, const CanvasFont& b) {
  return a.name == b.name && a.size == b.size && a.bold == b.bold && a.escapement == b.escapement;
}

int64_t PropertyValue::AsInt() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) return TruncToInt64(*d);
  if (auto* s = std::get_if<std::string>(&v_)) return TruncToInt64(LeadingNumber(*s));
  return 0;
}

double PropertyValue::AsReal() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* s = std::get_if<std::string>(&v_)) return LeadingNumber(*s);
  return 0;
}

std::string PropertyValue::AsText() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v_)) {
    char buf[40];
    // %g with 13 significant digits picks fixed or exponent form, so 0.1 gives "0.1" and 1e20
    // gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.13g", *d);
    return buf;
  }
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* b = std::get_if<Bytes>(&v_)) return std::string(b->begin(), b->end());
  if (auto* f = std::get_if<CanvasFont>(&v_)) return f->name;
  return {};
}

Bytes PropertyValue::AsBytes() const {
  if (auto* b = std::get_if<Bytes>(&v_)) return *b;
  if (auto* s = std::get_if<std::string>(&v_)) return Bytes(s->begin(), s->end());
  return {};
}

CanvasFont PropertyValue::AsFont() const {
  if (auto* f = std::get_if<CanvasFont>(&v_)) return *f;
  return {};
}

bool operator==(const PropertyValue& a, const PropertyValue& b) {
  // Different forms never compare equal, so the whole number 1 and the real 1.0 differ.
  if (a.v_.index() != b.v_.index()) return false;
  if (auto* f = std::get_if<CanvasFont>(&a.v_)) return SameFont(*f, std::get<CanvasFont>(b.v_));
  return a.v_ == b.v_;
}

const Bytes& PropertyValue::BytesHeld() const {
  // A static empty vector lets every non-byte form still return a reference.
  static const Bytes kNone;
  const Bytes* held = std::get_if<Bytes>(&v_);
  return held ? *held : kNone;
}

}  // namespace tuvexa
