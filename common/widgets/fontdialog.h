#pragma once
// The font dialog of both programs: a face, a style and a size, each typed
// in its field or picked from the list below it, and with effects (the
// CF_EFFECTS flag) strike-out, underline and the text colour, over a sample
// of the text as it will look. It starts from a font description and a
// colour and answers with the chosen ones.
//
// Sizes are points on a 96 dots-per-inch screen, as font descriptions store
// them: a character height of -16 is 12 points.

#include "platform/geometry/gdirecords.h"
#include "platform/geometry/geometry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CFontDialog : public QDialog {
    Q_OBJECT
public:
    CFontDialog(const LOGFONTA& start, COLORREF colour, unsigned flags, QWidget* parent = nullptr);
    ~CFontDialog() override;

    // The chosen description and colour (the start ones until changed).
    LOGFONTA GetLogFont() const;
    COLORREF GetColor() const { return m_colour; }

    // Description heights and point sizes on the 96 dpi screen.
    static int PointsFromHeight(int height);
    static int HeightFromPoints(int points);
    static constexpr int kMinPoints = 1;
    static constexpr int kMaxPoints = 1000;
    // The named colours of the colour list.
    struct NamedColour {
        const char* name;
        COLORREF colour;
    };
    static const NamedColour kColours[16];

    // The controls, for those who drive the dialog.
    QLineEdit* FaceEdit() const { return m_faceEdit; }
    QListWidget* FaceList() const { return m_faceList; }
    QLineEdit* StyleEdit() const { return m_styleEdit; }
    QListWidget* StyleList() const { return m_styleList; }
    QLineEdit* SizeEdit() const { return m_sizeEdit; }
    QListWidget* SizeList() const { return m_sizeList; }
    QCheckBox* UnderlineCheck() const { return m_underline; }
    QComboBox* ColorList() const { return m_colourList; }
    QLabel* Sample() const { return m_sample; }
    QPushButton* OkButton() const { return m_ok; }

    // Checks the typed face and size; tells the user what is wrong and keeps
    // the dialog open, or closes it with OK.
    void accept() override;

private:
    void BuildControls(bool effects);
    void FillStyles();
    void SelectColour(COLORREF colour);
    void OnFaceTyped(const QString& text);
    void OnStyleTyped(const QString& text);
    void OnSizeTyped(const QString& text);
    void OnColourPicked(int index);
    void UpdateSample();
    // The family of the list that the face field names, empty when none.
    QString ChosenFamily() const;
    // The size field's points, 0 when it holds no number in range.
    int ChosenPoints() const;

    LOGFONTA m_start;
    COLORREF m_colour = 0;
    int m_nCustomIndex = -1;  // the colour list's "Custom..." entry
    bool m_bSyncing = false;  // a list follows its field; no echo back

    QLineEdit* m_faceEdit = nullptr;
    QListWidget* m_faceList = nullptr;
    QLineEdit* m_styleEdit = nullptr;
    QListWidget* m_styleList = nullptr;
    QLineEdit* m_sizeEdit = nullptr;
    QListWidget* m_sizeList = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QCheckBox* m_underline = nullptr;
    QComboBox* m_colourList = nullptr;
    QLabel* m_sample = nullptr;
    QPushButton* m_ok = nullptr;
};
