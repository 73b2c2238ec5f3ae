#pragma once
// The document's summary information: the texts the user gives it (title,
// subject, author, keywords, comments, template), who saved it last and how
// often, the total editing time, the dates of creation, last save and last
// print, the counts and the application's name. A new one is made on every
// New and Open.
//
// The layout file has no room for it, so it is kept in the saved file's
// extended attributes ("user.quillane.*"): given to the new file before it
// takes the layout's name, read back on open. Where the filesystem keeps no
// attributes the record simply starts afresh on the next open.

#include <QDateTime>
#include <QString>

class CSafeFile;

namespace quillane {

// What the user types in the Summary page.
struct CSummaryTexts {
    QString title;
    QString subject;
    QString author;
    QString keywords;
    QString comments;
    QString templ;  // the template's name
    bool operator==(const CSummaryTexts&) const = default;
};

class CDocSummaryInfo {
public:
    const CSummaryTexts& Texts() const { return m_texts; }
    void SetTexts(const CSummaryTexts& texts) { m_texts = texts; }
    const QString& GetLastAuthor() const { return m_strLastAuthor; }
    const QString& GetRevNum() const { return m_strRevNum; }

    // The editing time counts from here (plus what earlier sessions saved).
    void StartEditTime() { m_editStart = QDateTime::currentDateTimeUtc(); }
    // The total editing time in whole minutes, "<n> min".
    QString GetEditTime() const;
    qint64 EditSeconds() const;

    void RecordCreateDate() { m_created = QDateTime::currentDateTimeUtc(); }
    void SetLastPrintedTime() { m_lastPrinted = QDateTime::currentDateTimeUtc(); }
    const QDateTime& GetCreated() const { return m_created; }
    const QDateTime& GetLastPrinted() const { return m_lastPrinted; }
    const QDateTime& GetLastSaved() const { return m_lastSaved; }
    // A date as the user's locale writes it; empty when it was never set.
    static QString FormatDate(const QDateTime& when);

    void SetPageCount(int n) { m_nPageCount = n; }
    int GetPageCount() const { return m_nPageCount; }
    int GetWordCount() const { return m_nWordCount; }
    // Adds the words and the characters (spaces not counted) of a text.
    void CountText(const QString& text);
    void ClearTextCounts() { m_nWordCount = m_nCharCount = 0; }
    int GetCharCount() const { return m_nCharCount; }
    int GetSecurity() const { return m_nSecurity; }
    void SetAppName(const QString& name) { m_strAppName = name; }
    const QString& GetAppName() const { return m_strAppName; }

    // A save succeeded: the save date is now, the revision number grows by
    // one, the editing time so far is added up and `user` saved it last.
    void RecordSave(const QString& user);
    // The login name of the user running the program.
    static QString CurrentUser();

    // Gives the record (the texts, who saved it, revision, editing time and
    // dates) to `file`, the save of `path`, as its own attributes. 0, or the
    // system's error with the reason in *error: ENOTSUP where the filesystem
    // keeps none; ENOSPC or E2BIG, said in words, where a text is longer
    // than one attribute holds or the filesystem has no room for them all.
    int WriteTo(CSafeFile& file, const QString& path, QString* error) const;
    // Takes what the file's attributes hold; fields it has none of keep
    // their values. False when the file carries no record.
    bool ReadFromFile(const QString& path);

private:
    CSummaryTexts m_texts;
    QString m_strLastAuthor;
    QString m_strRevNum = QStringLiteral("0");
    QString m_strAppName;
    QDateTime m_editStart;
    qint64 m_nEditSeconds = 0;  // of the sessions saved before this one
    QDateTime m_created;
    QDateTime m_lastPrinted;
    QDateTime m_lastSaved;
    int m_nPageCount = 0;
    int m_nWordCount = 0;
    int m_nCharCount = 0;
    int m_nSecurity = 0;
};

}  // namespace quillane
