#pragma once
// The scanner access library of the process: started on first use and
// ended when the process ends, and the list of the scanners it finds.
//
// Threads: Acquire/Release and Devices may be called from any thread; the
// library itself is entered by one thread at a time here.

#include <QString>

#include <vector>

struct ScannerDeviceInfo {
    QString name;    // what CScannerDevice::Open takes ("test:0")
    QString vendor;  // "Noname"
    QString model;   // "frontend-tester"
    QString type;    // "virtual device", "flatbed scanner", ...
    // "vendor model" for a chooser.
    QString DisplayName() const;
};

class CScannerManager {
public:
    // Starts the library when this is its first user; false when it cannot
    // be started (the user count is then unchanged).
    static bool Acquire();
    static void Release();
    static bool IsActive();
    // The scanners attached now; local ones only unless network is set.
    static std::vector<ScannerDeviceInfo> Devices(bool network = false);
};

// Holds the library for its lifetime.
class CScannerLibraryRef {
public:
    CScannerLibraryRef() : m_ok(CScannerManager::Acquire()) {}
    ~CScannerLibraryRef() {
        if (m_ok) CScannerManager::Release();
    }
    CScannerLibraryRef(const CScannerLibraryRef&) = delete;
    CScannerLibraryRef& operator=(const CScannerLibraryRef&) = delete;
    bool IsValid() const { return m_ok; }

private:
    bool m_ok;
};
