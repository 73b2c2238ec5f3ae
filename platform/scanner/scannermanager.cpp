#include "platform/scanner/scannermanager.h"

#include <sane/sane.h>

#include <mutex>

namespace {

std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}
int g_users = 0;
bool g_started = false;

QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

QString ScannerDeviceInfo::DisplayName() const {
    QString text = (vendor + QLatin1Char(' ') + model).trimmed();
    return text.isEmpty() ? name : text;
}

bool CScannerManager::Acquire() {
    std::lock_guard lock(LibraryMutex());
    if (!g_started) {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return false;
        // Some backends do not find their devices again after the library
        // was ended and started anew in one process, so it stays up until
        // the process ends (open devices are closed by their owners).
        g_started = true;
    }
    ++g_users;
    return true;
}

void CScannerManager::Release() {
    std::lock_guard lock(LibraryMutex());
    if (g_users > 0) --g_users;
}

bool CScannerManager::IsActive() {
    std::lock_guard lock(LibraryMutex());
    return g_users > 0;
}

std::vector<ScannerDeviceInfo> CScannerManager::Devices(bool network) {
    std::vector<ScannerDeviceInfo> out;
    CScannerLibraryRef ref;
    if (!ref.IsValid()) return out;
    std::lock_guard lock(LibraryMutex());
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, network ? SANE_FALSE : SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
    for (int i = 0; list[i]; ++i) {
        ScannerDeviceInfo info;
        info.name = Text(list[i]->name);
        info.vendor = Text(list[i]->vendor);
        info.model = Text(list[i]->model);
        info.type = Text(list[i]->type);
        if (!info.name.isEmpty()) out.push_back(info);
    }
    return out;
}
