#pragma once
// The batch export: every selected picture is loaded, turned, stamped with
// the watermark, named, resized, given JPEG quality and resolution and
// saved. What it shows and asks goes to the window that runs it
// (IExportHost), which can cancel the run. The export options dialog calls
// Run when its Start button is pressed. A JPEG resized well below its size
// is decoded at a reduced size that still covers the output.
//
// Pictures are prepared (load, turn, stamp, resize, encode) on worker
// threads; naming, questions, progress and writing stay on the calling
// thread in row order, so the files written are the same with any number of
// workers. The window names the picture being prepared and is pumped while
// the calling thread waits for it. A cancel stops the pictures in
// preparation within a row; what is written is always whole (each file is
// written beside its name and renamed over it).

#include "ombrevane/core/batchrow.h"
#include "ombrevane/core/drawobj.h"
#include "platform/geometry/geometry.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ombrevane {

class CExportOptions;
class IExportHost;

// Resize settings as the loop reads them.
struct ResizeRule {
    int width = 0;   // W, the width text's value
    int height = 0;  // H
    int unit = 0;    // 0 pixels, 1 percent
    bool allowStretch = true;
    bool aspectRatio = false;
    bool restrictWidth = true;
    bool restrictHeight = false;
};

// The size a w x h picture is resized to (integer arithmetic, products
// before divisions, truncating). A size with a 0 (or the picture's own)
// means no resize.
CSize ComputeResize(int w, int h, const ResizeRule& rule);

class CBatchExporter {
public:
    enum class Stop {
        NotStarted,        // a validation message was shown
        Finished,          // every row handled
        Cancelled,         // the window's Cancel was pressed
        OverwriteCancel,   // Cancel at the overwrite question
        FolderUnreadable,  // the output folder could not be listed
        FolderUnwritable,  // the output folder can't be written: nothing was worked
        NumbersExhausted,  // every prefix number was taken
    };

    struct Result {
        Stop stop = Stop::NotStarted;
        int written = 0;           // pictures really written
        QStringList writtenPaths;  // in order
        QStringList failed;        // "name -> target: reason" of pictures not written for an error
        QStringList refused;       // "name -> target" of pictures whose output would replace an original
        QStringList savedAsJpeg;   // pictures whose own format can't be written
        QStringList interrupted;   // what was found of earlier saves of outputs that were cut off
        QString folder;            // the output folder at the end
        QString message;           // the closing (or stopping) message shown
    };

    explicit CBatchExporter(CExportOptions& options);
    ~CBatchExporter();

    // The design list, in drawing order (text and picture objects).
    void SetObjects(std::vector<const CDrawObj*> objects) { m_objects = std::move(objects); }
    // Threads that prepare pictures, never the calling thread, which keeps
    // the progress window answering: 0 one per processor this process may
    // use.
    void SetWorkerCount(int workers) { m_workers = workers; }
    int WorkerCount() const;

    // Validates, writes the settings, and runs over the rows (the list of
    // selected pictures, in its order), showing and asking through `host`.
    Result Run(const std::vector<BatchRow>& rows, IExportHost& host);

private:
    CExportOptions& m_options;
    std::vector<const CDrawObj*> m_objects;
    int m_workers = 1;
};

}  // namespace ombrevane
