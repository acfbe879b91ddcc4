#pragma once
// Why a workbook could not be read.

#include <string>

namespace tuvexa {

enum class XlsErrorKind {
  kNone,
  kCannotRead,    // missing, a folder, no permission
  kNotWorkbook,   // not a compound file at all (text, picture, ...)
  kXlsxWorkbook,  // an Excel 2007+ (.xlsx, zip) workbook under another name
  kOldFormat,     // Excel 5.0/95 or older (not BIFF8)
  kEncrypted,     // protected by a password
  kNoWorksheet,   // a workbook without any worksheet
  kCorrupt,       // truncated or damaged
  kOutOfMemory,   // reading it needed more memory than there was
};

struct XlsError {
  XlsErrorKind kind = XlsErrorKind::kNone;
  // A sentence for the user (Chinese, UTF-8); empty when kind is kNone.
  std::string message;

  explicit operator bool() const { return kind != XlsErrorKind::kNone; }
};

XlsError MakeXlsError(XlsErrorKind kind, const std::string& detail = {});

}  // namespace tuvexa
