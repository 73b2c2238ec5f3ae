// The Document Properties sheet: its Summary page edits the texts, its
// Statistics page shows the record, and the seam gives back only what OK
// confirms.
#include "quillane/layout/dialogs/docpropertiessheet.h"
#include "quillane/layout/dialogs/qtdocpropertiesdialog.h"
#include "quillane/layout/dialogs/summpage.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"

#include "tests/support/whenmodal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Builds the values the sheet opens with: a title and a two-line comment for the Summary page and
// the record fields for the Statistics page. The author is left empty, so the one typed later is
// the whole value on OK.
CDocPropertiesExchange Sample() {
    CDocPropertiesExchange v;
    v.texts.title = QStringLiteral("Summer");
    v.texts.comments = QStringLiteral("first\nsecond");
    v.appName = QStringLiteral("Quillane");
    v.lastAuthor = QStringLiteral("ada");
    v.revision = QStringLiteral("4");
    v.editTime = QStringLiteral("12 min");
    v.pages = QStringLiteral("3");
    v.words = v.chars = v.security = QStringLiteral("0");
    return v;
}

// Returns the first child of type W whose accessible name equals `name`, or nullptr when none
// matches.
template <class W>
W* Named(QWidget& root, const QString& name) {
    for (W* w : root.findChildren<W*>())
        if (w->accessibleName() == name) return w;
    return nullptr;
}

TEST(DocPropertiesSheet, SummaryEditsComeBackOnOkOnly) {
    CQtDocPropertiesDialog seam;
    // Runs Cancel first and then OK, each time with a fresh Sample(), so the first pass's edits
    // cannot carry into the second.
    for (const bool ok : {false, true}) {
        // The lambda acts as the user on the sheet that seam.Run opens; user.Seen() afterwards
        // shows that it ran.
        CWhenModal<CDocPropertiesSheet> user([ok](CDocPropertiesSheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Document Properties"));
            QTabWidget& tabs = sheet.Tabs();
            ASSERT_EQ(tabs.count(), 2);
            EXPECT_EQ(tabs.tabText(0), QStringLiteral("Summary"));
            EXPECT_EQ(tabs.tabText(1), QStringLiteral("Statistics"));
            QLineEdit* title = Named<QLineEdit>(sheet, QStringLiteral("Title"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("Summer"));
            EXPECT_EQ(Named<QPlainTextEdit>(sheet, QStringLiteral("Comments"))->toPlainText(),
                      QStringLiteral("first\nsecond"));
            EXPECT_EQ(Named<QLabel>(sheet, QStringLiteral("Application"))->text(), QStringLiteral("Quillane"));
            // Selecting all first makes the typing replace "Summer" instead of adding to it.
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("Winter"));
            QTest::keyClicks(Named<QLineEdit>(sheet, QStringLiteral("Author")), QStringLiteral("Ada Lin"));
            sheet.grab().save(dialogstest::GrabPath(QStringLiteral("docproperties_summary.png")));
            tabs.setCurrentIndex(1);
            EXPECT_EQ(Named<QLabel>(sheet, QStringLiteral("Revision number"))->text(), QStringLiteral("4"));
            EXPECT_EQ(Named<QLabel>(sheet, QStringLiteral("Total Editing Time"))->text(), QStringLiteral("12 min"));
            EXPECT_EQ(Named<QLabel>(sheet, QStringLiteral("# Pages"))->text(), QStringLiteral("3"));
            sheet.grab().save(dialogstest::GrabPath(QStringLiteral("docproperties_statistics.png")));
            // Closing this way decides what seam.Run returns and whether the typed texts are
            // written back into `values`.
            ok ? sheet.accept() : sheet.reject();
        });
        CDocPropertiesExchange values = Sample();
        EXPECT_EQ(seam.Run(values), ok);
        ASSERT_TRUE(user.Seen());
        // After Cancel the title and author stay as Sample() set them; after OK they hold what was
        // typed. Comments and revision were never edited, so they match either way.
        EXPECT_EQ(values.texts.title, ok ? QStringLiteral("Winter") : QStringLiteral("Summer"));
        EXPECT_EQ(values.texts.author, ok ? QStringLiteral("Ada Lin") : QString());
        EXPECT_EQ(values.texts.comments, QStringLiteral("first\nsecond"));
        EXPECT_EQ(values.revision, QStringLiteral("4"));
    }
}

}  // namespace
