// Drawing a picture on paper (a PDF printer): page units, and the
// transparency that the object does not ask for is stripped from the held
// picture.
#include "support.h"

#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace quillane;

using namespace pictest;

namespace {

TEST(DrawImagePrint, PaperKeepsWindowRectAndStripsUnwantedTransparency) {
    EnsureGuiApplication();
    CQuillaneDoc doc;
    doc.m_nLogPixelsX = 300;
    CFakePageWindow wnd;
    wnd.m_fZoom = 3.0f;  // not used on paper
    CDrawImage obj(CRect(1, 2, 3, 4));
    obj.m_pDocument = &doc;
    obj.m_rcfPage = CFloatRect{10, 10, 110, 110};
    obj.m_nFitMode = FIT_ACTUAL;
    obj.m_nFrameStyle = PS_SOLID;
    obj.m_crFrame = kBlue;
    obj.m_nFrameSides = FRAME_SIDE_BOTTOM;
    obj.m_pImage = Picture(40, 30, kRed);
    obj.m_pImage->AlphaCreate();
    obj.m_pImage->SetTransIndex(0);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir::temp().filePath(
        QStringLiteral("ql_drawimage_print_%1.pdf").arg(QCoreApplication::applicationPid()));
    printer.setOutputFileName(pdf);
    {
        QPainter p(&printer);
        ASSERT_TRUE(IsPrinting(&p));
        obj.Draw(&p, &wnd, CRect(0, 0, 850, 1100));
        EXPECT_EQ(obj.m_rcWindow, CRect(1, 2, 3, 4));
        EXPECT_FALSE(obj.m_pImage->AlphaIsValid());
        EXPECT_EQ(obj.m_pImage->GetTransIndex(), -1);

        // With the switch on the transparency stays.
        obj.m_pImage->AlphaCreate();
        obj.m_bUseAlpha = 1;
        obj.m_nFitMode = FIT_CROP;
        obj.Draw(&p, &wnd, CRect(0, 0, 850, 1100));
        EXPECT_TRUE(obj.m_pImage->AlphaIsValid());
    }
    QFile::remove(pdf);
}

}  // namespace
