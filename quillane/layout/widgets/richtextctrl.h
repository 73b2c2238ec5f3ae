#pragma once
// The rich-text edit control of the text dialogs (Edit Text, the header and
// footer pages): a text edit whose whole content goes in and out as RTF, and
// one-call operations for the formatting buttons (bold, italic, underline,
// alignment, colour, face, size) that act on the selection, or on the
// typing format where nothing is selected.

#include "platform/geometry/geometry.h"
#include "platform/richtext/rtfreader.h"

#include <QTextEdit>

namespace quillane {

class CRichTextCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CRichTextCtrl(QWidget* parent = nullptr);
    ~CRichTextCtrl() override;

    // The whole content as RTF, and replacing it by RTF (what the text
    // leaves unsaid taken from `defaults`).
    QString GetRtf() const;
    void SetRtf(const QString& rtf, const RtfDefaults& defaults = {});

    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    // Set on the whole selection when it is not all set, else cleared.
    bool ToggleBold();
    bool ToggleItalic();
    bool ToggleUnderline();

    bool AlignLeft();
    bool AlignCenter();
    bool AlignRight();
    bool IsLeft() const;
    bool IsCenter() const;
    bool IsRight() const;

    // Text colour of the selection (the first character's).
    bool SetColor(COLORREF color);
    COLORREF GetColor() const;
    bool SetFontName(const QString& face);
    QString GetFontName() const;
    // Whole points; a size read back is truncated to whole points.
    bool SetFontSize(int points);
    int GetFontSize() const;

private:
    enum Effect { kBold, kItalic, kUnderline };
    bool HasEffect(Effect effect) const;
    // Whether every character of the selection has the effect.
    bool EffectEverywhere(Effect effect) const;
    bool ToggleEffect(Effect effect);
    bool SetAlignment(Qt::Alignment align);
    void MergeFormat(const QTextCharFormat& format);
};

}  // namespace quillane
