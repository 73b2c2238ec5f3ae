#pragma once
// The language of the user interface. Both programs speak English, and
// Simplified Chinese when the desktop's locale is Simplified Chinese
// (zh_CN, zh_SG); every other locale keeps English.
//
// A program makes one of these right after its application object and
// keeps it for its run: it installs Qt's own translation of the standard
// dialogs and buttons, the catalog of the code both programs share and the
// program's own catalog (each compiled into the program under ":/i18n"),
// and removes them again when it goes.

#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

class CUiTranslations {
public:
    // `program` names the program's catalog ("ombrevane", "quillane"). The
    // default locale is the system's unless a test has set another.
    explicit CUiTranslations(const QString& program, const QLocale& locale = QLocale());
    ~CUiTranslations();
    CUiTranslations(const CUiTranslations&) = delete;
    CUiTranslations& operator=(const CUiTranslations&) = delete;

    // True when `locale` asks for the Chinese interface.
    static bool IsSimplifiedChinese(const QLocale& locale);
    // The suffix of the catalogs' file names for the Chinese interface.
    static QString ChineseSuffix() { return QStringLiteral("zh_CN"); }

    // True when the program's own catalog was installed.
    bool IsInstalled() const { return m_bProgramLoaded; }

private:
    bool Install(const QString& file, const QString& directory);

    std::vector<std::unique_ptr<QTranslator>> m_translators;
    bool m_bProgramLoaded = false;
};
