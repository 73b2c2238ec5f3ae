#pragma once
// The "Frame" dialog: the frame pictures of the program's frame folder in
// a frame list, and a preview of the picture object with the chosen frame
// stretched over its picture area. A click on a frame chooses it, a click
// on empty space chooses none. OK hands back the chosen frame's path and
// its picture (both empty for no frame; never one without the other).

#include "quillane/document/imagepropertiesdialog.h"

#include <QDialog>

#include <memory>

class CHyperlinkStatic;

namespace quillane {

class CFrameList;
class CPicturePreview;

class CFrameDlg : public QDialog {
    Q_OBJECT
public:
    // `values` describe the picture object (its picture, current frame,
    // fit mode, colours, outline, caption, pan and rectangle).
    explicit CFrameDlg(const CImagePropertiesExchange& values, QWidget* parent = nullptr,
                       const QString& frameFolder = DefaultFrameFolder());
    ~CFrameDlg() override;

    // "frame" beside the program, or in the data folder of an installed one.
    static QString DefaultFrameFolder();
    // The address behind "Download More Frame..." (setting
    // "Settings"/"FrameAddress").
    static QString MoreFramesAddress();

    QString FramePath() const { return m_framePath; }
    std::shared_ptr<CxImage> FrameImage() const { return m_frame; }
    CFrameList* List() const { return m_list; }
    CPicturePreview* Preview() const { return m_preview; }

private:
    // The list's selection becomes the chosen frame.
    void OnListClicked();

    CFrameList* m_list = nullptr;
    CPicturePreview* m_preview = nullptr;
    CHyperlinkStatic* m_more = nullptr;
    QString m_framePath;
    std::shared_ptr<CxImage> m_frame;
};

}  // namespace quillane
