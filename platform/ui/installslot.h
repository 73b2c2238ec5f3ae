#pragma once
// What stands behind each window seam (message boxes, printers, the font
// chooser, the progress window, ...): the implementation installed by the
// GUI at start-up or by a test, else the seam's own default. Installing
// happens on the UI thread; the installed one may be asked for from any
// thread.

#include <atomic>

template <class I, class Default>
class CInstallSlot {
public:
    I& Get() {
        I* impl = m_installed.load();
        return impl ? *impl : m_default;
    }
    // Installs `impl` (not owned; null puts the default back) and returns
    // what was installed before (null for the default).
    I* Install(I* impl) { return m_installed.exchange(impl); }

private:
    Default m_default;
    std::atomic<I*> m_installed{nullptr};
};
