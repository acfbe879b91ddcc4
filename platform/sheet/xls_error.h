#pragma once
// Why a workbook could not be read.

#include <cstdint>
#include <string>

namespace tuvexa {

// The most bytes a workbook file may have. Excel 97-2003 holds a workbook in
// memory and cannot make one near this (a worksheet of all its 65,536 x 256
// cells of numbers takes about 300 MB); a longer file is refused once that
// much is read, so that reading one stays within a machine's memory.
inline constexpr uint64_t kMaxWorkbookFileBytes = uint64_t{1} << 30;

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
  kTooLarge,      // longer than a workbook the program reads (kMaxWorkbookFileBytes)
};

struct XlsError {
  XlsErrorKind kind = XlsErrorKind::kNone;
  // A sentence for the user (Chinese, UTF-8); empty when kind is kNone.
  std::string message;

  explicit operator bool() const { return kind != XlsErrorKind::kNone; }
};

XlsError MakeXlsError(XlsErrorKind kind, const std::string& detail = {});

}  // namespace tuvexa
