/*
 * Reads a compiled message catalog into a hash from original bytes to translated text, then
 * answers lookups from it. The word helper reads 32-bit words in either byte order, checking each
 * against the file size, and the text helper turns one table entry's length and offset into bytes.
 * PathFor picks a catalog file from a locale's interface languages, and SaneText loads the system
 * locale's catalog once and translates through it.
 */
#include "platform/scanner/sanecatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

constexpr uint32_t kMoMagic = 0x950412de;
// A catalog larger than this is not the drivers' (theirs is about 100 KB).
constexpr qint64 kMaxCatalogBytes = 16 << 20;

// Reverses the byte order, so 0x11223344 becomes 0x44332211.
uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24); }

}  // namespace

bool CSaneCatalog::Load(const QString& moPath) {
    // Cleared first so that every early return leaves the catalog empty.
    m_texts.clear();
    QFile f(moPath);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxCatalogBytes) return false;
    const QByteArray data = f.readAll();
    const auto size = uint64_t(data.size());
    bool swapped = false;
    auto word = [&](uint64_t at, uint32_t* out) {
        if (at + 4 > size) return false;
        uint32_t v;
        std::memcpy(&v, data.constData() + at, 4);
        *out = swapped ? Swap(v) : v;
        return true;
    };
    uint32_t magic = 0;
    if (!word(0, &magic)) return false;
    // A file written in the other byte order is read again with swapping on, and the same bytes
    // must then match.
    if (magic != kMoMagic) {
        swapped = true;
        if (!word(0, &magic) || magic != kMoMagic) return false;
    }
    uint32_t count = 0, originals = 0, translations = 0;
    if (!word(8, &count) || !word(12, &originals) || !word(16, &translations)) return false;
    // Each table entry takes 8 bytes, so a count that needs more than the whole file is rejected
    // before looping: with a 100-byte file, a count of 13 needs 104 bytes and fails.
    if (uint64_t(count) * 8 > size) return false;
    // One string of a table: its bytes, when they lie in the file.
    auto text = [&](uint32_t table, uint32_t i, QByteArray* out) {
        uint32_t length = 0, offset = 0;
        // Computed in 64 bits so that table + i * 8 cannot wrap past the size check in word.
        const uint64_t entry = uint64_t(table) + uint64_t(i) * 8;
        if (!word(entry, &length) || !word(entry + 4, &offset)) return false;
        if (uint64_t(offset) + length > size) return false;
        *out = data.mid(offset, length);
        return true;
    };
    QHash<QByteArray, QString> texts;
    for (uint32_t i = 0; i < count; ++i) {
        QByteArray original, translation;
        // One entry outside the file rejects the whole catalog rather than keeping part of it.
        if (!text(originals, i, &original) || !text(translations, i, &translation)) return false;
        // The header (empty original) and plural forms are not option texts.
        if (original.isEmpty() || original.contains('\0') || translation.isEmpty()) continue;
        // A repeated original replaces the earlier translation.
        texts.insert(original, QString::fromUtf8(translation));
    }
    m_texts = std::move(texts);
    return true;
}

QString CSaneCatalog::Translate(const QString& text) const {
    // Keys are UTF-8 bytes, so the lookup converts first; a miss gives the text back unchanged.
    const auto it = m_texts.constFind(text.toUtf8());
    return it == m_texts.constEnd() ? text : *it;
}

QString CSaneCatalog::PathFor(const QLocale& locale, const QString& localeRoot) {
    QStringList names;
    for (const QString& language : locale.uiLanguages()) {
        QString name = language;
        name.replace(u'-', u'_');
        // Any English entry means no catalog, even after other languages: for ["de-DE", "en-US"],
        // "de_DE" is queued and then "en_US" returns empty.
        if (name.startsWith(QLatin1String("en"))) return {};
        names << name;
    }
    // The closest first: "zh_CN" before "zh".
    if (!names.isEmpty()) names << names.first().section(u'_', 0, 0);
    for (const QString& name : names) {
        QString path = localeRoot + u'/' + name + QStringLiteral("/LC_MESSAGES/sane-backends.mo");
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QString SaneText(const QString& text) {
    // Built on the first call only; a missing or unreadable catalog leaves it empty, and texts
    // then pass through untranslated.
    static const CSaneCatalog catalog = [] {
        CSaneCatalog c;
        const QString path = CSaneCatalog::PathFor(QLocale());
        if (!path.isEmpty()) c.Load(path);
        return c;
    }();
    return catalog.Translate(text);
}
