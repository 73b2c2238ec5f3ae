/*
 * Keeps a document's summary record and moves it to and from the saved file's user extended
 * attributes. WriteTo gives the revision, last author, application name, edit seconds and dates to
 * the CSafeFile being saved, then the six texts, stopping at the first refusal; ReadFromFile reads
 * them back by path. Dates are kept as UTC ISO text with milliseconds, while page, word and
 * character counts stay in memory only.
 */
#include "quillane/document/docsummaryinfo.h"

#include "platform/fileio/safefile.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace quillane {

namespace {

// The attributes that carry the texts, in the order they are written, and
// the names of their fields.
struct TextAttribute {
    const char* name;
    QString CSummaryTexts::*text;
    const char* field;
};
// Each entry ties an attribute name to its CSummaryTexts member and to the untranslated field name
// used in the too-long message; WriteTo and ReadFromFile both walk this table.
const TextAttribute kTextAttributes[] = {
    {"user.quillane.title", &CSummaryTexts::title, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Title")},
    {"user.quillane.subject", &CSummaryTexts::subject, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Subject")},
    {"user.quillane.author", &CSummaryTexts::author, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Author")},
    {"user.quillane.keywords", &CSummaryTexts::keywords, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Keywords")},
    {"user.quillane.template", &CSummaryTexts::templ, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Template")},
    {"user.quillane.comments", &CSummaryTexts::comments, QT_TRANSLATE_NOOP("CDocSummaryInfo", "Comments")},
};
constexpr const char kLastAuthor[] = "user.quillane.lastauthor";
constexpr const char kRevision[] = "user.quillane.revision";
constexpr const char kAppName[] = "user.quillane.appname";
constexpr const char kEditSeconds[] = "user.quillane.edittime";
constexpr const char kCreated[] = "user.quillane.created";
constexpr const char kLastSaved[] = "user.quillane.lastsaved";
constexpr const char kLastPrinted[] = "user.quillane.lastprinted";

// A date that was never set is written as an empty value, which readDate cannot parse, so on open
// that field keeps its value.
QByteArray DateValue(const QDateTime& when) {
    return when.isValid() ? when.toUTC().toString(Qt::ISODateWithMs).toUtf8() : QByteArray();
}

}  // namespace

qint64 CDocSummaryInfo::EditSeconds() const {
    // The session counts only after StartEditTime, and a clock set back gives a negative span
    // taken as zero: 600 stored seconds plus a session started 90 s ago give 690.
    const qint64 session = m_editStart.isValid() ? m_editStart.secsTo(QDateTime::currentDateTimeUtc()) : 0;
    return m_nEditSeconds + std::max<qint64>(session, 0);
}

// Whole minutes, rounded down: 119 seconds show as "1 min".
QString CDocSummaryInfo::GetEditTime() const { return QStringLiteral("%1 min").arg(EditSeconds() / 60); }

QString CDocSummaryInfo::FormatDate(const QDateTime& when) {
    if (!when.isValid()) return QString();
    return QLocale().toString(when.toLocalTime(), QLocale::ShortFormat);
}

// A word starts at each non-space that follows a space or the start of the text, and inWord
// restarts on every call; " ab  c" adds 3 characters and 2 words.
void CDocSummaryInfo::CountText(const QString& text) {
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space) ++m_nCharCount;
        if (!space && !inWord) ++m_nWordCount;
        inWord = !space;
    }
}

// USER is tried before LOGNAME; with both unset or empty, the home directory's last component is
// used.
QString CDocSummaryInfo::CurrentUser() {
    for (const char* name : {"USER", "LOGNAME"}) {
        QString user = qEnvironmentVariable(name);
        if (!user.isEmpty()) return user;
    }
    return QDir::home().dirName();
}

// EditSeconds is read before m_editStart moves to now, so the ended session is added exactly once;
// a revision that is not a number, or is negative, goes to 1.
void CDocSummaryInfo::RecordSave(const QString& user) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_nEditSeconds = EditSeconds();
    m_editStart = now;
    m_lastSaved = now;
    m_strRevNum = QString::number(std::max(m_strRevNum.toLongLong(), 0LL) + 1);
    m_strLastAuthor = user;
}

// Each refusal returns its error number at once, so attributes given before it stay set on the
// file and the later ones are not tried.
int CDocSummaryInfo::WriteTo(CSafeFile& file, const QString& path, QString* error) const {
    const std::pair<const char*, QByteArray> values[] = {
        {kRevision, m_strRevNum.toUtf8()},        {kLastAuthor, m_strLastAuthor.toUtf8()},
        {kAppName, m_strAppName.toUtf8()},        {kEditSeconds, QByteArray::number(m_nEditSeconds)},
        {kCreated, DateValue(m_created)},         {kLastSaved, DateValue(m_lastSaved)},
        {kLastPrinted, DateValue(m_lastPrinted)},
    };
    for (const auto& [name, value] : values)
        if (const int refused = file.SetOwnAttribute(name, value)) {
            if (error) *error = fileattr::RefusalText(refused, path);
            return refused;
        }
    for (const TextAttribute& a : kTextAttributes) {
        // The bound is on UTF-8 bytes, so a text of Chinese characters, three bytes each, reaches
        // it with a third as many characters.
        const QByteArray value = (m_texts.*a.text).toUtf8();
        // More than one attribute holds is said in words (the system
        // would say "Argument list too long").
        if (value.size() > fileattr::kMaxValueBytes) {
            if (error)
                *error = QCoreApplication::translate("CDocSummaryInfo",
                                                     "The text of \"%1\" is longer than the 64 KiB that one file "
                                                     "attribute holds.")
                             .arg(QCoreApplication::translate("CDocSummaryInfo", a.field));
            return E2BIG;
        }
        if (const int refused = file.SetOwnAttribute(a.name, value)) {
            if (error) *error = fileattr::RefusalText(refused, path);
            return refused;
        }
    }
    return 0;
}

// Without a revision attribute the file carries no record: nothing is read and every field keeps
// its value.
bool CDocSummaryInfo::ReadFromFile(const QString& path) {
    using fileattr::UserAttribute;
    const std::optional<QByteArray> revision = UserAttribute(path, kRevision);
    if (!revision) return false;
    // A text comes back whole, as it was written: a cut one would be saved
    // cut at the next save without a word. The attribute reader's own bound
    // (64 KiB, what one attribute can hold) keeps a foreign value small.
    auto text = [](const QByteArray& bytes) { return QString::fromUtf8(bytes); };
    auto readText = [&](const char* name, QString& into) {
        if (const std::optional<QByteArray> v = UserAttribute(path, name)) into = text(*v);
    };
    auto readDate = [&](const char* name, QDateTime& into) {
        if (const std::optional<QByteArray> v = UserAttribute(path, name)) {
            const QDateTime when = QDateTime::fromString(QString::fromLatin1(*v), Qt::ISODateWithMs);
            if (when.isValid()) into = when.toUTC();
        }
    };
    bool number = false;
    // Whitespace is trimmed and only a non-negative number is taken, stored in plain form: " 007"
    // becomes "7".
    const qlonglong rev = revision->trimmed().toLongLong(&number);
    if (number && rev >= 0) m_strRevNum = QString::number(rev);
    readText(kLastAuthor, m_strLastAuthor);
    readText(kAppName, m_strAppName);
    if (const std::optional<QByteArray> v = UserAttribute(path, kEditSeconds)) {
        const qlonglong seconds = v->trimmed().toLongLong(&number);
        if (number && seconds >= 0) m_nEditSeconds = seconds;
    }
    readDate(kCreated, m_created);
    readDate(kLastSaved, m_lastSaved);
    readDate(kLastPrinted, m_lastPrinted);
    // An absent text attribute leaves its text as it was rather than empty.
    for (const TextAttribute& a : kTextAttributes) readText(a.name, m_texts.*a.text);
    return true;
}

}  // namespace quillane
