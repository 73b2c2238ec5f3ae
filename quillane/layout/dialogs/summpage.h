#pragma once
// The Summary page of the "Document Properties" sheet: the layout's title,
// subject, author, keywords, comments and template, which the user may
// change, and the application that made it. A text the user leaves alone
// comes back exactly as it was given (line ends and all).

#include "quillane/document/docsummaryinfo.h"

#include "platform/widgets/keptvalues.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quillane {

class CSummPage : public QWidget {
    Q_OBJECT
public:
    explicit CSummPage(QWidget* parent = nullptr);

    void Load(const CSummaryTexts& texts, const QString& appName);
    CSummaryTexts Texts() const;

private:
    QLineEdit* AddLine(const QString& label, const QString& name);

    QLineEdit* m_pTitle;
    QLineEdit* m_pSubject;
    QLineEdit* m_pAuthor;
    QLineEdit* m_pKeywords;
    QPlainTextEdit* m_pComments;
    QLineEdit* m_pTemplate;
    QLabel* m_pAppName;
    CKeptValues m_kept;
};

}  // namespace quillane
