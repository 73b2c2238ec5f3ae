#pragma once
// The "Edit Text" dialog of a text box or a picture's caption: the rich
// text in an editor with a formatting bar (font, size, bold, italic,
// underline, paragraph alignment, text colour) and an Insert menu of
// caption fields, and the box options (vertical alignment, background,
// rotation in quarter turns, outline sides, style, width and colour) in a
// live preview. The caller fills CEditTextValues and reads them after OK.

#include "common/textfont.h"
#include "platform/geometry/geometry.h"

#include <QDialog>

class CColorButton;
class QComboBox;
class QMenu;
class QSpinBox;

namespace quillane {

class COutlineButtons;
class CRichTextCtrl;
class CTextBoxPreview;
class CTextFormatBar;

struct CEditTextValues {
    CTextFont font;                        // the box font and text colour
    QString text;                          // RTF
    int alignment = 0;                     // 0/1/2 left/centre/right + 0/4/8 top/middle/bottom
    COLORREF background = RGB(0, 255, 0);  // CLR_NONE_COLOR: none
    int lineStyle = 5;                     // pen style; 5 no line
    int lineWidth = 1;                     // 1..10
    COLORREF lineColor = 0;                // CLR_NONE_COLOR: none
    int borderSides = 0;                   // 1 left, 2 top, 4 right, 8 bottom
    int lineBreak = 1;                     // handed back as it came
    int captionMode = 1;                   // 0 text box, 1 picture caption
    float rotation = 0;                    // degrees
};

class CEditTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEditTextDlg(const CEditTextValues& values, QWidget* parent = nullptr);
    ~CEditTextDlg() override;

    // After OK, what the user chose.
    const CEditTextValues& Values() const { return m_values; }

    CRichTextCtrl* Editor() const { return m_edit; }
    CTextFormatBar* FormatBar() const { return m_bar; }
    CTextBoxPreview* Preview() const { return m_preview; }
    // The Insert menu (its items carry their tokens as data).
    QMenu* InsertMenu() const { return m_insertMenu; }
    // Inserts a field token at the caret, replacing the selection.
    void InsertToken(const QString& token);

    void accept() override;

private:
    void FollowSelection();
    void OnRotation(int degrees);
    void UpdatePreview();

    CEditTextValues m_values;
    CRichTextCtrl* m_edit = nullptr;
    CTextFormatBar* m_bar = nullptr;
    CTextBoxPreview* m_preview = nullptr;
    CColorButton* m_textColor = nullptr;
    QComboBox* m_vertical = nullptr;
    CColorButton* m_background = nullptr;
    COutlineButtons* m_outline = nullptr;
    QSpinBox* m_width = nullptr;
    CColorButton* m_lineColor = nullptr;
    QMenu* m_insertMenu = nullptr;
};

}  // namespace quillane
