#pragma once
// Shared pieces of the batch program's core tests: a design page double, a
// progress window double and small generated pictures.

#include "common/progresssink.h"
#include "ombrevane/core/designpage.h"
#include "ombrevane/core/drawobj.h"
#include "platform/image/ximage.h"
#include "tests/support/pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>

namespace omb_test {

struct FakePage : ombrevane::IDesignPage {
    CRect picture{10, 20, 1010, 520};  // a 1000 x 500 sample at zoom 1
    float zoom = 1.0f;
    bool hasSample = true;
    CSize sample{1000, 500};
    CRect canvas{5, 46, 805, 646};
    bool panel = true;
    mutable int spinX = -12345, spinY = -12345;

    CRect GetPictureRect() const override { return picture; }
    float GetZoom() const override { return zoom; }
    bool HasSample() const override { return hasSample; }
    CSize GetSampleSize() const override { return hasSample ? sample : CSize(); }
    CRect GetCanvasRect() const override { return canvas; }
    bool HasPropsPanel(const ombrevane::CDrawObj&) const override { return panel; }
    void SetPanelOffsets(const ombrevane::CDrawObj&, int x, int y) const override {
        spinX = x;
        spinY = y;
    }
};

// Records what the loop shows; cancels when `cancelAtPump` pumps of one
// task happened (0 = never). Every task starts afresh at GoModal.
struct FakeProgress : IProgressWindow {
    explicit FakeProgress(QStringList* sink = nullptr) : log(sink) {}

    QStringList* log = nullptr;
    int cancelAtPump = 0;
    int pumps = 0;
    bool cancelled = false;

    void Log(const QString& s) {
        if (log) log->append(s);
    }
    bool GoModal(const QString& title, bool) override {
        pumps = 0;
        cancelled = false;
        Log(QStringLiteral("modal ") + title);
        return true;
    }
    void SetRange(int lo, int hi, int step) override {
        Log(QStringLiteral("range %1 %2 %3").arg(lo).arg(hi).arg(step));
    }
    int SetPos(int p) override {
        Log(QStringLiteral("pos %1").arg(p));
        return 0;
    }
    int StepIt() override {
        Log(QStringLiteral("step"));
        return 0;
    }
    void SetText(const QString& t) override { Log(QStringLiteral("text ") + t); }
    void EndTask() override { Log(QStringLiteral("end")); }
    void ShowCounts(bool counts) override { Log(QStringLiteral("counts %1").arg(counts)); }
    void PeekAndPump(bool) override {
        ++pumps;
        Log(QStringLiteral("pump"));
        if (cancelAtPump && pumps >= cancelAtPump) cancelled = true;
    }
    bool IsCancelled() const override { return cancelled; }
};

// A w x h 24-bit picture filled with one colour.
inline CxImage MakePicture(int w, int h, COLORREF colour) {
    return Make24(w, h, [colour](int, int) { return colour; });
}

inline bool WritePicture(const QString& path, int w, int h, COLORREF colour, ImageFormat format) {
    CxImage img = MakePicture(w, h, colour);
    return img.SaveFormat(path, format);
}

// Draws texts of other sizes and turns with the painter's own text drawing
// on the calling thread, as a design page or an earlier test would have.
inline void DrawOtherTexts() {
    QImage scratch(400, 200, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    QPainter p(&scratch);
    for (int px : {9, 13, 24, 31, 40, 57}) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(px);
        p.setFont(f);
        p.drawText(QPointF(3.3 + px, 20.7 + px), QStringLiteral("WWW .,;il Quick jumps 0123"));
        p.save();
        p.scale(0.37, 0.37);
        p.rotate(7.5);
        p.drawText(QPointF(10.1, 60.6), QStringLiteral("Sample Ombrevane Mark"));
        p.restore();
    }
}

}  // namespace omb_test
