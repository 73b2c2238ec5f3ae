#pragma once
// What a Qt Linguist catalog (.ts) holds, for the tests that check the
// translations: which texts are still untranslated and where a translation
// lost or gained a placeholder.

#include <QString>
#include <QStringList>

struct TranslationCatalog {
    QString error;                    // empty when the catalog was read
    int messages = 0;                 // texts in the catalog
    QStringList unfinished;           // "context: source" of texts without a finished translation
    QStringList placeholderMismatch;  // "context: source -> translation" whose %1, %s, ... differ
};

// Reads the catalog at `tsPath`.
TranslationCatalog ReadTranslationCatalog(const QString& tsPath);

// The catalog `name` (e.g. "ombrevane_zh_CN") as `make translations` would
// leave it for today's sources: lupdate runs with the arguments the build
// wrote to <build>/translations/<name>.lupdate over a copy of `tsPath` in
// `scratchDir`, and the copy is read. A text added to the sources without a
// translation shows as unfinished.
TranslationCatalog RefreshedTranslationCatalog(const QString& name, const QString& tsPath, const QString& scratchDir);

// The placeholders of a text (%1 ... %99, %s, %d, %n, %L1), sorted.
QStringList TranslationPlaceholders(const QString& text);
