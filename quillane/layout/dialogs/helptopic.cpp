/*
 * Binds the program name and its help index path to the shared help-page helper, so Address and
 * Show differ from other programs' help only by these two constants.
 */
#include "quillane/layout/dialogs/helptopic.h"

#include "common/widgets/helppages.h"

namespace quillane {

namespace {

const QString kProgram = QStringLiteral("quillane");
const QString kIndex = QStringLiteral("help/index.html");

}  // namespace

QString CHelpTopic::Address(const QString& topic) { return CHelpPages::Address(kProgram, kIndex, topic); }

bool CHelpTopic::Show(const QString& topic) { return CHelpPages::Show(kProgram, kIndex, topic); }

}  // namespace quillane
