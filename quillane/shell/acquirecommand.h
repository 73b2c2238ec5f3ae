#pragma once
// File > Acquire: the Acquire wizard, then either the copy of a memory
// card's pictures into the save folder, or a scan whose pages are saved
// there under numbered names. The browser turns to the save folder and
// watches it, so the pictures show as they arrive.

#include "common/acquire/mediacopy.h"
#include "common/acquire/removablemedia.h"
#include "common/acquire/scansaver.h"
#include "common/acquire/twainacquirer.h"

#include <QString>

#include <functional>
#include <vector>

struct AcquireChoice;

namespace quillane {

class CCommandSet;
class CMainFrame;

class CAcquireCommand : public CTwainAcquirer {
public:
    explicit CAcquireCommand(CMainFrame& frame);
    ~CAcquireCommand() override;

    // File > Acquire, always offered.
    void AddCommands(CCommandSet& commands);
    // The command: the wizard, and the run it asks for on Finish.
    void OnAcquire();
    // What follows a finished wizard.
    void RunAcquire(const AcquireChoice& choice);

    // Kept between runs: the save folder, the name prefix and the format of
    // scans (0 JPG, 1 BMP, 2 TIF, 3 PNG).
    QString m_strAcquireFolder;
    QString m_strAcquirePrefix;
    int m_nAcquireFormat = 0;
    // The removable volumes the wizard lists (unset: the mounted removable
    // USB volumes).
    std::function<std::vector<RemovableVolume>()> enumVolumes;

    const CMediaCopy& Copy() const { return m_copy; }
    const CScanSaver& Scans() const { return m_scans; }

protected:
    void CopyImage(const CxImage& image, const TwainImageInfo& info) override;

private:
    CMainFrame& m_frame;
    CMediaCopy m_copy;
    CScanSaver m_scans;
};

}  // namespace quillane
