/*
 * Formats a QrError as three labelled lines joined by CR LF, and throws failures as QrException so
 * the entry points can catch them and return the error.
 */
#include "qr/qr_error.h"

namespace tuvexa {

std::string FormatQrErrorText(const QrError& error) {
  return "异常来源：[" + error.source + "]\r\n方法名称：" + error.method + "()\r\n异常信息：" + error.message;
}

namespace qr {

void RaiseQrError(std::string source, std::string method, std::string message) {
  throw QrException(QrError{std::move(source), std::move(method), std::move(message)});
}

void RaiseQrError() { RaiseQrError("无", "无", "无"); }

}  // namespace qr
}  // namespace tuvexa
