#include "platform/qt/application.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <optional>
#include <string>

namespace tuvexa {

namespace {

constexpr const char* kChineseDone = "tuvexa_chinese";

// Qt's own Chinese texts, except the font style names: the font dialog finds
// a font's style among the fonts' own (English) style names by the name
// QFontDatabase gives it, so a translated "粗体" would never match "Bold" and
// a bold font would come back regular. The names of writing systems ("Any",
// "Simplified Chinese") are translated.
class QtChineseTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QFontDatabase") == 0 && IsStyleName(sourceText)) return {};
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // The file dialog's type column; Qt's own translations lack these.
    if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0) {
      if (qstrcmp(sourceText, "Folder") == 0) return QStringLiteral("文件夹");
      if (qstrcmp(sourceText, "Drive") == 0) return QStringLiteral("驱动器");
    }
    return text;
  }

 private:
  static bool IsStyleName(const char* text) {
    static const char* const kStyleWords[] = {"Thin",   "Extra Light", "Light", "Normal",     "Regular",
                                              "Medium", "Demi Bold",   "Demi",  "Bold",       "Extra Bold",
                                              "Extra",  "Black",       "Italic", "Oblique"};
    for (const char* word : kStyleWords) {
      if (qstrcmp(text, word) == 0) return true;
    }
    return false;
  }
};

// An environment variable set for a while and put back as it was.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) before_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentOverride() {
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

}  // namespace

void SpeakChinese() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || app->property(kChineseDone).toBool()) return;
  app->setProperty(kChineseDone, true);
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  auto* translator = new QtChineseTexts(app);
  if (translator->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void MakeQtApplication(const char* platform) {
  if (QCoreApplication::instance() != nullptr) return;
  // Lives as long as the program: Qt's own clean-up at exit expects it.
  static int argc = 1;
  static char arg0[] = "tuvexa";
  static char arg1[] = "-platform";
  static std::string platformName;
  static char* argv[] = {arg0, nullptr, nullptr, nullptr};
  if (platform != nullptr) {
    platformName = platform;
    argc = 3;
    argv[1] = arg1;
    argv[2] = platformName.data();
  }
  {
    // Qt reads the system's locale from these once, at its first use: the
    // file dialog's dates and sizes follow it. Other programs started from
    // here, and the C library's own locale, keep the user's.
    EnvironmentOverride all("LC_ALL", "zh_CN.UTF-8");
    EnvironmentOverride language("LANGUAGE", "zh_CN");
    new QApplication(argc, argv);
    (void)QLocale::system();
  }
  std::setlocale(LC_ALL, "");
  // Qt works in UTF-8 and takes it where the user's locale is another.
  if (QByteArray(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  SpeakChinese();
}

}  // namespace tuvexa
