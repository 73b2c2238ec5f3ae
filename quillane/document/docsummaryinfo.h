#pragma once
// The document's summary information (creation and edit times, counts,
// application name). Kept in memory only; a new one is made on every New and
// Open.

#include <QDateTime>
#include <QString>

namespace quillane {

class CDocSummaryInfo {
public:
    void StartEditTime() { m_editStart = QDateTime::currentDateTimeUtc(); }
    void RecordCreateDate() { m_created = QDateTime::currentDateTimeUtc(); }
    void SetLastPrintedTime() { m_lastPrinted = QDateTime::currentDateTimeUtc(); }
    void SetPageCount(int n) { m_nPageCount = n; }
    void SetAppName(const QString& name) { m_strAppName = name; }

    const QDateTime& GetEditStart() const { return m_editStart; }
    const QDateTime& GetCreated() const { return m_created; }
    const QDateTime& GetLastPrinted() const { return m_lastPrinted; }
    int GetPageCount() const { return m_nPageCount; }
    const QString& GetAppName() const { return m_strAppName; }

private:
    QDateTime m_editStart;
    QDateTime m_created;
    QDateTime m_lastPrinted;
    int m_nPageCount = 0;
    QString m_strAppName;
};

}  // namespace quillane
