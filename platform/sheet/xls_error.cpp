/*
 * Builds the XlsError for a kind. kNone gives no message, and every other kind gives a fixed
 * Chinese sentence for the user. For kTooLarge the sentence names the kMaxWorkbookFileBytes bound
 * through FileTooLargeText.
 */
#include "platform/sheet/xls_error.h"

#include "platform/sys/files.h"

namespace tuvexa {

XlsError MakeXlsError(XlsErrorKind kind, const std::string& detail) {
  XlsError error;
  error.kind = kind;
  switch (kind) {
    case XlsErrorKind::kNone:
      return error;
    case XlsErrorKind::kCannotRead:
      error.message = "无法读取文件";
      break;
    case XlsErrorKind::kNotWorkbook:
      error.message = "不是 Excel 97-2003 工作簿（*.xls）";
      break;
    case XlsErrorKind::kXlsxWorkbook:
      error.message = "这是 Excel 2007 及更新版本的工作簿（*.xlsx），请另存为“Excel 97-2003 工作簿（*.xls）”";
      break;
    case XlsErrorKind::kOldFormat:
      error.message = "这是 Excel 95 或更早版本的工作簿，请另存为“Excel 97-2003 工作簿（*.xls）”";
      break;
    case XlsErrorKind::kEncrypted:
      error.message = "工作簿有密码保护，请取消密码后再使用";
      break;
    case XlsErrorKind::kNoWorksheet:
      error.message = "工作簿中没有工作表";
      break;
    case XlsErrorKind::kCorrupt:
      error.message = "工作簿已损坏或不完整";
      break;
    case XlsErrorKind::kTooLarge:
      error.message = "文件" + FileTooLargeText(kMaxWorkbookFileBytes);
      break;
    case XlsErrorKind::kOutOfMemory:
      error.message = "内存不足，无法读取工作簿";
      break;
  }
  // The detail follows the sentence in full-width parentheses, as with a kCorrupt record's reason.
  // kNone returned above, so it never carries a detail.
  if (!detail.empty()) error.message += "（" + detail + "）";
  return error;
}

}  // namespace tuvexa
