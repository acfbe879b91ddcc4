#pragma once
// Page drawing: one page of the working template ("config.ini" in the run
// directory) on the designer's page canvas "画板1", with the designer window
// brought in line with it: the canvas sized to its page picture, the viewport
// "图片框3" with its scroll bars and rulers, the text pane's font, the
// program-wide SectionList, the four layer lists (with TextLayerSections, the
// section name of each text layer item), the delete buttons of the
// layers drawn and the menu items that tell which page is shown ("设计前页"
// disabled: the front page; "设计后页" disabled: the back page).
//
// Every layer is drawn through the shared layer rules (template/layer_drawing.h).
// Both functions run on the window thread and do nothing while the designer
// window is not open. They show no message and refuse nothing: a missing key
// reads as empty, a page picture that cannot be read gives an empty canvas of
// 0 x 0, and a missing "config.ini" gives an empty page and an empty
// SectionList.
//
// A blank front page ("配置" "图片路径" empty) is white, of the size the page
// pane's edit boxes "画板宽度" and "画板高度" hold: the template does not store
// a blank page's size, and those boxes are where the designer keeps it. So a
// blank front page shown after the back page never keeps the back picture.

#include <string>

#include "platform/ui/toolkit.h"
#include "platform/ini/ini.h"
#include "template/picture_decoding.h"

namespace tuvexa {

// Run directory + "/config.ini".
std::string WorkingTemplatePath();

// Draws the front page: the "配置" picture and the layer sections before the
// first "后页图片". The layer lists select their first item. When the template
// has a back page, "设计前页" is disabled and "设计后页" and "插入/更新后页"
// enabled; otherwise the menu items are left as they are.
void DrawFrontPageDesign();
// The same from "config.ini" as just written and parsed (document), taking
// the pictures of files just written from known instead of reading them
// (what it takes is moved out).
void DrawFrontPageDesign(const IniDocument& document, KnownPictures* known);

// Draws the back page: the "后页图片" picture (when it names one; else the
// canvas keeps its picture and size) and the layer sections after the first
// "后页图片" (none when there is no such section). The layer lists select their
// last item. "设计前页" is enabled and "设计后页" disabled.
void DrawBackPageDesign();

// The board at the pixel size of the picture file at path, showing it as its
// background, cleared (0 x 0 and no picture when the file cannot be read).
// The board takes its new size before the picture when it shrinks and after
// it when it grows, so that it never makes its pixels anew at the larger of
// the two sizes; the board ends the same either way.
void ShowPagePicture(Control board, const std::string& path);

// Draws the rulers "上标尺" (horizontal) and "下标尺" (vertical) over the
// viewport's width and height (DrawPageRuler of template/page_viewport.h).
void DrawPageRulers(Control window);

// The text pane's font when "配置" stores none, and at the designer's start.
inline constexpr const char* kDefaultTextPaneFontName = "微软雅黑";
inline constexpr int kDefaultTextPaneFontSize = 12;

// The text pane's font dialog "通用对话框2", input box "文本内容输入框" and
// preview "透明输入框" take the font name and size.
void SetTextPaneFont(Control designerWindow, const std::string& name, int size);

// The size of a blank page: the numbers of "画板宽度" and "画板高度" (truncated,
// bounded to 0..16384).
int BlankPageWidth(Control designerWindow);
int BlankPageHeight(Control designerWindow);

}  // namespace tuvexa
