#pragma once
// The users of the scanner access library, and the list of the scanners it
// finds. The library itself runs in scanner host processes (scannerhost.h):
// one for each open scanner, and a short-lived one for each device list.
//
// Threads: Acquire/Release and Devices may be called from any thread.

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
    // Counts a user; false when the scanner host program is not installed
    // (the user count is then unchanged).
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
