#include "common/widgets/uitranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

CUiTranslations::CUiTranslations(const QString& program, const QLocale& locale) {
    if (!IsSimplifiedChinese(locale)) return;
    const QString suffix = QLatin1Char('_') + ChineseSuffix();
    // Qt's standard dialogs and buttons (OK, Cancel, the file and colour
    // dialogs); a system without Qt's translations keeps them English.
    Install(QStringLiteral("qtbase") + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Install(QStringLiteral("common") + suffix, QStringLiteral(":/i18n"));
    m_bProgramLoaded = Install(program + suffix, QStringLiteral(":/i18n"));
}

CUiTranslations::~CUiTranslations() {
    for (const auto& translator : m_translators) QCoreApplication::removeTranslator(translator.get());
}

bool CUiTranslations::IsSimplifiedChinese(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese) return false;
    // Taiwan, Hong Kong and Macao write the traditional script, and so does
    // a locale that names it.
    return locale.script() == QLocale::SimplifiedHanScript;
}

bool CUiTranslations::Install(const QString& file, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, directory) || !QCoreApplication::installTranslator(translator.get())) return false;
    m_translators.push_back(std::move(translator));
    return true;
}
