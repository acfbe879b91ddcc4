#pragma once
// A control property's value: nothing, a whole number, a real number, a
// UTF-8 text, the bytes of a file (pictures) or a font. Reading converts
// between the number and text forms the way the windows expect: a number
// read as text gives its decimal form, a text read as a number gives the
// number it starts with (0 when none).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {

using Bytes = std::vector<uint8_t>;

bool SameFont(const CanvasFont& a, const CanvasFont& b);

class PropertyValue {
 public:
  PropertyValue() = default;
  template <typename T>
    requires std::is_integral_v<T>
  PropertyValue(T v) : v_(static_cast<int64_t>(v)) {}
  PropertyValue(double v) : v_(v) {}
  PropertyValue(const char* text) : v_(std::string(text)) {}
  PropertyValue(std::string text) : v_(std::move(text)) {}
  PropertyValue(std::string_view text) : v_(std::string(text)) {}
  PropertyValue(Bytes bytes) : v_(std::move(bytes)) {}
  PropertyValue(std::span<const uint8_t> bytes) : v_(Bytes(bytes.begin(), bytes.end())) {}
  PropertyValue(const CanvasFont& font) : v_(font) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInt() const { return std::holds_alternative<int64_t>(v_); }
  bool IsReal() const { return std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsBytes() const { return std::holds_alternative<Bytes>(v_); }
  bool IsFont() const { return std::holds_alternative<CanvasFont>(v_); }

  // Whole number: a real is truncated toward zero, a text gives the number it
  // starts with; anything else 0.
  int64_t AsInt() const;
  double AsReal() const;
  // Text: a number in decimal (reals with at most 13 significant digits),
  // bytes as they are, a font as its name.
  std::string AsText() const;
  // Bytes: a text's bytes; numbers give none.
  Bytes AsBytes() const;
  // The bytes held, without a copy (none for the other forms).
  const Bytes& BytesHeld() const;
  CanvasFont AsFont() const;

  friend bool operator==(const PropertyValue& a, const PropertyValue& b);

 private:
  std::variant<std::monostate, int64_t, double, std::string, Bytes, CanvasFont> v_;
};

}  // namespace tuvexa
