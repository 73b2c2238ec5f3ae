/*
 * Lays out the summary fields in a form and moves their texts in and out through m_kept. Load
 * passes each widget and its given text to m_kept.Show and shows the application name as plain
 * label text. Texts asks m_kept.Text for each editable widget, so the name never comes back.
 * AddLine needs the form already installed as the page's layout, which the constructor does first.
 */
#include "quillane/layout/dialogs/summpage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quillane {

CSummPage::CSummPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SummPage"));
    auto* form = new QFormLayout(this);
    // Fields stretch with the dialog's width.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_pTitle = AddLine(tr("&Title:"), tr("Title"));
    m_pSubject = AddLine(tr("&Subject:"), tr("Subject"));
    m_pAuthor = AddLine(tr("&Author:"), tr("Author"));
    m_pKeywords = AddLine(tr("&Keywords:"), tr("Keywords"));
    m_pComments = new QPlainTextEdit(this);
    m_pComments->setAccessibleName(tr("Comments"));
    // Tab moves focus to the next field instead of typing a tab character. The box is held to five
    // lines of its own font.
    m_pComments->setTabChangesFocus(true);
    m_pComments->setFixedHeight(m_pComments->fontMetrics().lineSpacing() * 5);
    form->addRow(tr("&Comments:"), m_pComments);
    m_pTemplate = AddLine(tr("T&emplate:"), tr("Template"));
    m_pAppName = new QLabel(this);
    m_pAppName->setAccessibleName(tr("Application"));
    m_pAppName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Application:"), m_pAppName);
}

QLineEdit* CSummPage::AddLine(const QString& label, const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(name);
    // Each line is at least forty average characters wide.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    // The cast relies on the constructor having installed a QFormLayout before any AddLine call.
    static_cast<QFormLayout*>(layout())->addRow(label, edit);
    return edit;
}

// Load and Texts go over the same six widgets, so a field added to one must be added to the other.
void CSummPage::Load(const CSummaryTexts& texts, const QString& appName) {
    m_kept.Show(m_pTitle, texts.title);
    m_kept.Show(m_pSubject, texts.subject);
    m_kept.Show(m_pAuthor, texts.author);
    m_kept.Show(m_pKeywords, texts.keywords);
    m_kept.Show(m_pComments, texts.comments);
    m_kept.Show(m_pTemplate, texts.templ);
    m_pAppName->setText(appName);
}

CSummaryTexts CSummPage::Texts() const {
    CSummaryTexts t;
    t.title = m_kept.Text(m_pTitle);
    t.subject = m_kept.Text(m_pSubject);
    t.author = m_kept.Text(m_pAuthor);
    t.keywords = m_kept.Text(m_pKeywords);
    t.comments = m_kept.Text(m_pComments);
    t.templ = m_kept.Text(m_pTemplate);
    return t;
}

}  // namespace quillane
