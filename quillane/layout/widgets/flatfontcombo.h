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

    // Fills the list with the scalable families and selects m_strFace when
    // the list holds it (no selection otherwise).
    void FillFontList();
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
