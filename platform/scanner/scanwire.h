#pragma once
// The messages between the programs and the scanner host process, which
// owns the scanner library (see scannerhost.h). Both ends are ours and run
// on the same machine, so numbers travel in the machine's own order.
//
// A message is a 32-bit length and that many bytes. A request's bytes are
// its 64-bit number, its opcode and its fields; a reply's are its fields,
// and it answers the request before it.
//
// A cancel of the request being served travels on a channel of its own, as
// that request's number: it must wake a request that waits in the driver,
// and must not cancel a later one if it comes late. A cancel between
// requests is the request kCancel, in order with the others.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace scanwire {

enum Op : uint8_t {
    kList = 1,       // u8 network -> u32 n, n x (name vendor model type)
    kOpen,           // str name -> i32 status, str error
    kStringChoices,  // str name -> u32 n, n x str
    kGetString,      // str name -> u8 has, str value
    kGetNumber,      // str name -> u8 has, f64 value
    kSetString,      // str name, str value -> u8 ok, str error
    kSetNumber,      // str name, f64 value -> u8 ok, str error
    kStart,          // -> i32 status, str error
    kGetParameters,  // -> u8 ok, i32 frame, u8 last, i32 bpl, i32 ppl, i32 lines, i32 depth
    kRead,           // i32 max -> i32 status, str error, bytes data
    kCancel,         // -> (acknowledgement)
    kOptions,        // -> u32 n, n x option (see ScannerOption and host/main.cpp)
};

// The scan status as both ends number it (ScanStatus in scannerdevice.h).
enum Status : int32_t { kGood = 0, kEof, kCancelled, kNoDocs, kError };

// Larger messages are refused rather than allocated.
constexpr uint32_t kMaxMessage = 16u << 20;

// The host's end of the two channels.
constexpr int kHostRequestFd = 3;
constexpr int kHostCancelFd = 4;

class Writer {
public:
    Writer& U8(uint8_t v) { return Raw(&v, 1); }
    Writer& I32(int32_t v) { return Raw(&v, sizeof v); }
    Writer& U32(uint32_t v) { return Raw(&v, sizeof v); }
    Writer& F64(double v) { return Raw(&v, sizeof v); }
    Writer& Str(const std::string& s) { return Bytes(s.data(), s.size()); }
    Writer& Bytes(const void* p, size_t n) {
        U32(uint32_t(n));
        return Raw(p, n);
    }
    const std::vector<char>& Data() const { return m_data; }

private:
    Writer& Raw(const void* p, size_t n) {
        if (n == 0) return *this;
        const size_t at = m_data.size();
        m_data.resize(at + n);
        std::memcpy(m_data.data() + at, p, n);
        return *this;
    }
    std::vector<char> m_data;
};

// Reads fields in order; a field past the end reads as zero or empty and
// marks the message bad.
class Reader {
public:
    explicit Reader(const std::vector<char>& data) : m_data(data) {}
    uint8_t U8() { return Fixed<uint8_t>(); }
    int32_t I32() { return Fixed<int32_t>(); }
    uint32_t U32() { return Fixed<uint32_t>(); }
    double F64() { return Fixed<double>(); }
    std::string Str() {
        const uint32_t n = U32();
        if (!m_ok || n > m_data.size() - m_pos) {
            m_ok = false;
            return {};
        }
        std::string s(m_data.data() + m_pos, n);
        m_pos += n;
        return s;
    }
    bool Ok() const { return m_ok; }

private:
    template <typename T>
    T Fixed() {
        T v{};
        if (!m_ok || sizeof(T) > m_data.size() - m_pos) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_data.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    const std::vector<char>& m_data;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Sends all bytes on a socket; a gone peer is an error, never a signal.
inline bool SendAll(int fd, const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t k = ::send(fd, c, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        c += k;
        n -= size_t(k);
    }
    return true;
}

inline bool SendMessage(int fd, const std::vector<char>& payload) {
    const uint32_t n = uint32_t(payload.size());
    return SendAll(fd, &n, sizeof n) && SendAll(fd, payload.data(), payload.size());
}

}  // namespace scanwire
