// The Find page, Image Info and Set Dimensions dialogs: their exchange with
// the caller, their refusals and the texts they show.
#include "quillane/layout/dialogs/findpagedlg.h"
#include "quillane/layout/dialogs/imageinfodlg.h"
#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"
#include "quillane/layout/dialogs/setdimensionsdlg.h"

#include "quillane/document/quillanedoc.h"

#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "tests/support/orientationcases.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenmodal.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

TEST(FindPageDlg, RefusesNumbersOutsideThePagesAndKeepsTheDialogOpen) {
    CScriptedMessageBoxes boxes;
    CFindPageDlg dlg;
    dlg.m_nPageCount = 5;
    dlg.m_nPageNumber = 3;
    CWhenModal<CFindPageDlg> user([](CFindPageDlg& d) {
        EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("3"));
        // Inputs outside pages 1 to 5 are meant to leave the dialog open. boxes collects the texts
        // of the messages the dialog raises so they can be read back after exec. The edit opens on
        // the current page, 3, with that text selected.
        EXPECT_EQ(d.NumberEdit()->selectedText(), QStringLiteral("3"));
        // Zero and six lie just outside 1 to 5 and each gets the range message. "abc" is no number
        // and gets the unsigned-integer message, which is why the three texts below come in that
        // order. After each accept() the dialog is still visible, so accept checks the text before
        // it closes.
        for (const char* refused : {"0", "6", "abc"}) {
            d.NumberEdit()->setText(QString::fromLatin1(refused));
            d.accept();
            EXPECT_TRUE(d.isVisible()) << refused;
        }
        // Five is the upper bound itself and is taken, so the range includes both ends.
        // m_nPageNumber is compared below with 5u, an unsigned value.
        d.NumberEdit()->setText(QStringLiteral("5"));
        d.accept();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nPageNumber, 5u);
    const QStringList texts = boxes.Texts();
    // Only the three refused inputs raise messages; the accepted "5" adds none.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Page Number must be between 1 and 5!"));
    EXPECT_EQ(texts[1], QStringLiteral("Page Number must be between 1 and 5!"));
    EXPECT_EQ(texts[2], QStringLiteral("Please enter an unsigned integer."));
}

TEST(ImageInfoDlg, FileSizesAndColoursReadAsTheirWholeValues) {
    // Whole byte counts are written with comma thousands separators, including zero. The uint64_t
    // keys let 5000000000 stay exact.
    const std::pair<uint64_t, const char*> sizes[] = {
        {0, "0 bytes"},
        {123, "123 bytes"},
        {123456, "123,456 bytes"},
        {1234567, "1,234,567 bytes"},
        // Past 4 GB the size is still the file's own, not its low 32 bits.
        {5000000000ULL, "5,000,000,000 bytes"},
    };
    for (const auto& [size, text] : sizes) EXPECT_EQ(CImageInfoDlg::FileSizeText(size), QString::fromLatin1(text));
    // Each bit depth maps to 2 to the power bpp colours, written as a plain number up to 256 and
    // in K or M units above that. For example, 2^16 = 65536 = 64K, 2^24 = 16M, and 2^32 / 2^20 =
    // 4096M.
    const std::pair<unsigned, const char*> colours[] = {{1, "2"},    {4, "16"},   {8, "256"},
                                                        {16, "64K"}, {24, "16M"}, {32, "4096M"}};
    for (const auto& [bpp, text] : colours) EXPECT_EQ(CImageInfoDlg::ColorsText(bpp), QString::fromLatin1(text));
}

// A picture and a file that is no picture go through the same dialog. The picture's fields are
// filled; the other's stay empty and Picture() is null. The upper-case ".PNG" extension is still
// read as a picture.
TEST(ImageInfoDlg, DescribesAPictureFileAndLeavesOtherFilesBlank) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("wide.PNG"));
    CxImage img;
    ASSERT_TRUE(img.Create(40, 20, 24));
    // A resolution of 1 DPI or less is shown as 72 DPI.
    img.SetXDPI(1);
    img.SetYDPI(1);
    ASSERT_TRUE(ximage::SaveFormat(img, picture, ImageFormat::Png));
    const QString other = dir.filePath(QStringLiteral("notes.txt"));
    // The temporary QFile creates an empty file and is closed when the statement ends.
    QFile(other).open(QIODevice::WriteOnly);

    // exec blocks while the CWhenModal lambda accepts the dialog. Seen() must hold before the
    // fields are read, so a dialog that never came up cannot pass.
    for (const QString& path : {picture, other}) {
        CImageInfoDlg dlg;
        dlg.m_strPath = path;
        CWhenModal<CImageInfoDlg> user([](CImageInfoDlg& d) { d.accept(); });
        dlg.exec();
        ASSERT_TRUE(user.Seen());
        if (path == picture) {
            // The 24-bit picture reads as "16M" colours, and the 1 DPI set above reads as 72 DPI.
            EXPECT_EQ(dlg.m_strWidth, QStringLiteral("40 Pixel"));
            EXPECT_EQ(dlg.m_strHeight, QStringLiteral("20 Pixel"));
            EXPECT_EQ(dlg.m_strColors, QStringLiteral("16M"));
            EXPECT_EQ(dlg.m_strResolution, QStringLiteral("72 DPI"));
            EXPECT_TRUE(dlg.m_strFileSize.endsWith(QStringLiteral(" bytes")));
            EXPECT_FALSE(dlg.m_strDate.isEmpty());
            ASSERT_NE(dlg.Picture(), nullptr);
        } else {
            EXPECT_TRUE(dlg.m_strWidth.isEmpty());
            EXPECT_TRUE(dlg.m_strFileSize.isEmpty());
            EXPECT_EQ(dlg.Picture(), nullptr);
        }
    }
    // The preview keeps the picture's proportions inside its area.
    EXPECT_EQ(CImageInfoDlg::FitRect(QRect(0, 0, 180, 180), 40, 20), QRect(0, 45, 180, 90));
    // A 20 x 40 picture in a 180 square scales by 180 / 40 = 4.5 to 90 x 180. It is centred
    // across, so its left edge is (180 - 90) / 2 = 45.
    EXPECT_EQ(CImageInfoDlg::FitRect(QRect(0, 0, 180, 180), 20, 40), QRect(45, 0, 90, 180));
}

// A camera's portrait stored on its side: its preview stands upright and
// its width and height are those of the upright picture.
TEST(ImageInfoDlg, ACameraPortraitIsShownAndMeasuredUpright) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = dir.filePath(QStringLiteral("portrait.jpg"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Stored 64 x 32, recorded as turned a quarter (orientation 6).
    const QByteArray bytes = orientation::PhotoBytes(6);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    CImageInfoDlg dlg;
    dlg.m_strPath = photo;
    CWhenModal<CImageInfoDlg> user([](CImageInfoDlg& d) { d.accept(); });
    dlg.exec();
    ASSERT_TRUE(user.Seen());
    // The stored 64 x 32 is turned a quarter, so the width and height shown trade places.
    EXPECT_EQ(dlg.m_strWidth, QStringLiteral("32 Pixel"));
    EXPECT_EQ(dlg.m_strHeight, QStringLiteral("64 Pixel"));
    ASSERT_NE(dlg.Picture(), nullptr);
    // The decoded picture itself is turned, not only the texts that describe it.
    EXPECT_EQ(dlg.Picture()->GetWidth(), 32u);
    EXPECT_EQ(dlg.Picture()->GetHeight(), 64u);
}

TEST(ImageInfoDlg, AFileWithoutAStoredResolutionShows72Dpi) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each case is saved, optionally patched, and then opened in the dialog to read the resolution
    // shown.
    struct Case {
        const char* name;
        ImageFormat format;
        long dpi;  // 0: none set
        bool dropDensityUnits;
        const char* shown;
    } cases[] = {
        {"plain.gif", ImageFormat::Gif, 0, false, "72 DPI"},
        {"nodensity.jpg", ImageFormat::Jpg, 300, true, "72 DPI"},
        {"scan.jpg", ImageFormat::Jpg, 300, false, "300 DPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        CxImage img;
        ASSERT_TRUE(img.Create(16, 8, 8));
        if (c.dpi) {
            img.SetXDPI(c.dpi);
            img.SetYDPI(c.dpi);
        }
        ASSERT_TRUE(ximage::SaveFormat(img, path, c.format));
        if (c.dropDensityUnits) {
            // The JFIF header's density units (byte 13) set to 0: no resolution.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The JFIF marker is checked at offset 6 before byte 13 is patched. Writing from
            // offset 0 puts back the same number of bytes, so only that one field changes.
            ASSERT_EQ(bytes.mid(6, 4), QByteArray("JFIF"));
            bytes[13] = 0;
            file.seek(0);
            file.write(bytes);
        }
        CImageInfoDlg dlg;
        dlg.m_strPath = path;
        CWhenModal<CImageInfoDlg> user([](CImageInfoDlg& d) { d.accept(); });
        dlg.exec();
        EXPECT_EQ(dlg.m_strResolution, QString::fromLatin1(c.shown));
    }
}

// A picture larger than the preview is decoded no larger than the preview
// needs, and still described as the whole picture: its size, colours and
// resolution are those a decode of the whole file gives.
TEST(ImageInfoDlg, APictureLargerThanThePreviewIsDescribedWholeFromASmallDecode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        ImageFormat format;
        uint32_t bpp;
    } cases[] = {
        {"photo.jpg", ImageFormat::Jpg, 24},                                      // reduced while read
        {"scan.png", ImageFormat::Png, 24},  {"map.gif", ImageFormat::Gif, 8},    // decoded whole, then shrunk
        {"sheet.bmp", ImageFormat::Bmp, 4},  {"deep.png", ImageFormat::Png, 48},  // 16 bits a channel, with alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // 48 bits a pixel is written through QImage's RGBA64 format. 7874 dots per metre is 7874 x
        // 0.0254 = about 200 DPI, matching the other cases.
        if (c.bpp == 48) {
            QImage deep(960, 500, QImage::Format_RGBA64);
            deep.fill(QColor(10, 200, 30, 128));
            deep.setDotsPerMeterX(7874);
            deep.setDotsPerMeterY(7874);
            ASSERT_TRUE(deep.save(path));
        } else {
            CxImage img;
            ASSERT_TRUE(img.Create(960, 500, c.bpp));
            // Images of 8 bits or fewer are given a grey palette before saving.
            if (c.bpp <= 8) img.SetGrayPalette();
            img.SetXDPI(200);
            img.SetYDPI(200);
            ASSERT_TRUE(ximage::SaveFormat(img, path, c.format));
        }
        // A full decode of the same file is the reference, so the expected colours and resolution
        // follow whatever the loader reports for each format. When GetOrignBpp gives 0, the
        // reference uses GetBpp.
        CxImage whole;
        ASSERT_TRUE(ximage::Load(whole, path));
        CImageInfoDlg dlg;
        dlg.m_strPath = path;
        CWhenModal<CImageInfoDlg> user([](CImageInfoDlg& d) { d.accept(); });
        dlg.exec();
        ASSERT_TRUE(user.Seen());
        EXPECT_EQ(dlg.m_strWidth, QStringLiteral("960 Pixel"));
        EXPECT_EQ(dlg.m_strHeight, QStringLiteral("500 Pixel"));
        EXPECT_EQ(dlg.m_strColors,
                  CImageInfoDlg::ColorsText(unsigned(whole.GetOrignBpp() ? whole.GetOrignBpp() : whole.GetBpp())));
        const long dpi = whole.HasResolution() ? whole.GetXDPI() : 0;
        // No stored resolution counts as 0, and 0 or 1 DPI is shown as 72.
        EXPECT_EQ(dlg.m_strResolution, QStringLiteral("%1 DPI").arg(dpi <= 1 ? 72 : dpi));
        ASSERT_NE(dlg.Picture(), nullptr);
        // Each side of the preview picture stays within twice the 180-pixel area the FitRect cases
        // use.
        EXPECT_LE(dlg.Picture()->GetWidth(), 2u * 180u);
        EXPECT_LE(dlg.Picture()->GetHeight(), 2u * 180u);
    }
}

TEST(SetDimensionsDlg, OpensOnTheMatchingPrintSizeAndHandsBackMillimetres) {
    struct Case {
        float width, height;
        int row;
    } cases[] = {{101.6f, 152.4f, 13}, {100.0f, 150.0f, 0}, {88.9f, 127.0f, 11}};
    for (const Case& c : cases) {
        CSetDimensionsDlg dlg;
        dlg.m_fLeft = 10;
        dlg.m_fTop = 20;
        dlg.m_fWidth = c.width;
        dlg.m_fHeight = c.height;
        // row starts at -1, so a lambda that never ran fails the check below.
        int row = -1;
        CWhenModal<CSetDimensionsDlg> user([&](CSetDimensionsDlg& d) {
            row = d.SizeCombo()->currentIndex();
            // Its title is not cut: title bars mostly set it bold, beside an
            // icon and three buttons.
            QFont bold = d.font();
            bold.setBold(true);
            // The 120 pixels leave room for the icon and the three title-bar buttons beside the
            // bold title.
            EXPECT_GE(d.width(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 120);
            d.reject();
        });
        dlg.exec();
        EXPECT_EQ(row, c.row) << c.width;
    }

    CSetDimensionsDlg dlg;
    dlg.m_fWidth = 25.4f;
    dlg.m_fHeight = 25.4f;
    CWhenModal<CSetDimensionsDlg> user([](CSetDimensionsDlg& d) {
        // Inches show 25.4 mm as 1.00 at spin position 100.
        d.UnitCombo()->setCurrentIndex(0);
        EXPECT_EQ(d.WidthSpin()->text(), QStringLiteral("1.00"));
        EXPECT_EQ(d.WidthSpin()->Position(), 100);
        // Typing 2.5 in inches keeps 63.5 mm.
        d.WidthSpin()->setValue(2.5);
        EXPECT_FLOAT_EQ(d.WidthSpin()->Millimeters(), 63.5f);
        // 5 x 7 inches from the list.
        d.SizeCombo()->setCurrentIndex(16);
        EXPECT_EQ(d.HeightSpin()->text(), QStringLiteral("7.00"));
        // The arrows stop at 50.00 inches.
        d.LeftSpin()->stepBy(100000);
        EXPECT_EQ(d.LeftSpin()->text(), QStringLiteral("50.00"));
        d.accept();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dlg.m_fWidth, 127.0f);
    EXPECT_NEAR(dlg.m_fHeight, 177.8f, 1e-3);
    EXPECT_NEAR(dlg.m_fLeft, 1270.0f, 1e-3);
}

TEST(PrintSizeCombo, NamesAndSizesOfItsRows) {
    CPrintSizeCombo combo;
    // The combo has 21 rows. FindRow maps 127 x 177.8 mm back to row 16, the same 5 x 7 in row the
    // dialog test picks. WidthMm(13) agrees with the 4 x 6 in case above.
    ASSERT_EQ(combo.count(), 21);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Free"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Passport"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("2\" x 2.5\""));
    EXPECT_EQ(combo.itemText(15), QStringLiteral("CD Label"));
    EXPECT_EQ(combo.itemText(20), QStringLiteral("11\" x 14\""));
    EXPECT_FLOAT_EQ(CPrintSizeCombo::WidthMm(13), 101.6f);
    EXPECT_EQ(CPrintSizeCombo::FindRow(127.0f, 177.8f), 16);
}

}  // namespace
