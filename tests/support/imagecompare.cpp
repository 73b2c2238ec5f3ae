/*
 * Compares two images pixel by pixel after converting both to 32-bit ARGB. On a mismatch it writes
 * the actual picture, the expected one and, when the sizes agree, a difference picture into one
 * folder under the test temp root, named after the running gtest test, and returns a failure that
 * names them. It also builds flat reference images and finds the bounds of the dark pixels in a
 * grab.
 */
#include "tests/support/imagecompare.h"

#include <QColor>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

// QL_TEST_TMP is read on each call, with the system temp folder as the fallback; the result of
// mkpath is ignored, so a folder that cannot be made only shows up later as a failed save.
QString OutputFolder() {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QString folder = QDir(root).filePath(QStringLiteral("image-compare"));
    QDir().mkpath(folder);
    return folder;
}

// "<Suite>.<Test>[-label]" with what a file name cannot hold replaced.
QString BaseName(const QString& label) {
    // Stays "image" when no gtest test is running, that is, when current_test_info() returns null.
    QString name = QStringLiteral("image");
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info())
        name = QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
    if (!label.isEmpty()) name += u'-' + label;
    // Static, so the pattern is compiled once; every character other than a letter, digit,
    // underscore, dot or hyphen becomes an underscore, e.g. "Suite.Test-page 1/2" becomes
    // "Suite.Test-page_1_2".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return name.replace(unsafe, QStringLiteral("_"));
}

// The largest of the four channel gaps, so a pixel passes only if each channel on its own is
// within tolerance: (10,20,30,255) against (12,20,25,255) gives 5.
int ChannelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

}  // namespace

testing::AssertionResult ImagesMatch(const QImage& actualIn, const QImage& expectedIn, int tolerance,
                                     const QString& label) {
    // Checked before conversion, and the message says which image is null.
    if (actualIn.isNull() || expectedIn.isNull())
        return testing::AssertionFailure()
               << (actualIn.isNull() ? "the actual image" : "the expected image") << " is empty";
    // Converting to one layout lets both scanlines be read as QRgb arrays whatever the input
    // formats, e.g. an RGB32 grab against an ARGB32 reference.
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedIn.convertToFormat(QImage::Format_ARGB32);
    const bool sameSize = actual.size() == expected.size();

    qsizetype differing = 0;
    int worst = 0;
    QPoint first(-1, -1);
    // Stays null when the sizes differ; the pixel loop is then skipped and no diff file is
    // written.
    QImage diff;
    if (sameSize) {
        diff = QImage(actual.size(), QImage::Format_ARGB32);
        for (int y = 0; y < actual.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
            for (int x = 0; x < actual.width(); ++x) {
                const int delta = ChannelDifference(a[x], e[x]);
                if (delta > tolerance) {
                    // Row-major first mismatch: it is set only while `differing` is still 0.
                    if (!differing) first = QPoint(x, y);
                    ++differing;
                    worst = std::max(worst, delta);
                    d[x] = qRgb(255, 0, 0);
                } else {
                    // Matching pixels show the expected picture's grey squeezed into 192..255, so
                    // the red stands out: grey 0 becomes 192 and grey 255 becomes 255.
                    const int grey = 192 + qGray(e[x]) / 4;
                    d[x] = qRgb(grey, grey, grey);
                }
            }
        }
        // A match returns here, before any file is touched.
        if (!differing) return testing::AssertionSuccess();
    }

    const QString base = QDir(OutputFolder()).filePath(BaseName(label));
    const QString actualPath = base + QStringLiteral("-actual.png");
    const QString expectedPath = base + QStringLiteral("-expected.png");
    const QString diffPath = base + QStringLiteral("-diff.png");
    testing::AssertionResult failure = testing::AssertionFailure();
    if (!sameSize) {
        failure << "the actual image is " << actual.width() << "x" << actual.height() << ", the expected one "
                << expected.width() << "x" << expected.height();
    } else {
        // The width is widened to qsizetype before the multiplication, so the pixel total of a
        // large image does not overflow int.
        failure << differing << " of " << qsizetype(actual.width()) * actual.height() << " pixels differ by more than "
                << tolerance << " (up to " << worst << "; the first at " << first.x() << "," << first.y() << ")";
    }
    // The saves short-circuit: once one fails, the rest are skipped, and the diff is saved only
    // when the sizes match.
    const bool saved = actual.save(actualPath) && expected.save(expectedPath) && (!sameSize || diff.save(diffPath));
    if (!saved) return failure << "; the images could not be saved under " << OutputFolder().toStdString();
    failure << "\n  actual:   " << actualPath.toStdString() << "\n  expected: " << expectedPath.toStdString();
    if (sameSize) failure << "\n  diff:     " << diffPath.toStdString();
    return failure;
}

QImage SolidImage(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QRect DarkPixelsExtent(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
