#pragma once
// The window an export runs under: the installed progress window shows its
// progress and takes its Cancel, and message boxes say its messages and ask
// its overwrite question. The export options dialog runs the export with it;
// the tests run it over their fake progress window and scripted answers.

#include "ombrevane/core/exporthost.h"

namespace ombrevane {

class CExportWindow : public IExportHost {
public:
    void Tell(const QString& text, Tone tone, const QString& details) override;
    Answer AskOverwrite(const QString& path, const QString& question) override;
    void Begin(int count) override;
    void Show(const QString& text) override;
    void Pump(bool escapeCancels) override;
    bool Cancelled() const override;
    void Step() override;
    void End() override;
};

}  // namespace ombrevane
