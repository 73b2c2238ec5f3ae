#pragma once
// One open scanner: its options (mode, depth, resolution, source), and page
// scans read frame by frame.
//
// The driver runs in a scanner host process (scannerhost.h) of the device's
// own. When that process ends under it (a crash, or a cancel the driver
// did not answer), the call in progress fails and the next one starts a
// new host, opens the scanner again and sets the options set so far.
//
// Threads: a device is used by one thread at a time, with one exception:
// Cancel may be called from any thread while another one is blocked in
// Start or Read, which then return Cancelled. Open and Close belong to the
// thread that owns the device.

#include "platform/scanner/scannerhost.h"
#include "platform/scanner/scannermanager.h"
#include "platform/scanner/scanneroption.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

enum class ScanStatus {
    Good,       // data (Read) or a frame started (Start)
    Eof,        // the frame is complete
    Cancelled,  // Cancel was called
    NoDocs,     // the feeder is empty (LastError says it in the driver's words)
    Error,      // anything else; see LastError
};

struct ScanParameters {
    enum Frame { Gray, Rgb, Red, Green, Blue };
    Frame frame = Gray;
    bool lastFrame = true;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = 0;  // -1 when the scanner does not know the height in advance
    int depth = 0;  // bits per sample: 1, 8 or 16
};

class CScannerDevice {
public:
    CScannerDevice();
    ~CScannerDevice();
    CScannerDevice(const CScannerDevice&) = delete;
    CScannerDevice& operator=(const CScannerDevice&) = delete;

    bool Open(const QString& name);
    void Close();
    bool IsOpen() const { return !m_name.isEmpty(); }
    QString Name() const { return m_name; }
    QString LastError() const { return m_error; }

    // ---------------------------------------------------------------- options
    // The choices of a string option with a list of them (empty otherwise).
    QStringList StringChoices(const QString& name) const;
    std::optional<QString> GetString(const QString& name) const;
    // Numbers of integer, fixed-point and yes/no options.
    std::optional<double> GetNumber(const QString& name) const;
    bool SetString(const QString& name, const QString& value);
    bool SetNumber(const QString& name, double value);
    // The common options: "Color", "Gray", "Lineart" (a mode the scanner
    // does not offer is refused); dots per inch.
    bool SetMode(const QString& mode) { return SetString(QStringLiteral("mode"), mode); }
    bool SetResolution(int dpi) { return SetNumber(QStringLiteral("resolution"), dpi); }
    // The current source names a document feeder.
    bool IsFeeder() const;
    // Every option with its value now, in the driver's order (groups
    // included); empty when the scanner does not answer.
    std::vector<ScannerOption> Options() const;

    // The options set so far, in the order they were last set, to set
    // again on a later opening of the same scanner (SetAll: those the
    // scanner takes).
    using Setting = std::variant<QString, double>;
    using Settings = std::vector<std::pair<QString, Setting>>;
    const Settings& SetSoFar() const { return m_settings; }
    void SetAll(const Settings& settings);

    // ---------------------------------------------------------------- scans
    // Starts the next frame (or, after the last frame of a page, the next
    // page of a feeder). Blocks until the scanner is ready.
    ScanStatus Start();
    bool GetParameters(ScanParameters& params);
    // Reads up to `max` bytes into `buffer`; Eof ends the frame. Blocks.
    ScanStatus Read(uint8_t* buffer, int max, int& length);
    // Ends the scan: wakes a blocked Start or Read. Any thread.
    void Cancel();

    // The host process serving this device (tests end it to play a crash).
    pid_t HostProcessId() const { return m_host.ProcessId(); }

private:
    // Sends a request, with `reopen` starting the host again first when it
    // ended; false (with LastError) when there is no answer.
    bool Call(const scanwire::Writer& request, std::vector<char>& reply, bool reopen = true) const;
    bool Reopen() const;
    ScanStatus ToScanStatus(int32_t code, const std::string& error);
    // Sends a start or read request: the status it answers (Cancelled after
    // a cancel), with the bytes read in `data`.
    ScanStatus ScanCall(const scanwire::Writer& request, bool reopen, std::string* data);
    // Sets an option and remembers it for a new host.
    bool Set(const QString& name, const Setting& value);

    CScannerLibraryRef m_library;
    mutable CScannerHost m_host;
    // Every option set, in the order last set, to set again in a new host.
    Settings m_settings;
    // Set by Cancel: some scanners end a cancelled frame as if it were
    // complete, and a cut-off page must not pass for a whole one.
    std::atomic<bool> m_cancelled{false};
    QString m_name;
    mutable QString m_error;
};
