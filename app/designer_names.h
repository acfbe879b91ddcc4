#pragma once
// The names of the designer window "开发者界面" (forms/designer.form): its
// controls, menus, timers and dialogs, and the pictures its two-state buttons
// show. Names only, so that template/ (page drawing, template commands) and
// designer/ both use them without depending on each other.

namespace tuvexa {

namespace designer {

// ---- Frame ----------------------------------------------------------------------
inline constexpr const char* kTopBar = "图片框4";  // left press drags the window
inline constexpr const char* kLeftFrame = "图片框2";
inline constexpr const char* kToolBar = "图片框6";      // in kLeftFrame; left press drags the window
inline constexpr const char* kRightFrame = "图片框8";   // left press drags the window
inline constexpr const char* kBottomFrame = "图片框7";  // left press drags the window
inline constexpr const char* kFileMenuButton = "文件按钮";
inline constexpr const char* kEditMenuButton = "编辑按钮";
inline constexpr const char* kCloseButton = "图形按钮20";
inline constexpr const char* kHotkeyLabel = "标签1";          // hidden; receives the hotkeys
inline constexpr const char* kFontMeasureBoard = "字体测试";  // hidden
inline constexpr const char* kBalloon = "气球提示框1";
inline constexpr const char* kTopRulerCorner = "图片框5";
inline constexpr const char* kTopRulerEnd = "图片框9";
inline constexpr const char* kComingSoonLabel = "字体标签11";

// ---- Viewport, page canvas, rulers ---------------------------------------------
inline constexpr const char* kViewport = "图片框3";
inline constexpr const char* kPageCanvas = "画板1";  // left press drags it inside the viewport
inline constexpr const char* kTopRuler = "上标尺";
inline constexpr const char* kLeftRuler = "下标尺";
inline constexpr const char* kTopRulerPointer = "横指针";   // in kTopRuler
inline constexpr const char* kLeftRulerPointer = "纵指针";  // in kLeftRuler
inline constexpr const char* kHorizontalScrollBar = "横向滚动条1";
inline constexpr const char* kVerticalScrollBar = "纵向滚动条1";

// ---- Tool buttons (in kToolBar) ---------------------------------------------------
inline constexpr const char* kPageTool = "图形按钮19";
inline constexpr const char* kTextTool = "图形按钮2";
inline constexpr const char* kPictureTool = "图形按钮1";
inline constexpr const char* kQrTool = "图形按钮11";
inline constexpr const char* kShapeTool = "图形按钮6";

// ---- Panes (in kTopBar, all at one place) -------------------------------------------
inline constexpr const char* kPagePane = "公告图片框";  // under the others, never hidden
inline constexpr const char* kTextPane = "文字图片框";
inline constexpr const char* kPicturePane = "图片图片框";
inline constexpr const char* kQrPane = "二维码图片框";
inline constexpr const char* kShapePane = "形状图片框";

// Page pane.
inline constexpr const char* kCanvasWidthEdit = "画板宽度";
inline constexpr const char* kCanvasHeightEdit = "画板高度";

// Text pane.
inline constexpr const char* kTextXEdit = "横坐标";
inline constexpr const char* kTextYEdit = "纵坐标";
inline constexpr const char* kTextXLock = "图形按钮5";
inline constexpr const char* kTextYLock = "图形按钮4";
inline constexpr const char* kTextTitleEdit = "文字标题";
inline constexpr const char* kTextFontButton = "图形按钮8";
inline constexpr const char* kTextColourPicker = "颜色选择器1";
inline constexpr const char* kTextEyedropper = "图形按钮25";
inline constexpr const char* kTextCentreCheck = "横向居中";
inline constexpr const char* kTextRotationEdit = "旋转角度";
inline constexpr const char* kTextWrapWidthEdit = "换行字数";
inline constexpr const char* kTextWrapSizeEdit = "换行字号";
inline constexpr const char* kTextLayerList = "文本组合框";
inline constexpr const char* kTextDeleteButton = "图形按钮3";

// Picture pane.
inline constexpr const char* kPictureXEdit = "横坐标1";
inline constexpr const char* kPictureYEdit = "纵坐标1";
inline constexpr const char* kPictureXLock = "图形按钮12";
inline constexpr const char* kPictureYLock = "图形按钮13";
inline constexpr const char* kPictureWidthEdit = "图片宽度";
inline constexpr const char* kPictureHeightEdit = "图片高度";
inline constexpr const char* kChoosePictureButton = "图形按钮15";
inline constexpr const char* kPictureLayerList = "图片组合框";
inline constexpr const char* kPictureDeleteButton = "图形按钮14";

// QR pane.
inline constexpr const char* kQrXEdit = "横坐标2";
inline constexpr const char* kQrYEdit = "纵坐标2";
inline constexpr const char* kQrXLock = "图形按钮7";
inline constexpr const char* kQrYLock = "图形按钮9";
inline constexpr const char* kQrSizeEdit = "二维码大小";
inline constexpr const char* kQrForegroundPicker = "二维码颜色";
inline constexpr const char* kQrForegroundEyedropper = "图形按钮23";
inline constexpr const char* kQrBackgroundPicker = "二维码颜色1";
inline constexpr const char* kQrBackgroundEyedropper = "图形按钮24";
inline constexpr const char* kQrTransparentCheck = "二维码透明";
inline constexpr const char* kQrContentEdit = "二维码内容";
inline constexpr const char* kQrLayerList = "二维码组合框";
inline constexpr const char* kQrDeleteButton = "图形按钮10";

// Shape pane.
inline constexpr const char* kShapeXEdit = "横坐标3";
inline constexpr const char* kShapeYEdit = "纵坐标3";
inline constexpr const char* kShapeXLock = "图形按钮17";
inline constexpr const char* kShapeYLock = "图形按钮18";
inline constexpr const char* kShapeWidthEdit = "形状宽度";
inline constexpr const char* kShapeHeightEdit = "形状高度";
inline constexpr const char* kShapeSizeCaption = "字体标签12";  // "宽度： 高度： 形状："
inline constexpr const char* kShapeKindList = "形状组合框";  // items 0 圆形, 1 矩形, 2 圆角矩形, 3 渐变矩形
inline constexpr const char* kShapeColourCaption = "字体标签16";
inline constexpr const char* kShapeColourPicker1 = "形状颜色1";
inline constexpr const char* kShapeEyedropper1 = "图形按钮21";
inline constexpr const char* kGradientPane = "渐变图片框";  // sub-pane, shown for 渐变矩形
inline constexpr const char* kShapeColourPicker2 = "形状颜色2";
inline constexpr const char* kShapeEyedropper2 = "图形按钮22";
// Item k (from 0) stands for the gradient direction k + 1 of FillGradient.
inline constexpr const char* kGradientDirectionList = "渐变方向组合框";
inline constexpr const char* kRoundRectPane = "圆角矩形图片框";  // sub-pane, shown for 圆角矩形
inline constexpr const char* kCornerWidthEdit = "圆角宽度";
inline constexpr const char* kCornerHeightEdit = "圆角高度";
inline constexpr const char* kShapeLayerList = "形状组合框1";
inline constexpr const char* kShapeDeleteButton = "图形按钮16";

// ---- On the page canvas -------------------------------------------------------------
inline constexpr const char* kTextInputBox = "文本内容输入框";   // edit box, hidden at start
inline constexpr const char* kTextPreview = "透明输入框";        // transparent label, shown, empty
inline constexpr const char* kPictureInputBox = "图片输入框";    // board
inline constexpr const char* kPicturePreview = "图片框1";        // in kPictureInputBox
inline constexpr const char* kQrInputBox = "二维码输入框";       // board
inline constexpr const char* kQrPreview = "二维码";              // in kQrInputBox
inline constexpr const char* kShapeInputBox = "形状输入图片框";  // board
inline constexpr const char* kPlacementCanvas = "截图";
inline constexpr const char* kEyedropperSampler = "透明标签1";
inline constexpr const char* kEyedropperSwatch = "图片框10";

// ---- Menus (hidden; their items pop up under the menu buttons) -----------------------
inline constexpr const char* kFileMenu = "文件";
inline constexpr const char* kNewPictureItem = "新建图片";
inline constexpr const char* kNewLayerItem = "新建图层";
inline constexpr const char* kOpenTemplateItem = "打开模板";
inline constexpr const char* kSaveTemplateItem = "保存模板";
inline constexpr const char* kEditMenu = "编辑";
inline constexpr const char* kReplaceFrontPageItem = "更换前页";
inline constexpr const char* kInsertBackPageItem = "插入/更新后页";
inline constexpr const char* kDeleteBackPageItem = "删除后页";
inline constexpr const char* kDesignFrontPageItem = "设计前页";
inline constexpr const char* kDesignBackPageItem = "设计后页";

// ---- Timers, dialogs, spreadsheet units -------------------------------------------------
inline constexpr const char* kTextFollowTimer = "时钟1";
inline constexpr const char* kPictureFollowTimer = "时钟2";
inline constexpr const char* kQrFollowTimer = "时钟3";
inline constexpr const char* kShapeFollowTimer = "时钟4";
inline constexpr const char* kEyedropperTimer = "时钟5";
inline constexpr const char* kSpareTimer = "时钟6";
inline constexpr const char* kFrontPictureDialog = "通用对话框1";
inline constexpr const char* kTextFontDialog = "通用对话框2";
inline constexpr const char* kLayerPictureDialog = "通用对话框3";
inline constexpr const char* kOpenTemplateDialog = "通用对话框4";
inline constexpr const char* kBackPictureDialog = "通用对话框5";
inline constexpr const char* kSpreadsheetDialog = "通用对话框_公用";
inline constexpr const char* kSpreadsheetApplication = "Excel程序1";
inline constexpr const char* kSpreadsheetWorkbook = "Excel工作簿1";

// ---- Pictures: files under forms/, read with EmbeddedFile (platform/sys/embedded.h) -------
// A tool button's normal, hot and selected pictures; the tool is selected
// while its button's normal picture is the selected one. The form gives every
// tool button its selected picture as its pressed picture.
struct ToolPictures {
  const char* normal;
  const char* hot;
  const char* selected;
};
inline constexpr ToolPictures kPageToolPictures = {
    "pictures/tool_page_normal.png", "pictures/tool_page_hot.png", "pictures/tool_page_selected.png"};
inline constexpr ToolPictures kTextToolPictures = {
    "pictures/tool_text_normal.png", "pictures/tool_text_hot.png", "pictures/tool_text_selected.png"};
inline constexpr ToolPictures kPictureToolPictures = {"pictures/tool_picture_normal.png",
                                                      "pictures/tool_picture_hot.png",
                                                      "pictures/tool_picture_selected.png"};
inline constexpr ToolPictures kQrToolPictures = {"pictures/tool_qr_normal.png", "pictures/tool_qr_hot.png",
                                                 "pictures/tool_qr_selected.png"};
inline constexpr ToolPictures kShapeToolPictures = {
    "pictures/tool_shape_normal.png", "pictures/tool_shape_hot.png", "pictures/tool_shape_selected.png"};

// Two-state buttons: the state is the normal picture the button shows.
// Eyedroppers: pipette on a light square = idle, on a dark one = on. The axis
// locks' pictures are kAxisFollowImage and kAxisLockedImage of app/follow_box.h.
inline constexpr const char* kEyedropperIdleImage = "pictures/eyedropper_idle.png";
inline constexpr const char* kEyedropperActiveImage = "pictures/eyedropper_active.png";

}  // namespace designer

}  // namespace tuvexa
