#pragma once
// The OLE2 compound file that carries an .xls workbook: finding and reading its
// "Workbook" stream, and wrapping a stream into a new compound file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sheet/xls_error.h"

namespace tuvexa::xls {

// Starts libgsf once per process; safe to call from any thread, any number of times.
void EnsureGsfStarted();

struct WorkbookStream {
  std::vector<uint8_t> bytes;
  XlsError error;  // kind kNone when bytes hold the stream
};

// The first bytes a workbook file is told by: the compound file's signature.
inline constexpr size_t kWorkbookSignatureBytes = 8;
// What the first bytes of a file say about it as a workbook: no error for
// the start of a compound file, else why it is none (an Excel 2007 workbook,
// a bare BIFF stream of Excel 4.0 or older, or no workbook at all).
XlsError CheckWorkbookStart(std::span<const uint8_t> head);

// The BIFF8 "Workbook" stream of a compound file held in memory.
WorkbookStream ReadWorkbookStream(std::span<const uint8_t> file);

// A compound file holding one stream named `name`; empty when libgsf fails.
std::vector<uint8_t> BuildCompoundFile(const std::string& name, std::span<const uint8_t> stream);

}  // namespace tuvexa::xls
