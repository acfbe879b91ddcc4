#pragma once
// How the QR encoder reports a failure: three texts (where, which method,
// what), handed back to the caller instead of ending the program.

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace tuvexa {

// The source text of the entry's own checks.
inline constexpr const char* kQrModuleName = "二维码模块";
// Title of the box in which the designer shows a failure.
inline constexpr const char* kQrErrorBoxTitle = "程序运行异常提示";

struct QrError {
  std::string source;   // class name, or kQrModuleName for the entry's checks
  std::string method;   // without "()"
  std::string message;  // may be empty

  bool operator==(const QrError&) const = default;
};

// The text of the box: "异常来源：[source]\r\n方法名称：method()\r\n异常信息：message".
std::string FormatQrErrorText(const QrError& error);

// A value or the failure that kept it from being made.
template <typename T>
class QrResult {
 public:
  QrResult(T value) : state_(std::move(value)) {}
  QrResult(QrError error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  // Only when !ok().
  const QrError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, QrError> state_;
};

namespace qr {

// Thrown by the encoder's internal checks; the public entry points catch it
// and return the error it carries. Nothing escapes them.
class QrException : public std::runtime_error {
 public:
  explicit QrException(QrError error)
      : std::runtime_error(FormatQrErrorText(error)), error_(std::move(error)) {}
  const QrError& error() const { return error_; }

 private:
  QrError error_;
};

[[noreturn]] void RaiseQrError(std::string source, std::string method, std::string message);
// A failure without a known source: "无" in all three places.
[[noreturn]] void RaiseQrError();

}  // namespace qr
}  // namespace tuvexa
