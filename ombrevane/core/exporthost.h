#pragma once
// What a batch export asks of the window that runs it: its messages, the
// overwrite question, its progress and its cancel. The export itself only
// exports (CBatchExporter::Run); the window that shows it implements this
// (CExportWindow, exportwindow.h, over the progress window and the message
// boxes), and a test gives a fake.

#include <QString>

namespace ombrevane {

class IExportHost {
public:
    // The overwrite question's answers.
    enum class Answer { Yes, No, YesToAll, NoToAll, Cancel };
    // What a message is.
    enum class Tone { Information, Stop, Plain };

    virtual ~IExportHost() = default;

    // A message that ends the run, or stops it before it starts; `details`
    // (may be empty) are what the user may unfold.
    virtual void Tell(const QString& text, Tone tone, const QString& details = QString()) = 0;
    // Whether to replace `path`, asked in `question`.
    virtual Answer AskOverwrite(const QString& path, const QString& question) = 0;

    // The progress of `count` pictures starts.
    virtual void Begin(int count) = 0;
    // What the run does now.
    virtual void Show(const QString& text) = 0;
    // Lets the window answer input: Cancel (and, with `escapeCancels`,
    // Escape) may be pressed meanwhile.
    virtual void Pump(bool escapeCancels = true) = 0;
    virtual bool Cancelled() const = 0;
    // One picture is done.
    virtual void Step() = 0;
    // The progress is over (finished, stopped or cancelled); the closing
    // message comes after it.
    virtual void End() = 0;
};

}  // namespace ombrevane
