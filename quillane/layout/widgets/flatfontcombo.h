#pragma once
// The font-name chooser of the text formatting dialogs: the scalable font
// families of the system (as fontconfig knows them), each name shown in its
// own face, the chosen face kept and the list refilled when fonts are
// installed or removed. It looks flat: its border takes the face colour
// until it has the focus, the mouse is over it, or it is disabled.

#include <QComboBox>
#include <QString>

namespace quillane {

class CFlatFontCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFlatFontCombo(QWidget* parent = nullptr);

    // The chosen face; set by the dialog before FillFontList, kept on every
    // choice.
    QString m_strFace;

    // Fills the list with the scalable families and selects m_strFace, or
    // the family it is drawn in (ShowFace).
    void FillFontList();
    // Selects `face`; a face the system lacks (a layout made elsewhere, the
    // text box's default face) is drawn in another family, which is then
    // what the box shows. No selection when the list holds neither.
    void ShowFace(const QString& face);
    // A short text in the script of the face, for faces of Chinese
    // fonts; empty for others.
    static QString SampleText(const QString& family);

    bool IsRaised() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bHot = false;
};

}  // namespace quillane
