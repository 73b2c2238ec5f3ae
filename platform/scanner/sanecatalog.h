#pragma once
// The scanner drivers' own translations: the texts a driver gives its
// options (titles, descriptions, list entries) are translated by the
// drivers' message catalog ("sane-backends.mo" of the system's locale
// folders) for the user interface language. The catalog is read directly,
// so it serves whatever locales the system has generated.

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>

class CSaneCatalog {
public:
    // Reads a compiled message catalog; false (and empty) when the file is
    // missing or not a whole catalog.
    bool Load(const QString& moPath);
    bool IsEmpty() const { return m_texts.isEmpty(); }
    // The translation of `text`, or the text itself.
    QString Translate(const QString& text) const;

    // The drivers' catalog for `locale`'s user interface languages under
    // `localeRoot` ("zh_CN", then "zh"); empty for English.
    static QString PathFor(const QLocale& locale, const QString& localeRoot = QStringLiteral("/usr/share/locale"));

private:
    QHash<QByteArray, QString> m_texts;
};

// The process's catalog for the system locale, read once.
QString SaneText(const QString& text);
