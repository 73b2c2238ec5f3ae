/*
 * Client side of the scanner host: each method builds a request with Writer, sends it through
 * Call, and decodes the reply with Reader in the field order the host writes it. Settings that
 * succeed are kept in m_settings so that Reopen can replay them after the host is restarted. Open
 * must succeed first, since every call fails while m_name is empty. A scan is Start, then
 * GetParameters and repeated Read calls. Cancel sets m_cancelled, which turns scan results into
 * Cancelled until the next Start. m_error holds the text of the last failure.
 */
#include "platform/scanner/scannerdevice.h"

using scanwire::Reader;
using scanwire::Writer;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

// The value's alternative chooses the request kind; the host answers both kinds with a u8 success
// flag and an error string.
Writer SetRequest(const QString& name, const std::variant<QString, double>& value) {
    Writer request;
    if (const QString* text = std::get_if<QString>(&value))
        request.U8(scanwire::kSetString).Str(Utf8(name)).Str(Utf8(*text));
    else
        request.U8(scanwire::kSetNumber).Str(Utf8(name)).F64(std::get<double>(value));
    return request;
}

}  // namespace

CScannerDevice::CScannerDevice() = default;

CScannerDevice::~CScannerDevice() { Close(); }

bool CScannerDevice::Open(const QString& name) {
    // Close drops the previous device's host and settings first. m_name is set before Reopen
    // because Reopen sends it, and it is cleared again on failure so that later calls fail at
    // once.
    Close();
    m_error.clear();
    if (!m_library.IsValid()) {
        m_error = QStringLiteral("The scanner library could not be started.");
        return false;
    }
    m_name = name;
    if (Reopen()) return true;
    m_name.clear();
    m_host.Stop();
    return false;
}

// Starts the host if it is not running, opens m_name, then replays m_settings in the order they
// were last set. Replayed replies are not decoded; only a failed call stops the replay.
bool CScannerDevice::Reopen() const {
    std::vector<char> reply;
    if (!m_host.Start() || !m_host.Call(Writer().U8(scanwire::kOpen).Str(Utf8(m_name)), reply)) {
        m_error = m_host.Error();
        return false;
    }
    Reader in(reply);
    const int32_t status = in.I32();
    const std::string error = in.Str();
    // Anything but kGood fails, and the host's error text is preferred when it sent one.
    if (!in.Ok() || status != scanwire::kGood) {
        m_error = error.empty() ? QStringLiteral("The scanner could not be opened.") : FromUtf8(error);
        return false;
    }
    for (const auto& [option, value] : m_settings)
        if (!m_host.Call(SetRequest(option, value), reply)) {
            m_error = m_host.Error();
            return false;
        }
    return true;
}

void CScannerDevice::Close() {
    // With nothing open there is nothing to stop, so Close can run again, for example from the
    // destructor after a failed Open.
    if (m_name.isEmpty()) return;
    // The host closes the scanner as it ends.
    m_host.Stop();
    m_name.clear();
    // Cleared so that the next device opened does not have this one's settings replayed on it.
    m_settings.clear();
}

bool CScannerDevice::Call(const Writer& request, std::vector<char>& reply, bool reopen) const {
    if (m_name.isEmpty()) return false;
    // A host that ended in the middle of a scan ended that scan; the next
    // scan or setting starts a new one.
    if (!m_host.IsRunning() && (!reopen || !Reopen())) return false;
    if (m_host.Call(request, reply)) return true;
    m_error = m_host.Error();
    return false;
}

QStringList CScannerDevice::StringChoices(const QString& name) const {
    QStringList out;
    std::vector<char> reply;
    if (!Call(Writer().U8(scanwire::kStringChoices).Str(Utf8(name)), reply)) return out;
    Reader in(reply);
    const uint32_t n = in.U32();
    // Stops at the first failed read, so a large count in a short reply ends the loop early.
    for (uint32_t k = 0; k < n && in.Ok(); ++k) {
        const std::string choice = in.Str();
        if (in.Ok()) out << FromUtf8(choice);
    }
    return out;
}

std::optional<QString> CScannerDevice::GetString(const QString& name) const {
    std::vector<char> reply;
    if (!Call(Writer().U8(scanwire::kGetString).Str(Utf8(name)), reply)) return std::nullopt;
    Reader in(reply);
    // Both fields are read before checking, matching the host, which sends a flag and a string
    // even on failure.
    const bool has = in.U8() != 0;
    const std::string value = in.Str();
    if (!has || !in.Ok()) return std::nullopt;
    return FromUtf8(value);
}

std::optional<double> CScannerDevice::GetNumber(const QString& name) const {
    std::vector<char> reply;
    if (!Call(Writer().U8(scanwire::kGetNumber).Str(Utf8(name)), reply)) return std::nullopt;
    Reader in(reply);
    const bool has = in.U8() != 0;
    const double value = in.F64();
    if (!has || !in.Ok()) return std::nullopt;
    return value;
}

// Any error text is kept even when the flag says success. On success the option moves to the end
// of m_settings, so setting A, B, then A replays as B, A.
bool CScannerDevice::Set(const QString& name, const Setting& value) {
    std::vector<char> reply;
    if (!Call(SetRequest(name, value), reply)) return false;
    Reader in(reply);
    const bool ok = in.U8() != 0;
    const std::string error = in.Str();
    if (!in.Ok()) return false;
    if (!error.empty()) m_error = FromUtf8(error);
    if (ok) {
        std::erase_if(m_settings, [&](const auto& entry) { return entry.first == name; });
        m_settings.emplace_back(name, value);
    }
    return ok;
}

bool CScannerDevice::SetString(const QString& name, const QString& value) { return Set(name, value); }

void CScannerDevice::SetAll(const Settings& settings) {
    // Failures of single settings are ignored here, and the earlier error text is restored
    // afterwards.
    const QString error = m_error;
    for (const auto& [name, value] : settings) Set(name, value);
    m_error = error;
}

bool CScannerDevice::SetNumber(const QString& name, double value) { return Set(name, value); }

bool CScannerDevice::IsFeeder() const {
    // Without a readable source option the device counts as not having a feeder.
    const std::optional<QString> source = GetString(QStringLiteral("source"));
    if (!source) return false;
    return source->contains(QLatin1String("feeder"), Qt::CaseInsensitive) ||
           source->contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
           source->contains(QLatin1String("duplex"), Qt::CaseInsensitive);
}

std::vector<ScannerOption> CScannerDevice::Options() const {
    std::vector<ScannerOption> out;
    std::vector<char> reply;
    if (!Call(Writer().U8(scanwire::kOptions), reply)) return out;
    Reader in(reply);
    const uint32_t n = in.U32();
    for (uint32_t k = 0; k < n && in.Ok(); ++k) {
        ScannerOption o;
        o.name = FromUtf8(in.Str());
        o.title = FromUtf8(in.Str());
        o.description = FromUtf8(in.Str());
        const uint8_t type = in.U8();
        const uint8_t unit = in.U8();
        const int32_t size = in.I32();
        const int32_t cap = in.I32();
        const uint8_t constraint = in.U8();
        // Values past the last known type, unit or constraint reject the whole reply instead of
        // being cast.
        if (type > ScannerOption::Group || unit > ScannerOption::Microsecond ||
            constraint > ScannerOption::StringList) {
            m_error = QStringLiteral("The scanner support sent a message that cannot be read.");
            return {};
        }
        o.type = ScannerOption::Type(type);
        o.unit = ScannerOption::Unit(unit);
        // Number options count whole 4-byte words, at least one: a size of 12 gives 3, a size of 0
        // gives 1.
        o.count = o.IsNumber() ? std::max(1, size / 4) : 1;
        // The library's capability bits: set by software 1, read 4, inactive 32, advanced 64.
        o.settable = (cap & 1) != 0;
        o.readable = (cap & 4) != 0;
        o.active = (cap & 32) == 0;
        o.advanced = (cap & 64) != 0;
        o.constraint = ScannerOption::Constraint(constraint);
        if (o.constraint == ScannerOption::Range) {
            o.minimum = in.F64();
            o.maximum = in.F64();
            o.quant = in.F64();
        } else if (o.constraint == ScannerOption::WordList) {
            const uint32_t words = in.U32();
            for (uint32_t w = 0; w < words && in.Ok(); ++w) o.words.push_back(in.F64());
        } else if (o.constraint == ScannerOption::StringList) {
            const uint32_t strings = in.U32();
            for (uint32_t w = 0; w < strings && in.Ok(); ++w) o.strings << FromUtf8(in.Str());
        }
        o.hasValue = in.U8() != 0;
        if (o.hasValue && o.type == ScannerOption::String)
            o.text = FromUtf8(in.Str());
        else if (o.hasValue)
            o.number = in.F64();
        // An option whose fields ran out is not added, and the check after the loop then discards
        // every option.
        if (in.Ok()) out.push_back(std::move(o));
    }
    if (!in.Ok()) {
        m_error = QStringLiteral("The scanner support sent a message that cannot be read.");
        return {};
    }
    return out;
}

ScanStatus CScannerDevice::ToScanStatus(int32_t code, const std::string& error) {
    switch (code) {
    case scanwire::kGood: return ScanStatus::Good;
    case scanwire::kEof: return ScanStatus::Eof;
    case scanwire::kCancelled: return ScanStatus::Cancelled;
    // No documents keeps the host's text as it is, even when empty.
    case scanwire::kNoDocs: m_error = FromUtf8(error); return ScanStatus::NoDocs;
    default:
        m_error = error.empty() ? QStringLiteral("The scanner failed.") : FromUtf8(error);
        return ScanStatus::Error;
    }
}

ScanStatus CScannerDevice::ScanCall(const Writer& request, bool reopen, std::string* data) {
    std::vector<char> reply;
    // After Cancel, a failed call is reported as Cancelled rather than as an error.
    if (!Call(request, reply, reopen)) return m_cancelled ? ScanStatus::Cancelled : ScanStatus::Error;
    Reader in(reply);
    const int32_t code = in.I32();
    const std::string error = in.Str();
    // Only Read replies carry bytes after the error string; Start passes no data pointer.
    if (data) *data = in.Str();
    if (!in.Ok()) {
        m_error = QStringLiteral("The scanner support sent a message that cannot be read.");
        return ScanStatus::Error;
    }
    const ScanStatus st = ToScanStatus(code, error);
    // A cancel overrides every status, Good and Eof included.
    return m_cancelled ? ScanStatus::Cancelled : st;
}

ScanStatus CScannerDevice::Start() {
    if (m_name.isEmpty()) return ScanStatus::Error;
    // Clears any cancel left from the previous scan; Start is the one scan call allowed to restart
    // the host.
    m_cancelled = false;
    return ScanCall(Writer().U8(scanwire::kStart), true, nullptr);
}

bool CScannerDevice::GetParameters(ScanParameters& params) {
    std::vector<char> reply;
    if (!Call(Writer().U8(scanwire::kGetParameters), reply, false)) return false;
    Reader in(reply);
    const bool ok = in.U8() != 0;
    const int32_t frame = in.I32();
    const bool last = in.U8() != 0;
    const int32_t bpl = in.I32(), ppl = in.I32(), lines = in.I32(), depth = in.I32();
    // The host sends frame -1 with the flag 0 for formats it does not map, and other out-of-range
    // frames are refused the same way.
    if (!ok || !in.Ok() || frame < ScanParameters::Gray || frame > ScanParameters::Blue) return false;
    params.frame = ScanParameters::Frame(frame);
    params.lastFrame = last;
    params.bytesPerLine = bpl;
    params.pixelsPerLine = ppl;
    params.lines = lines;
    params.depth = depth;
    return true;
}

ScanStatus CScannerDevice::Read(uint8_t* buffer, int max, int& length) {
    length = 0;
    if (m_name.isEmpty()) return ScanStatus::Error;
    std::string data;
    const ScanStatus st = ScanCall(Writer().U8(scanwire::kRead).I32(max), false, &data);
    // Checked before copying so that buffer never receives more than max bytes; a negative max
    // allows none.
    if (data.size() > size_t(std::max(max, 0))) {
        m_error = QStringLiteral("The scanner support sent a message that cannot be read.");
        return ScanStatus::Error;
    }
    // Bytes are copied only on Good; on other statuses the host sends an empty byte string.
    if (st == ScanStatus::Good) {
        std::copy(data.begin(), data.end(), buffer);
        length = int(data.size());
    }
    return st;
}

void CScannerDevice::Cancel() {
    // Set before the host is told, so a reply already on its way is still reported as Cancelled.
    m_cancelled = true;
    m_host.Cancel();
}
