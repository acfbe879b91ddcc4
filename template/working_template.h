#pragma once
// The working template "config.ini": its section and key names and how a
// section's name tells its kind.
//
// Sections stand in drawing order: "配置", one layer section per front-page
// layer, then "后页图片" (the back page) and the back-page layers. A text layer's
// section is named by its title; picture, QR and shape layers by their kind's
// prefix and a number from the kind's counter ("插入图片3", "二维码1", "形状2").
// Every value is text: numbers in decimal, flags "1" or "0", colours the
// decimal text of a Windows RGB value 0x00BBGGRR, coordinates and sizes in
// pixels of the page.

#include <array>
#include <string>
#include <string_view>

namespace tuvexa {

inline constexpr std::string_view kWorkingTemplateFileName = "config.ini";

// Sections.
inline constexpr std::string_view kConfigSection = "配置";
inline constexpr std::string_view kBackPageSection = "后页图片";

// Keys of "配置" (and "图片路径" of "后页图片").
inline constexpr std::string_view kPicturePathKey = "图片路径";  // front / back picture; empty: blank canvas
inline constexpr std::string_view kFontNameKey = "字体名称";
inline constexpr std::string_view kFontSizeKey = "字体大小";
inline constexpr std::string_view kPictureLayerCountKey = "插入图片数量";
inline constexpr std::string_view kQrLayerCountKey = "插入二维码数量";
inline constexpr std::string_view kShapeLayerCountKey = "插入形状数量";
inline constexpr std::string_view kLayoutWidthKey = "排版宽度";   // run-directory copy only
inline constexpr std::string_view kLayoutHeightKey = "排版高度";  // run-directory copy only

// Prefixes of the numbered layer sections.
inline constexpr std::string_view kPictureSectionPrefix = "插入图片";
inline constexpr std::string_view kQrSectionPrefix = "二维码";
inline constexpr std::string_view kShapeSectionPrefix = "形状";

// Text layer keys, in the order the designer writes them.
inline constexpr std::string_view kTextCentredKey = "横向居中";
inline constexpr std::string_view kTextBoldKey = "文字加粗";
inline constexpr std::string_view kTextXKey = "文字横坐标";
inline constexpr std::string_view kTextYKey = "文字纵坐标";
inline constexpr std::string_view kTextContentKey = "文字内容";
inline constexpr std::string_view kTextFontKey = "文字字体";
inline constexpr std::string_view kTextFontSizeKey = "文字字体大小";
inline constexpr std::string_view kTextColourKey = "文字字体颜色";
inline constexpr std::string_view kTextAngleKey = "文字旋转角度";  // tenths of a degree, counter-clockwise
inline constexpr std::string_view kTextWrapWidthKey = "文字换行字数";   // bytes; "0": no wrapping
inline constexpr std::string_view kTextWrapShrinkKey = "文字换行字号";  // points off the size when wrapped
inline constexpr std::array<std::string_view, 11> kTextLayerKeys = {
    kTextCentredKey,  kTextBoldKey,   kTextXKey,     kTextYKey,         kTextContentKey,   kTextFontKey,
    kTextFontSizeKey, kTextColourKey, kTextAngleKey, kTextWrapWidthKey, kTextWrapShrinkKey};

// QR layer keys.
inline constexpr std::string_view kQrContentKey = "二维码内容";
inline constexpr std::string_view kQrColourKey = "二维码颜色";
inline constexpr std::string_view kQrBackgroundKey = "二维码背景色";
inline constexpr std::string_view kQrTransparentKey = "二维码背景透明";
inline constexpr std::string_view kQrSizeKey = "二维码大小";
inline constexpr std::string_view kQrXKey = "二维码横坐标";
inline constexpr std::string_view kQrYKey = "二维码纵坐标";
inline constexpr std::array<std::string_view, 7> kQrLayerKeys = {
    kQrContentKey, kQrColourKey, kQrBackgroundKey, kQrTransparentKey, kQrSizeKey, kQrXKey, kQrYKey};

// Picture layer keys ("图片路径" is kPicturePathKey).
inline constexpr std::string_view kPictureWidthKey = "图片宽度";
inline constexpr std::string_view kPictureHeightKey = "图片高度";
inline constexpr std::string_view kPictureXKey = "图片横坐标";
inline constexpr std::string_view kPictureYKey = "图片纵坐标";
inline constexpr std::array<std::string_view, 5> kPictureLayerKeys = {
    kPicturePathKey, kPictureWidthKey, kPictureHeightKey, kPictureXKey, kPictureYKey};

// Shape layer keys and shape names.
inline constexpr std::string_view kShapeKindKey = "形状";
inline constexpr std::string_view kShapeColourKey = "形状颜色";
inline constexpr std::string_view kShapeWidthKey = "形状宽度";
inline constexpr std::string_view kShapeHeightKey = "形状高度";
inline constexpr std::string_view kShapeXKey = "形状横坐标";
inline constexpr std::string_view kShapeYKey = "形状纵坐标";
inline constexpr std::string_view kShapeCornerWidthKey = "形状圆角宽度";
inline constexpr std::string_view kShapeCornerHeightKey = "形状圆角高度";
inline constexpr std::string_view kShapeFirstColourKey = "形状首渐变颜色";
inline constexpr std::string_view kShapeLastColourKey = "形状尾渐变颜色";
inline constexpr std::string_view kShapeDirectionKey = "形状渐变方向";  // 1 to 8
inline constexpr std::string_view kEllipseShape = "圆形";
inline constexpr std::string_view kRectangleShape = "矩形";
inline constexpr std::string_view kRoundRectangleShape = "圆角矩形";
inline constexpr std::string_view kGradientRectangleShape = "渐变矩形";
// Every key a shape section can hold, in the order the designer writes a
// "圆角矩形" and then the gradient's own keys.
inline constexpr std::array<std::string_view, 11> kShapeLayerKeys = {
    kShapeKindKey,        kShapeColourKey,     kShapeWidthKey,       kShapeHeightKey,
    kShapeXKey,           kShapeYKey,          kShapeCornerWidthKey, kShapeCornerHeightKey,
    kShapeFirstColourKey, kShapeLastColourKey, kShapeDirectionKey};

enum class LayerKind { kConfig, kBackPage, kPicture, kQr, kShape, kText };

// The kind of a section by its name: "配置" and "后页图片" are themselves; a name
// holding "插入图片" is a picture layer, else one holding "二维码" a QR layer,
// else one holding "形状" a shape layer; any other name is a text layer.
LayerKind LayerKindOf(std::string_view sectionName);

// A layer whose content comes from the spreadsheet: a section that is neither
// "配置" nor "后页图片" and whose name holds neither "插入图片" nor "形状".
bool IsVariableLayer(std::string_view sectionName);

// "插入图片" + n, "二维码" + n, "形状" + n.
std::string PictureSectionName(int number);
std::string QrSectionName(int number);
std::string ShapeSectionName(int number);

}  // namespace tuvexa
