#pragma once
// The names of the program's windows (their forms).

namespace tuvexa {

inline constexpr const char* kLauncherWindow = "Tuvexa";
inline constexpr const char* kTutorialsWindow = "使用教程界面";
inline constexpr const char* kDesignerWindow = "开发者界面";
inline constexpr const char* kBatchWindow = "使用者界面";
inline constexpr const char* kLayoutWindow = "设置排版";

}  // namespace tuvexa
