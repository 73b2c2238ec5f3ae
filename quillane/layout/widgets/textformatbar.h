#pragma once
// The formatting bar of the text dialogs (Edit Text, the header and footer
// pages) over their rich-text edit control: face, size, paragraph
// alignment, bold, italic and underline, each acting on the selection, and
// each showing the format where the caret or selection stands.

#include <QWidget>

#include <array>

class QComboBox;
class QHBoxLayout;
class QKeyEvent;

namespace quillane {

class CFlatButton;
class CFlatFontCombo;
class CRichTextCtrl;

class CTextFormatBar : public QWidget {
    Q_OBJECT
public:
    // faceName, sizeName: the accessible names of the two combos.
    CTextFormatBar(CRichTextCtrl* edit, const QString& faceName, const QString& sizeName, QWidget* parent = nullptr);

    // Fills the face list once, with `face` chosen when the system has it.
    void FillFontList(const QString& face);
    // Shows the format of the selection (or of the caret) in the controls.
    void Follow();
    // Further controls (a colour button) go at the bar's end.
    void AddWidget(QWidget* widget);

    CFlatFontCombo* Face() const { return m_face; }
    QComboBox* Size() const { return m_size; }
    CFlatButton* Bold() const { return m_bold; }
    CFlatButton* Italic() const { return m_italic; }
    CFlatButton* Underline() const { return m_underline; }
    // Left, centre, right.
    CFlatButton* Align(int i) const { return m_align[size_t(i)]; }

protected:
    // Return in the font or size box, once the box has taken what was typed
    // there, goes no further (to the dialog's default button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    CRichTextCtrl* m_edit;
    QHBoxLayout* m_row;
    CFlatFontCombo* m_face;
    QComboBox* m_size;
    std::array<CFlatButton*, 3> m_align{};
    CFlatButton* m_bold;
    CFlatButton* m_italic;
    CFlatButton* m_underline;
};

}  // namespace quillane
