// The image editor's history rules: what an operation, undo, redo and Apply
// leave in the history and hand to the source, and that the records handed
// over give the picture the editor showed when replayed on a fresh load.

#include "quillane/document/imageedithistory.h"

#include "platform/image/ximage.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillane;

namespace {

std::unique_ptr<CxImage> Photo(uint32_t w = 24, uint32_t h = 16) {
    return std::make_unique<CxImage>(Pattern(w, h, 24));
}

ImageEditOpPtr Rec(int op, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) {
    return std::make_shared<ImageEditOp>(op, p1, p2, p3, p4);
}

// The op codes of a record list, as "0 3 16".
std::string Codes(const ImageEditOpList& list) {
    std::string s;
    for (const ImageEditOpPtr& r : list) s += (s.empty() ? "" : " ") + std::to_string(r->op);
    return s;
}

// A script of steps: a digit runs that op code (flip, invert alpha and the
// like change the picture, op 3 with p1 = 1), 'u' undoes, 'r' redoes, 'a'
// applies (the handed-back list is kept).
struct Case {
    const char* name;
    std::vector<int> source;  // op codes the source holds (empty: none)
    const char* steps;
    const char* history;  // codes in the history afterwards
    size_t position;      // records the picture shows
    const char* handed;   // codes handed back by the last apply, "-" when none ran
    bool canUndo, canRedo;
};

const Case kCases[] = {
    {"fresh source gets the op-0 marker", {}, "", "0", 1, "-", false, false},
    {"operations append", {}, "37", "0 3 7", 3, "-", true, false},
    {"undo keeps the record for redo", {}, "37u", "0 3 7", 2, "-", true, true},
    {"redo moves forward again", {}, "37ur", "0 3 7", 3, "-", true, false},
    {"a new operation drops the undone records", {}, "377uu9", "0 3 9", 3, "-", true, false},
    {"apply hands back up to the position", {}, "37ua", "0 3", 2, "0 3", true, false},
    {"inherited records replay as undoable steps", {0, 3, 7}, "", "0 3 7", 3, "-", true, false},
    {"undo into the inherited records, then a new one", {0, 3, 7}, "uu9", "0 9", 2, "-", true, false},
    {"all inherited undone, no marker: a new op drops them", {3, 7}, "uu9", "9", 1, "-", true, false},
    {"all inherited undone, no marker: apply hands back nothing", {3, 7}, "uua", "", 0, "", false, false},
    {"apply drops the redo steps with their records", {}, "3ua", "0", 1, "0", false, false},
};

class History : public ::testing::TestWithParam<Case> {};

TEST_P(History, FollowsTheRules) {
    const Case& c = GetParam();
    ImageEditOpList source;
    for (int op : c.source) source.push_back(Rec(op, op == 3 ? 1 : 0));
    CImageEditHistory h;
    h.Open(Photo(), source);
    h.ReplaySource();
    std::string handed = "-";
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case 'u': h.Undo(); break;
        case 'r': h.Redo(); break;
        case 'a': handed = Codes(h.HandBack()); break;
        default: h.Run(ImageEditOp(*s - '0', *s == '3' ? 1 : 0)); break;
        }
    }
    EXPECT_EQ(Codes(h.Records()), c.history);
    EXPECT_EQ(h.Position(), c.position);
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(h.CanUndo(), c.canUndo);
    EXPECT_EQ(h.CanRedo(), c.canRedo);
}

INSTANTIATE_TEST_SUITE_P(Rules, History, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(HistoryRecords, AreSharedWithTheSourceAndFreedWhenNobodyHoldsThem) {
    ImageEditOpList source{Rec(0), Rec(3, 1)};
    std::weak_ptr<ImageEditOp> made;
    {
        CImageEditHistory h;
        h.Open(Photo(), source);
        h.ReplaySource();
        EXPECT_EQ(h.Records()[1], source[1]);  // the same object
        h.Run(ImageEditOp(ImageEditOp::OpFlip, 0, 1));
        made = h.Records().back();
        h.Undo();
        h.Undo();
        h.Run(ImageEditOp(ImageEditOp::OpGrayScale));  // drops the source's flip from the history
        EXPECT_TRUE(made.expired());
        EXPECT_EQ(Codes(h.Records()), "0 7");
    }
    // Cancel (the history gone) leaves the source's list and records whole.
    ASSERT_EQ(source.size(), 2u);
    EXPECT_EQ(source[1]->op, ImageEditOp::OpFlip);
}

TEST(HistoryRecords, UndoRestoresThePictureOfEachStep) {
    CImageEditHistory h;
    h.Open(Photo(), {});
    const CxImage before(h.Image());
    h.Run(ImageEditOp(ImageEditOp::OpCrop, 2, 2, 10, 8));
    EXPECT_EQ(h.Image().GetWidth(), 8u);
    h.Undo();
    EXPECT_TRUE(SamePixels(h.Image(), before));
    h.Redo();
    EXPECT_EQ(h.Image().GetHeight(), 6u);
}

TEST(HistoryRecords, APictureWithoutPixelsKeepsNoSnapshot) {
    CImageEditHistory h;
    h.Open(std::make_unique<CxImage>(), {});
    EXPECT_FALSE(h.HasPicture());
    h.Run(ImageEditOp(ImageEditOp::OpBlur, 0));
    EXPECT_FALSE(h.CanUndo());
}

// An edit session replayed from the records it handed back gives the very
// pixels the editor showed.
TEST(HistoryRecords, HandedBackRecordsReplayToTheEditedPicture) {
    CImageEditHistory h;
    h.Open(Photo(40, 30), {Rec(0), Rec(ImageEditOp::OpRotate, 27000)});
    h.ReplaySource();
    const ImageEditOp session[] = {
        {ImageEditOp::OpColorize, 12, 50},
        {ImageEditOp::OpLevels, 20, -10, 120},
        {ImageEditOp::OpBlur, 2},
        {ImageEditOp::OpRotate, ImageEditOp::EncodeFreeRotation(18000), 0, 0, 255},
        {ImageEditOp::OpCrop, 3, 4, 20, 25},
        {ImageEditOp::OpFlip, 1, 1},
        {ImageEditOp::OpRedEye, 2, 2, 10, 10},
        {ImageEditOp::Op16Colors},
    };
    for (const ImageEditOp& op : session) h.Run(op);
    h.Undo();  // the undone colour reduction is not handed back
    const ImageEditOpList handed = h.HandBack();
    CxImage fresh(Pattern(40, 30, 24));
    ASSERT_TRUE(ReplayImageEdits(fresh, handed, 1.0f, ImageEditOp::kRenderExact));
    EXPECT_TRUE(SamePixels(fresh, h.Image()));
    EXPECT_EQ(fresh.GetBpp(), 24u);
}

}  // namespace
