/*
 * Tests a printer-settings block stored as bytes in the Windows DEVMODE layout, reading its fields
 * back at fixed little-endian offsets. It also tests the mapping between Qt page size ids and
 * Windows paper ids, and the turning of a printer's capabilities plus a block into device metrics
 * in pixels. A block read from bytes must keep every byte, including driver bytes past the
 * standard part. The process-wide printer service lists nothing until a service is installed, and
 * again after the install guard ends.
 */
#include "platform/print/devmode.h"
#include "platform/print/printerservice.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/scopedinstall.h"

#include <gtest/gtest.h>

#include <QPageSize>

namespace {

// Reads an unsigned 16-bit little-endian value at offset, low byte first; offset + 1 must lie
// inside b.
int Le16(const QByteArray& b, int offset) { return uint8_t(b[offset]) | (uint8_t(b[offset + 1]) << 8); }

TEST(DevMode, StandardBlockAndFieldOffsets) {
    CDevMode dm;
    // A fresh block is the 156-byte standard size, with that size also stored at offset 36, and no
    // field is marked as set yet.
    ASSERT_EQ(dm.Size(), 156);
    EXPECT_EQ(Le16(dm.Bytes(), 32), 0x0401);
    EXPECT_EQ(Le16(dm.Bytes(), 36), 156);
    EXPECT_EQ(dm.Fields(), 0u);

    dm.SetOrientation(DMORIENT_LANDSCAPE);
    dm.SetPaperSize(DMPAPER_USER);
    dm.SetPaperLength(1524);
    dm.SetPaperWidth(1016);
    dm.SetPrintQuality(600);
    dm.SetYResolution(300);
    // 70000 does not fit the signed 16-bit field, so it is clamped to 32767, the largest value the
    // field holds, as read at offset 48 below.
    dm.SetPaperLength(70000);  // clamped to the 16-bit field
    // Offsets 44, 46, 48, 50, 58 and 64 hold orientation, paper size, length, width, print quality
    // and y resolution, each as a 16-bit value.
    EXPECT_EQ(Le16(dm.Bytes(), 44), 2);
    EXPECT_EQ(Le16(dm.Bytes(), 46), 256);
    EXPECT_EQ(Le16(dm.Bytes(), 48), 32767);
    EXPECT_EQ(Le16(dm.Bytes(), 50), 1016);
    EXPECT_EQ(Le16(dm.Bytes(), 58), 600);
    EXPECT_EQ(Le16(dm.Bytes(), 64), 300);
    // Each setter marks its own bit in Fields; calling SetPaperLength twice still sets only its
    // one bit.
    EXPECT_EQ(dm.Fields(),
              DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_PRINTQUALITY | DM_YRESOLUTION);
}

TEST(DevMode, StoredBlocksKeepEveryByte) {
    // A driver's block: 156 bytes plus 20 driver bytes, device name in
    // the writer's code page (GBK).
    QByteArray raw(176, '\x5a');
    // The name bytes are padded with zeros to fill the 32-byte device name field; every other byte
    // keeps its 0x5a filler.
    raw.replace(0, 32, QByteArray("Caf\xa8\xa6 Printer").leftJustified(32, '\0'));
    // Size 156 goes at offset 36, 20 driver bytes at 38 and paper id 9 at 46, all little-endian,
    // so the block is 156 + 20 = 176 bytes. The paper id reads back as DMPAPER_A4.
    raw[36] = char(156);
    raw[37] = 0;
    raw[38] = 20;
    raw[39] = 0;
    raw[46] = 9;
    raw[47] = 0;
    std::optional<CDevMode> dm = CDevMode::FromBytes(raw);
    ASSERT_TRUE(dm);
    EXPECT_EQ(dm->DeviceName(), QString::fromUtf8("Caf\xc3\xa9 Printer"));
    EXPECT_EQ(dm->DriverExtra(), 20);
    EXPECT_EQ(dm->PaperSize(), DMPAPER_A4);
    // The whole block comes back unchanged, driver bytes and filler included.
    EXPECT_EQ(dm->Bytes(), raw);
    dm->SetOrientation(DMORIENT_PORTRAIT);
    // Changing the orientation rewrites bytes at offset 44, so everything from offset 66 on,
    // driver bytes included, must stay as it was read.
    EXPECT_EQ(dm->Bytes().mid(66), raw.mid(66));  // driver bytes untouched

    // Short blocks: refused below the last field read, readable at it.
    EXPECT_FALSE(CDevMode::FromBytes(QByteArray()));
    // One byte below kMinSize is refused; exactly kMinSize is accepted.
    EXPECT_FALSE(CDevMode::FromBytes(QByteArray(CDevMode::kMinSize - 1, '\0')));
    std::optional<CDevMode> shortBlock = CDevMode::FromBytes(QByteArray(CDevMode::kMinSize, '\0'));
    ASSERT_TRUE(shortBlock);
    // A short block is read and written in place without growing: Size is still kMinSize after
    // SetYResolution.
    EXPECT_EQ(shortBlock->FormName(), QString());
    shortBlock->SetYResolution(300);
    EXPECT_EQ(shortBlock->YResolution(), 300);
    EXPECT_EQ(shortBlock->Size(), CDevMode::kMinSize);
}

TEST(DevMode, DeviceNameIsCutAtACharacterBoundary) {
    CDevMode dm;
    // 30 ASCII bytes plus two characters of two bytes each make 34 bytes. The field holds 31 bytes
    // before its closing zero at byte 31, so the first é would need bytes 30 and 31; it is
    // dropped, and the second with it.
    const QString name = QString(30, 'a') + QString::fromUtf8("\xc3\xa9\xc3\xa9");  // 34 bytes in GBK
    dm.SetDeviceName(name);
    EXPECT_EQ(dm.DeviceName(), QString(30, 'a'));  // the split 'é' is dropped whole
    EXPECT_EQ(dm.Bytes()[31], '\0');
    // A shorter name set after a longer one reads back alone, with nothing left over from the old
    // name.
    dm.SetDeviceName("HP");
    EXPECT_EQ(dm.DeviceName(), "HP");
}

TEST(DevMode, FromPrinter) {
    // The sample printer gives A4 portrait at 600 dpi in both directions and one copy; paper width
    // and length are in tenths of a millimetre.
    const PrinterCaps caps = CFakePrinterService::SamplePrinter("Photo 1");
    const CDevMode dm = CDevMode::FromPrinter(caps);
    EXPECT_EQ(dm.DeviceName(), "Photo 1");
    EXPECT_EQ(dm.Orientation(), DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.PaperSize(), DMPAPER_A4);
    EXPECT_EQ(dm.PaperWidth(), 2100);
    EXPECT_EQ(dm.PaperLength(), 2970);
    EXPECT_EQ(dm.PrintQuality(), 600);
    EXPECT_EQ(dm.YResolution(), 600);
    EXPECT_EQ(dm.Copies(), 1);
    EXPECT_TRUE(dm.Fields() & DM_PAPERSIZE);
}

TEST(PrinterPapers, WindowsIdsOfQtPageSizes) {
    struct Case {
        QPageSize::PageSizeId qt;
        int windows;
    };
    // Each pair is checked in both directions; JisB5 maps to DMPAPER_B5, and Custom maps to
    // DMPAPER_USER.
    const Case cases[] = {
        {QPageSize::Letter, DMPAPER_LETTER}, {QPageSize::Legal, DMPAPER_LEGAL}, {QPageSize::Tabloid, DMPAPER_TABLOID},
        {QPageSize::A3, DMPAPER_A3},         {QPageSize::A4, DMPAPER_A4},       {QPageSize::A5, DMPAPER_A5},
        {QPageSize::A6, DMPAPER_A6},         {QPageSize::JisB5, DMPAPER_B5},    {QPageSize::Custom, DMPAPER_USER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsPaperId(c.qt), c.windows) << c.qt;
        EXPECT_EQ(QtPageSizeId(c.windows), c.qt) << c.windows;
    }
    // An id Qt does not know gives DMPAPER_USER, and a Windows id of 0 gives Custom.
    EXPECT_EQ(WindowsPaperId(-5), DMPAPER_USER);
    EXPECT_EQ(QtPageSizeId(0), QPageSize::Custom);
}

TEST(PrinterPapers, DeviceMetrics) {
    const PrinterCaps caps = CFakePrinterService::SamplePrinter("P");
    // expected lists physical width and height, left and top offsets, printable width and height,
    // then x and y dpi, in the order checked below.
    struct Case {
        const char* name;
        int paper, orientation, quality, yres, width, length;
        PrinterDeviceMetrics expected;
    };
    // A4 at 600 dpi: 2100 x 2970 tenths of a mm = 4961 x 7016 px; margins
    // 4.2 mm = 99 px, 5 mm = 118 px.
    const Case cases[] = {
        {"A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, 600, 0, 0, 0, {4961, 7016, 99, 99, 4763, 6799, 600, 600}},
        {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, 600, 0, 0, 0, {7016, 4961, 99, 99, 6799, 4763, 600, 600}},
        {"own y resolution", DMPAPER_A4, DMORIENT_PORTRAIT, 600, 300, 0, 0, {4961, 3508, 99, 50, 4763, 3399, 600, 300}},
        {"quality level, printer dpi",
         DMPAPER_A6,
         DMORIENT_PORTRAIT,
         -4,
         0,
         0,
         0,
         {2480, 3496, 71, 71, 2338, 3354, 600, 600}},
        {"user size", DMPAPER_USER, DMORIENT_PORTRAIT, 300, 0, 1016, 1524, {1200, 1800, 50, 50, 1100, 1691, 300, 300}},
        {"unknown id uses the stored size",
         999,
         DMORIENT_PORTRAIT,
         300,
         0,
         1016,
         1524,
         {1200, 1800, 50, 50, 1100, 1691, 300, 300}},
    };
    // The printable size is the sheet less its margins: 4961 - 99 - 99 = 4763 across and 7016 - 99
    // - 118 = 6799 down. With y at 300 dpi the height halves to 3508 and the margins become 50 and
    // 59, leaving 3399.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDevMode dm;
        dm.SetPaperSize(c.paper);
        dm.SetOrientation(c.orientation);
        // A negative print quality is taken as a quality level, not a dpi, so the A6 case uses the
        // printer's 600 dpi.
        dm.SetPrintQuality(c.quality);
        if (c.yres) dm.SetYResolution(c.yres);
        // Width and length are set only for cases that give them. 1016 x 1524 tenths of a
        // millimetre at 300 dpi is 1200 x 1800 px, which the unknown id 999 falls back to.
        if (c.width) {
            dm.SetPaperWidth(c.width);
            dm.SetPaperLength(c.length);
        }
        const std::optional<PrinterDeviceMetrics> m = ComputeDeviceMetrics(caps, dm);
        ASSERT_TRUE(m);
        const PrinterDeviceMetrics& e = c.expected;
        EXPECT_EQ(m->physicalWidth, e.physicalWidth);
        EXPECT_EQ(m->physicalHeight, e.physicalHeight);
        EXPECT_EQ(m->physicalOffsetX, e.physicalOffsetX);
        EXPECT_EQ(m->physicalOffsetY, e.physicalOffsetY);
        EXPECT_EQ(m->horzRes, e.horzRes);
        EXPECT_EQ(m->vertRes, e.vertRes);
        EXPECT_EQ(m->logPixelsX, e.logPixelsX);
        EXPECT_EQ(m->logPixelsY, e.logPixelsY);
    }
    // A printer without papers and a block without a size: nothing to measure.
    PrinterCaps bare;
    bare.name = "bare";
    // With no papers on the printer and no size in the block there is nothing to measure, so no
    // metrics come back.
    EXPECT_FALSE(ComputeDeviceMetrics(bare, CDevMode()));
    // Margins wider than the sheet are ignored.
    bare.papers = {{DMPAPER_A6, "A6", QSize(1050, 1480), QMargins(600, 0, 600, 0)}};
    CDevMode a6;
    a6.SetPaperSize(DMPAPER_A6);
    // At 254 dpi one tenth of a millimetre is exactly one pixel, so the sheet is 1050 px wide. Its
    // 600 + 600 side margins are wider than that, which gives offset 0 and the full width.
    a6.SetPrintQuality(254);
    const auto m = ComputeDeviceMetrics(bare, a6);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->physicalOffsetX, 0);
    EXPECT_EQ(m->horzRes, 1050);
}

TEST(PrinterService, FakeAndProcessWideService) {
    CFakePrinterService fake;
    // An empty fake has no default, no names and no printer under any name.
    EXPECT_EQ(fake.DefaultPrinterName(), QString());  // no printers
    EXPECT_TRUE(fake.PrinterNames().isEmpty());
    EXPECT_FALSE(fake.Printer("Photo 1"));

    fake.AddPrinter(CFakePrinterService::SamplePrinter("Photo 1"));
    fake.AddPrinter(CFakePrinterService::SamplePrinter("Office"));
    // With no default set, the first printer added is the default.
    EXPECT_EQ(fake.DefaultPrinterName(), "Photo 1");
    EXPECT_EQ(fake.PrinterNames(), QStringList({"Photo 1", "Office"}));
    EXPECT_FALSE(fake.Printer("photo 1"));  // exact names
    fake.SetDefaultPrinter("Office");
    EXPECT_EQ(fake.DefaultPrinterName(), "Office");
    // Printers without a default, or with a default that is gone (a queue
    // added but never made the default): the first printer listed.
    fake.SetDefaultPrinter(QString());
    EXPECT_EQ(fake.DefaultPrinterName(), "Photo 1");
    fake.SetDefaultPrinter("Office");
    fake.RemovePrinter("Office");
    EXPECT_EQ(fake.DefaultPrinterName(), "Photo 1");

    EXPECT_TRUE(PrinterService().PrinterNames().isEmpty());  // nothing installed yet
    {
        // The guard installs the fake process-wide only inside this block and puts back the empty
        // state when the block ends. Only Photo 1 is listed, since Office was removed.
        ScopedInstall guard(InstallPrinterService, &fake);
        EXPECT_EQ(PrinterService().PrinterNames(), QStringList({"Photo 1"}));
    }
    EXPECT_TRUE(PrinterService().PrinterNames().isEmpty());
}

}  // namespace
