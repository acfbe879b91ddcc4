#pragma once
// The program-wide state: built once by InitGlobals before any window exists,
// released by FreeGlobals at exit. Only the window thread touches it, except
// the batch worker's stop request, which is atomic.
//
// The QR encoder keeps no state between calls, so the QR module's shared
// objects have no place here.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tuvexa {

struct PointInt32 {
  int32_t x = 0;
  int32_t y = 0;
};

// One variable layer's column in the batch's import list.
struct TitleColumn {
  std::string sectionName;
  int32_t column = 0;  // from 1
};

// What a layer pane showed when its eyedropper was switched on.
struct PaneBeforeEyedropper {
  bool kept = false;         // set while the kind's eyedropper is on
  bool boxShown = false;     // the kind's input box ("文本内容输入框" for text)
  int32_t followPeriod = 0;  // the period of the kind's follow timer
};

struct ProgramGlobals {
  // Template document.
  std::vector<std::string> SectionList;  // section names in file order, then text titles inserted since
  // The section name of each item of the designer's text layer list "文本组合框", item by item.
  std::vector<std::string> TextLayerSections;
  int32_t BackPageSectionIndex = 0;
  int32_t PictureLayerCount = 0;
  int32_t QrLayerCount = 0;
  int32_t ShapeLayerCount = 0;
  int32_t SaveThenNewFlag = 0;

  // Designer: placement rectangle and hotkeys.
  // Centre, left-edge middle, right-edge middle, top-edge middle, bottom-edge middle.
  std::array<PointInt32, 5> PlacementHandles{};
  std::array<int32_t, 4> PlacementRect{};  // x1, y1, x2, y2 as drawn
  int32_t PlacementDragMode = 0;
  int32_t QrPlacementActive = 0;
  int32_t PicturePlacementActive = 0;
  int32_t ShapePlacementActive = 0;
  // Designer: the eyedropper's swatch shows the colour read under the mouse at
  // the last tick (false before the first tick and when nothing could be read).
  bool EyedropperSampled = false;
  // Designer: by kind, text, QR and shape, what the pane showed before its
  // eyedropper was switched on, given back when the eyedropper ends.
  std::array<PaneBeforeEyedropper, 3> EyedropperPaneBefore{};
  std::array<int32_t, 14> DesignerHotkeyIds{};

  // Tutorials.
  std::string DeveloperTutorialAddress;
  std::string UserTutorialAddress;

  // Batch and layout.
  std::vector<TitleColumn> TitleColumnList;
  std::string UsedNameList;
  int32_t TableImportedFlag = 0;
  int32_t TemplateLoadedFlag = 0;
  std::thread BatchThread;  // the worker of the last start
  std::atomic<bool> BatchRunActive{false};
  std::atomic<bool> BatchStopRequested{false};
  int32_t FrontPagePlacedFlag = 0;
  int32_t BackPagePlacedFlag = 0;
};

// Builds the program-wide state (the tutorial addresses from the settings).
// Calling it again while the state exists changes nothing.
void InitGlobals();
// Releases the state; a batch worker still running is waited for. Calling it
// when nothing is built does nothing.
void FreeGlobals();
bool GlobalsExist();
// The state; using it when it is not built is a programming fault (aborts).
ProgramGlobals& Globals();

}  // namespace tuvexa
