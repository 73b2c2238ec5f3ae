#include "platform/scanner/scannerdevice.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <vector>

namespace {

SANE_Handle H(const std::atomic<void*>& h) { return static_cast<SANE_Handle>(h.load()); }

}  // namespace

CScannerDevice::CScannerDevice() = default;

CScannerDevice::~CScannerDevice() { Close(); }

bool CScannerDevice::Open(const QString& name) {
    Close();
    m_error.clear();
    if (!m_library.IsValid()) {
        m_error = QStringLiteral("The scanner library could not be started.");
        return false;
    }
    SANE_Handle handle = nullptr;
    const QByteArray utf8 = name.toUtf8();
    const SANE_Status st = sane_open(utf8.constData(), &handle);
    if (st != SANE_STATUS_GOOD || !handle) {
        m_error = QString::fromUtf8(sane_strstatus(st));
        return false;
    }
    m_handle = handle;
    m_name = name;
    return true;
}

void CScannerDevice::Close() {
    SANE_Handle handle = static_cast<SANE_Handle>(m_handle.exchange(nullptr));
    if (!handle) return;
    sane_cancel(handle);
    sane_close(handle);
    m_name.clear();
}

int CScannerDevice::FindOption(const QString& name) const {
    SANE_Handle handle = H(m_handle);
    if (!handle) return -1;
    const QByteArray want = name.toUtf8();
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d) return -1;
        if (d->name && want == d->name) return i;
    }
}

bool CScannerDevice::HasOption(const QString& name) const {
    const int i = FindOption(name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(H(m_handle), i);
    return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

QStringList CScannerDevice::StringChoices(const QString& name) const {
    QStringList out;
    const int i = FindOption(name);
    if (i < 0) return out;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(H(m_handle), i);
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return out;
    for (int k = 0; d->constraint.string_list[k]; ++k) out << QString::fromUtf8(d->constraint.string_list[k]);
    return out;
}

std::optional<QString> CScannerDevice::GetString(const QString& name) const {
    const int i = FindOption(name);
    if (i < 0) return std::nullopt;
    SANE_Handle handle = H(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !SANE_OPTION_IS_ACTIVE(d->cap)) return std::nullopt;
    std::vector<char> buffer(size_t(d->size) + 1, 0);
    if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return QString::fromUtf8(buffer.data());
}

std::optional<double> CScannerDevice::GetNumber(const QString& name) const {
    const int i = FindOption(name);
    if (i < 0) return std::nullopt;
    SANE_Handle handle = H(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->size < SANE_Int(sizeof(SANE_Word))) return std::nullopt;
    if (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL) return std::nullopt;
    // Array options hand back every element; the first one is the value.
    std::vector<SANE_Word> words(size_t(d->size) / sizeof(SANE_Word) + 1, 0);
    if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, words.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(words[0]) : double(words[0]);
}

bool CScannerDevice::SetString(const QString& name, const QString& value) {
    const int i = FindOption(name);
    if (i < 0 || !HasOption(name)) return false;
    SANE_Handle handle = H(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
    if (d->type != SANE_TYPE_STRING) return false;
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && !StringChoices(name).contains(value)) return false;
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() >= d->size) return false;
    std::vector<char> buffer(size_t(d->size), 0);
    std::copy(utf8.begin(), utf8.end(), buffer.begin());
    const SANE_Status st = sane_control_option(handle, i, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    if (st != SANE_STATUS_GOOD) m_error = QString::fromUtf8(sane_strstatus(st));
    return st == SANE_STATUS_GOOD;
}

bool CScannerDevice::SetNumber(const QString& name, double value) {
    const int i = FindOption(name);
    if (i < 0 || !HasOption(name)) return false;
    SANE_Handle handle = H(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
    SANE_Word word = 0;
    switch (d->type) {
    case SANE_TYPE_INT: word = SANE_Word(std::lround(value)); break;
    case SANE_TYPE_FIXED: word = SANE_FIX(value); break;
    case SANE_TYPE_BOOL: word = value != 0 ? SANE_TRUE : SANE_FALSE; break;
    default: return false;
    }
    if (d->size > SANE_Int(sizeof(SANE_Word))) {
        // A per-channel array: the same value for every element.
        std::vector<SANE_Word> words(size_t(d->size) / sizeof(SANE_Word), word);
        return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, words.data(), nullptr) == SANE_STATUS_GOOD;
    }
    const SANE_Status st = sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &word, nullptr);
    if (st != SANE_STATUS_GOOD) m_error = QString::fromUtf8(sane_strstatus(st));
    return st == SANE_STATUS_GOOD;
}

bool CScannerDevice::IsFeeder() const {
    const std::optional<QString> source = GetString(QStringLiteral(SANE_NAME_SCAN_SOURCE));
    if (!source) return false;
    return source->contains(QLatin1String("feeder"), Qt::CaseInsensitive) ||
           source->contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
           source->contains(QLatin1String("duplex"), Qt::CaseInsensitive);
}

ScanStatus CScannerDevice::Status(int code) {
    switch (SANE_Status(code)) {
    case SANE_STATUS_GOOD: return ScanStatus::Good;
    case SANE_STATUS_EOF: return ScanStatus::Eof;
    case SANE_STATUS_CANCELLED: return ScanStatus::Cancelled;
    case SANE_STATUS_NO_DOCS: return ScanStatus::NoDocs;
    default: m_error = QString::fromUtf8(sane_strstatus(SANE_Status(code))); return ScanStatus::Error;
    }
}

ScanStatus CScannerDevice::Start() {
    SANE_Handle handle = H(m_handle);
    if (!handle) return ScanStatus::Error;
    m_cancelled = false;
    const ScanStatus st = Status(sane_start(handle));
    return m_cancelled ? ScanStatus::Cancelled : st;
}

bool CScannerDevice::GetParameters(ScanParameters& params) {
    SANE_Handle handle = H(m_handle);
    if (!handle) return false;
    SANE_Parameters p{};
    if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD) return false;
    switch (p.format) {
    case SANE_FRAME_GRAY: params.frame = ScanParameters::Gray; break;
    case SANE_FRAME_RGB: params.frame = ScanParameters::Rgb; break;
    case SANE_FRAME_RED: params.frame = ScanParameters::Red; break;
    case SANE_FRAME_GREEN: params.frame = ScanParameters::Green; break;
    case SANE_FRAME_BLUE: params.frame = ScanParameters::Blue; break;
    default: return false;
    }
    params.lastFrame = p.last_frame != SANE_FALSE;
    params.bytesPerLine = p.bytes_per_line;
    params.pixelsPerLine = p.pixels_per_line;
    params.lines = p.lines;
    params.depth = p.depth;
    return true;
}

ScanStatus CScannerDevice::Read(uint8_t* buffer, int max, int& length) {
    length = 0;
    SANE_Handle handle = H(m_handle);
    if (!handle) return ScanStatus::Error;
    SANE_Int got = 0;
    ScanStatus st = Status(sane_read(handle, buffer, max, &got));
    if (m_cancelled) st = ScanStatus::Cancelled;
    length = st == ScanStatus::Good ? got : 0;
    return st;
}

void CScannerDevice::Cancel() {
    m_cancelled = true;
    if (SANE_Handle handle = H(m_handle)) sane_cancel(handle);
}
