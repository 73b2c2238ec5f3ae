// The image editor's history rules: what an operation, undo, redo and Apply
// leave in the history and hand to the source, and that the records handed
// over give the picture the editor showed when replayed on a fresh load.

#include "quillane/document/imageedithistory.h"

#include "platform/image/ops/colour.h"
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

// ---------------------------------------------------------------- bounded memory

// The picture a straight replay of the first `position` records gives.
CxImage Straight(const ImageEditOpList& records, size_t position, uint32_t w, uint32_t h) {
    CxImage fresh(Pattern(w, h, 24));
    const ImageEditOpList first(records.begin(), records.begin() + std::ptrdiff_t(position));
    ReplayImageEdits(fresh, first, 1.0f, ImageEditOp::kRenderExact);
    return fresh;
}

struct BudgetCase {
    const char* name;
    size_t budget;   // bytes other steps' pictures may take
    bool inherited;  // the source holds records
};

// 40 x 30 true colour: 3,600 bytes a picture, 3,680 turned.
const BudgetCase kBudgets[] = {
    {"unbounded keeps every step", size_t(-1), false},
    {"no budget keeps the oldest and the nearest", 0, false},
    {"two pictures' worth", 7200, true},
    {"no budget with inherited records", 0, true},
};

class BoundedHistory : public ::testing::TestWithParam<BudgetCase> {};

// Every step undo and redo reach shows what a straight replay of its records
// gives, whatever the history dropped, and the kept pictures stay in budget.
TEST_P(BoundedHistory, UndoAndRedoGiveTheStraightReplay) {
    const BudgetCase& c = GetParam();
    CImageEditHistory h;
    h.SetSnapshotBudget(c.budget);
    int replayed = 0;
    h.SetRunner([&replayed](CxImage& image, const ImageEditOp& record) {
        ++replayed;
        record.Replay(image, 1.0f, ImageEditOp::kRenderExact);
        return true;
    });
    const ImageEditOpList source = c.inherited ? ImageEditOpList{Rec(0), Rec(ImageEditOp::OpRotate, 27000),
                                                                 Rec(ImageEditOp::OpNoise, 30)}
                                               : ImageEditOpList{};
    h.Open(Photo(40, 30), source);
    ASSERT_TRUE(h.ReplaySource());
    const ImageEditOp session[] = {
        {ImageEditOp::OpColorize, 12, 50}, {ImageEditOp::OpCrop, 3, 4, 28, 25}, {ImageEditOp::OpSharpen, 2},
        {ImageEditOp::OpNoise, 40},        {ImageEditOp::OpFlip, 1, 1},         {ImageEditOp::Op16Colors},
        {ImageEditOp::OpMedian, 3},
    };
    for (const ImageEditOp& op : session) h.Run(op);
    const auto check = [&](const char* where) {
        SCOPED_TRACE(std::string(where) + " at position " + std::to_string(h.Position()));
        EXPECT_TRUE(SamePixels(h.Image(), Straight(h.Records(), h.Position(), 40, 30)));
        // Over the budget only by the oldest picture and the nearest one.
        if (c.budget == 0) {
            EXPECT_LE(h.SnapshotCount(), 2u);
        }
        if (c.budget != size_t(-1)) {
            EXPECT_LE(h.SnapshotBytes(), c.budget + 2 * 3680);
        }
    };
    check("after the session");
    replayed = 0;
    while (h.CanUndo()) {
        ASSERT_TRUE(h.Undo());
        check("undo");
    }
    EXPECT_EQ(h.Position(), 1u);
    while (h.CanRedo()) {
        ASSERT_TRUE(h.Redo());
        check("redo");
    }
    EXPECT_EQ(h.Position(), h.Records().size());
    // Dropped steps were replayed; with room for every step none was.
    EXPECT_EQ(replayed > 0, c.budget != size_t(-1));
    // Undo into the middle, a new step, and back again.
    h.Undo();
    h.Undo();
    h.Undo();
    check("undo into the middle");
    h.Run(ImageEditOp(ImageEditOp::OpEmboss, 1));
    check("a new step");
    while (h.CanUndo()) h.Undo();
    check("back to the start");
    h.Redo();
    h.Redo();
    check("forward again");
}

INSTANTIATE_TEST_SUITE_P(Budgets, BoundedHistory, ::testing::ValuesIn(kBudgets), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A replay the user stops changes nothing: undo stays where it was, and an
// opening replay stopped halfway keeps the rest of the records as redo steps.
TEST(BoundedHistory, AStoppedReplayChangesNothing) {
    CImageEditHistory h;
    h.SetSnapshotBudget(0);
    h.Open(Photo(40, 30), {});
    for (int level : {20, 30, 40, 50}) h.Run(ImageEditOp(ImageEditOp::OpNoise, level));
    h.Undo();  // the latest edit's picture is kept; the step before it was dropped
    const CxImage shown(h.Image());
    const size_t position = h.Position();
    h.SetRunner([](CxImage& image, const ImageEditOp&) {
        ximage::Negative(image);  // half done
        return false;
    });
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(h.Position(), position);
    EXPECT_TRUE(SamePixels(h.Image(), shown));
    EXPECT_TRUE(h.CanUndo());

    const ImageEditOpList source{Rec(0), Rec(ImageEditOp::OpFlip, 1), Rec(0), Rec(ImageEditOp::OpNoise, 30),
                                 Rec(ImageEditOp::OpBlur, 1)};
    int runs = 0;
    h.SetRunner([&runs](CxImage& image, const ImageEditOp& record) {
        if (++runs == 2) return false;  // stopped at the noise
        record.Replay(image, 1.0f, ImageEditOp::kRenderExact);
        return true;
    });
    h.Open(Photo(40, 30), source);
    EXPECT_FALSE(h.ReplaySource());
    EXPECT_EQ(h.Position(), 3u);
    EXPECT_TRUE(SamePixels(h.Image(), Straight(source, 3, 40, 30)));
    h.SetRunner({});
    ASSERT_TRUE(h.CanRedo());
    h.Redo();
    h.Redo();
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Position(), 5u);
    EXPECT_TRUE(SamePixels(h.Image(), Straight(source, 5, 40, 30)));
    EXPECT_EQ(h.HandBack(), source);
}

// With no room for other steps, undoing the latest edit takes the kept
// picture, and an undo that has to replay keeps the picture before its step
// on the way: every other undo is instant.
TEST(BoundedHistory, UndoReplaysAtMostEveryOtherStep) {
    CImageEditHistory h;
    h.SetSnapshotBudget(0);
    std::vector<size_t> replays;
    h.SetRunner([&replays](CxImage& image, const ImageEditOp& record) {
        ++replays.back();
        record.Replay(image, 1.0f, ImageEditOp::kRenderExact);
        return true;
    });
    h.Open(Photo(40, 30), {});
    for (int level : {10, 20, 30, 40, 50, 60}) h.Run(ImageEditOp(ImageEditOp::OpNoise, level));
    while (h.CanUndo()) {
        replays.push_back(0);
        ASSERT_TRUE(h.Undo());
        EXPECT_TRUE(SamePixels(h.Image(), Straight(h.Records(), h.Position(), 40, 30)));
    }
    // Six undos: the latest instant, a replay of four records, an instant
    // one, a replay of two, then two instant ones (without keeping the
    // picture passed on the way: 0, 4, 3, 2, 1, 0).
    EXPECT_EQ(replays, (std::vector<size_t>{0, 4, 0, 2, 0, 0}));
}

}  // namespace
