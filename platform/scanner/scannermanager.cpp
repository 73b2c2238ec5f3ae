/*
 * Keeps a process-wide user count behind one mutex, and lists scanners by asking a short-lived
 * host.
 */
#include "platform/scanner/scannermanager.h"

#include "platform/scanner/scannerhost.h"

#include <mutex>

namespace {

// As a function-local static, the mutex is built on first use, before any caller can lock it.
std::mutex& UsersMutex() {
    static std::mutex m;
    return m;
}
int g_users = 0;

}  // namespace

QString ScannerDeviceInfo::DisplayName() const {
    QString text = (vendor + QLatin1Char(' ') + model).trimmed();
    return text.isEmpty() ? name : text;
}

bool CScannerManager::Acquire() {
    // The library itself starts in each scanner host; here it only has to
    // be there.
    if (CScannerHost::ProgramPath().isEmpty()) return false;
    std::lock_guard lock(UsersMutex());
    ++g_users;
    return true;
}

void CScannerManager::Release() {
    std::lock_guard lock(UsersMutex());
    // An unmatched Release leaves the count at zero rather than negative.
    if (g_users > 0) --g_users;
}

bool CScannerManager::IsActive() {
    std::lock_guard lock(UsersMutex());
    return g_users > 0;
}

std::vector<ScannerDeviceInfo> CScannerManager::Devices(bool network) {
    std::vector<ScannerDeviceInfo> out;
    // Call starts this host, and its destructor stops it when Devices returns.
    CScannerHost host;
    std::vector<char> reply;
    if (!host.Call(scanwire::Writer().U8(scanwire::kList).U8(network), reply)) return out;
    scanwire::Reader in(reply);
    const uint32_t n = in.U32();
    // The loop stops at the first unreadable field, so a short reply keeps the entries read before
    // it.
    for (uint32_t i = 0; i < n && in.Ok(); ++i) {
        ScannerDeviceInfo info;
        info.name = QString::fromStdString(in.Str());
        info.vendor = QString::fromStdString(in.Str());
        info.model = QString::fromStdString(in.Str());
        info.type = QString::fromStdString(in.Str());
        // An entry cut off midway or without a name is dropped.
        if (in.Ok() && !info.name.isEmpty()) out.push_back(info);
    }
    return out;
}
