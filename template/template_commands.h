#pragma once
// The template commands of the designer's menus "文件" and "编辑" (and their
// hotkeys): start a design, change its pages, save it as a template package
// with its header sheet and previews, open a package again.
//
// Each command takes no arguments and returns nothing; it runs on the window
// thread on the designer window "开发者界面" and does nothing while that window
// is not open. They edit the working template "config.ini" in the run
// directory (WorkingTemplatePath) and the page canvas "画板1", set the menu
// items, and hand over to page drawing (template/page_drawing.h).
//
// One command at a time: while a command runs, with its questions, dialogs
// and waits, every other command called is ignored (TemplateCommandRunning).
//
// Failures are never reported as success: a file that cannot be written or
// read, a picture the package cannot carry, a file that is not a package, each
// gives an "错误" box that names it, and the design stays as it was.

#include "platform/ini/ini.h"

namespace tuvexa {

// "新建图层": a new design on a blank canvas (white, 968 x 688 at 128, 128).
// Asks "是否保存当前设计？" when "config.ini" exists; Yes saves and then starts
// a design from a picture the user chooses (SaveTemplateCommand); No deletes
// "config.ini" when the canvas showed a picture. A working template it starts
// holds "[配置]" as its first section.
void NewLayerCommand();

// "新建图片": a new design on a picture chosen with "通用对话框1". Asks
// "是否保存当前设计？" when "config.ini" exists, as "新建图层" does.
void NewPictureCommand();

// "更换前页": another front picture under the same layers.
void ReplaceFrontPageCommand();

// "插入/更新后页": "后页图片" "图片路径" := a picture chosen with "通用对话框5"
// (the section goes last when it is new); the canvas shows it, and its layers
// too when the back page was on show.
void InsertBackPageCommand();

// "删除后页": removes the back page's sections (from the last "[后页图片]" line
// to the end; a "[配置]" section among them is kept, moved to the top) and
// draws the front page.
void DeleteBackPageCommand();

// "设计前页" and "设计后页": DrawFrontPageDesign and DrawBackPageDesign as
// commands.
void DesignFrontPageCommand();
void DesignBackPageCommand();

// "保存模板": asks for the header sheet's name ("通用对话框_公用", a save
// dialog for "*.xls") and writes beside it the header sheet, the template
// package (".vqd"), the preview pictures and, for a template with picture
// layers, the empty folder "图片库"; then, when SaveThenNewFlag asks for it,
// starts a new design from a picture. Ends with "导出成功!", or with an "错误"
// box naming what failed (nothing after the failure is written, the working
// template is kept and no new design starts).
void SaveTemplateCommand();

// "打开模板": asks "是否保存当前设计？" when "config.ini" exists (Yes saves
// first, and a save that is cancelled or fails opens nothing); then unpacks a
// package chosen with "通用对话框4" into the run directory, once the whole
// package has been checked, and draws its front page. A file that is not a
// package gets an "错误" box and changes nothing.
void OpenTemplateCommand();

// True while one of the commands above runs.
bool TemplateCommandRunning();

// PictureLayerCount, QrLayerCount and ShapeLayerCount := "插入图片数量",
// "插入二维码数量", "插入形状数量" of "配置" in "config.ini" (truncated; 0 when the
// file or the key is missing).
void LoadLayerCounters();
// The same from the working template's text, parsed.
void LoadLayerCounters(const IniDocument& document);

// Makes sure "config.ini" exists, creating it with "[配置]" as its first
// section (an empty "图片路径": a blank canvas) when it does not. False when it
// cannot be written.
bool StartWorkingTemplate();

}  // namespace tuvexa
