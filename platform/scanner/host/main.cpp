// The scanner host: a small process that owns the scanner library and
// serves one program's requests (see scannerhost.h for why it exists).
// It talks over two sockets that its parent hands it as descriptors 3
// (requests and replies) and 4 (cancels), and ends when the request
// channel closes.

#include "platform/scanner/scanwire.h"

#include <sane/sane.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

// Scanner drivers read pages on threads that ask for asynchronous
// cancellation and are then cancelled at the end of every page. A thread
// cancelled that way can stop inside the C library's allocator with its
// lock held, and every later allocation of the process waits forever. In
// this process such threads get deferred cancellation instead: they stop at
// their next blocking call (the pipe write or the wait they spend their
// time in), never inside the allocator.
extern "C" int pthread_setcanceltype(int, int* oldtype) {
    using Fn = int (*)(int, int*);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    return next ? next(PTHREAD_CANCEL_DEFERRED, oldtype) : 0;
}

// The virtual test scanner keeps a read buffer per scan that it never
// frees; the leak checker of the sanitizer build is told so.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker calls
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test\n"; }

namespace {

using scanwire::Reader;
using scanwire::Writer;

// Between the serving thread and the cancel thread: the handle (changed by
// the serving thread only), the number of the request being served (0 when
// none), the last one begun, and a cancel that came before its request.
std::mutex g_mutex;
SANE_Handle g_handle = nullptr;
uint64_t g_serving = 0;
uint64_t g_lastBegun = 0;
uint64_t g_cancelAhead = 0;

bool RecvAll(int fd, void* p, size_t n) {
    char* c = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t k = ::read(fd, c, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        c += k;
        n -= size_t(k);
    }
    return true;
}

bool ReceiveRequest(int fd, uint64_t& number, std::vector<char>& payload) {
    uint32_t n = 0;
    if (!RecvAll(fd, &n, sizeof n) || n <= sizeof number || n > scanwire::kMaxMessage) return false;
    if (!RecvAll(fd, &number, sizeof number)) return false;
    payload.resize(n - sizeof number);
    return RecvAll(fd, payload.data(), payload.size());
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

int32_t ToStatus(SANE_Status st) {
    switch (st) {
    case SANE_STATUS_GOOD: return scanwire::kGood;
    case SANE_STATUS_EOF: return scanwire::kEof;
    case SANE_STATUS_CANCELLED: return scanwire::kCancelled;
    case SANE_STATUS_NO_DOCS: return scanwire::kNoDocs;
    default: return scanwire::kError;
    }
}

std::string ErrorText(SANE_Status st) { return st == SANE_STATUS_GOOD ? std::string() : Text(sane_strstatus(st)); }

int FindOption(const std::string& name) {
    if (!g_handle) return -1;
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(g_handle, i);
        if (!d) return -1;
        if (d->name && name == d->name) return i;
    }
}

const SANE_Option_Descriptor* Descriptor(const std::string& name, int& index) {
    index = FindOption(name);
    return index < 0 ? nullptr : sane_get_option_descriptor(g_handle, index);
}

bool Settable(const SANE_Option_Descriptor* d) {
    return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

void CloseDevice() {
    std::lock_guard lock(g_mutex);
    if (!g_handle) return;
    sane_cancel(g_handle);
    sane_close(g_handle);
    g_handle = nullptr;
}

void List(Reader& in, Writer& out) {
    const bool network = in.U8() != 0;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, network ? SANE_FALSE : SANE_TRUE) != SANE_STATUS_GOOD || !list) {
        out.U32(0);
        return;
    }
    uint32_t n = 0;
    while (list[n]) ++n;
    out.U32(n);
    for (uint32_t i = 0; i < n; ++i)
        out.Str(Text(list[i]->name)).Str(Text(list[i]->vendor)).Str(Text(list[i]->model)).Str(Text(list[i]->type));
}

void Open(Reader& in, Writer& out) {
    const std::string name = in.Str();
    CloseDevice();
    SANE_Handle handle = nullptr;
    SANE_Status st = sane_open(name.c_str(), &handle);
    if (st == SANE_STATUS_GOOD && !handle) st = SANE_STATUS_INVAL;
    if (st == SANE_STATUS_GOOD) {
        std::lock_guard lock(g_mutex);
        g_handle = handle;
    }
    out.I32(ToStatus(st)).Str(ErrorText(st));
}

void StringChoices(Reader& in, Writer& out) {
    int i = 0;
    const SANE_Option_Descriptor* d = Descriptor(in.Str(), i);
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) {
        out.U32(0);
        return;
    }
    uint32_t n = 0;
    while (d->constraint.string_list[n]) ++n;
    out.U32(n);
    for (uint32_t k = 0; k < n; ++k) out.Str(d->constraint.string_list[k]);
}

void GetString(Reader& in, Writer& out) {
    int i = 0;
    const SANE_Option_Descriptor* d = Descriptor(in.Str(), i);
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !SANE_OPTION_IS_ACTIVE(d->cap)) {
        out.U8(0).Str({});
        return;
    }
    std::vector<char> buffer(size_t(d->size) + 1, 0);
    if (sane_control_option(g_handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD) {
        out.U8(0).Str({});
        return;
    }
    out.U8(1).Str(buffer.data());
}

void GetNumber(Reader& in, Writer& out) {
    int i = 0;
    const SANE_Option_Descriptor* d = Descriptor(in.Str(), i);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->size < SANE_Int(sizeof(SANE_Word)) ||
        (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL)) {
        out.U8(0).F64(0);
        return;
    }
    // Array options hand back every element; the first one is the value.
    std::vector<SANE_Word> words(size_t(d->size) / sizeof(SANE_Word) + 1, 0);
    if (sane_control_option(g_handle, i, SANE_ACTION_GET_VALUE, words.data(), nullptr) != SANE_STATUS_GOOD) {
        out.U8(0).F64(0);
        return;
    }
    out.U8(1).F64(d->type == SANE_TYPE_FIXED ? SANE_UNFIX(words[0]) : double(words[0]));
}

void SetString(Reader& in, Writer& out) {
    int i = 0;
    const SANE_Option_Descriptor* d = Descriptor(in.Str(), i);
    const std::string value = in.Str();
    if (!Settable(d) || d->type != SANE_TYPE_STRING || value.size() >= size_t(std::max(d->size, 0))) {
        out.U8(0).Str({});
        return;
    }
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        bool offered = false;
        for (int k = 0; d->constraint.string_list[k] && !offered; ++k) offered = value == d->constraint.string_list[k];
        if (!offered) {
            out.U8(0).Str({});
            return;
        }
    }
    std::vector<char> buffer(size_t(d->size), 0);
    std::copy(value.begin(), value.end(), buffer.begin());
    const SANE_Status st = sane_control_option(g_handle, i, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    out.U8(st == SANE_STATUS_GOOD).Str(ErrorText(st));
}

void SetNumber(Reader& in, Writer& out) {
    int i = 0;
    const SANE_Option_Descriptor* d = Descriptor(in.Str(), i);
    const double value = in.F64();
    SANE_Word word = 0;
    if (!Settable(d)) {
        out.U8(0).Str({});
        return;
    }
    switch (d->type) {
    case SANE_TYPE_INT: word = SANE_Word(std::lround(value)); break;
    case SANE_TYPE_FIXED: word = SANE_FIX(value); break;
    case SANE_TYPE_BOOL: word = value != 0 ? SANE_TRUE : SANE_FALSE; break;
    default: out.U8(0).Str({}); return;
    }
    // A per-channel array takes the same value for every element.
    std::vector<SANE_Word> words(std::max<size_t>(1, size_t(d->size) / sizeof(SANE_Word)), word);
    const SANE_Status st = sane_control_option(g_handle, i, SANE_ACTION_SET_VALUE, words.data(), nullptr);
    out.U8(st == SANE_STATUS_GOOD).Str(ErrorText(st));
}

// `cancelled`: the request was cancelled before it began.
void Start(Writer& out, bool cancelled) {
    const SANE_Status st = cancelled ? SANE_STATUS_CANCELLED : g_handle ? sane_start(g_handle) : SANE_STATUS_INVAL;
    out.I32(ToStatus(st)).Str(ErrorText(st));
}

void GetParameters(Writer& out) {
    SANE_Parameters p{};
    int32_t frame = -1;
    if (g_handle && sane_get_parameters(g_handle, &p) == SANE_STATUS_GOOD) {
        switch (p.format) {
        case SANE_FRAME_GRAY: frame = 0; break;
        case SANE_FRAME_RGB: frame = 1; break;
        case SANE_FRAME_RED: frame = 2; break;
        case SANE_FRAME_GREEN: frame = 3; break;
        case SANE_FRAME_BLUE: frame = 4; break;
        default: break;
        }
    }
    out.U8(frame >= 0).I32(frame).U8(p.last_frame != SANE_FALSE).I32(p.bytes_per_line).I32(p.pixels_per_line);
    out.I32(p.lines).I32(p.depth);
}

void Read(Reader& in, Writer& out, bool cancelled) {
    const int32_t max = std::min<int32_t>(std::max<int32_t>(in.I32(), 0), 1 << 20);
    std::vector<SANE_Byte> buffer(size_t(std::max(max, 1)));
    SANE_Int got = 0;
    const SANE_Status st = cancelled  ? SANE_STATUS_CANCELLED
                           : g_handle ? sane_read(g_handle, buffer.data(), max, &got)
                                      : SANE_STATUS_INVAL;
    if (st != SANE_STATUS_GOOD || got < 0 || got > max) got = 0;
    out.I32(ToStatus(st)).Str(ErrorText(st)).Bytes(buffer.data(), size_t(got));
}

// Every option with its descriptor and, when it can be read, its value:
// str name, str title, str description, u8 type, u8 unit, i32 size, i32
// capabilities, u8 constraint kind, the constraint (range: f64 minimum,
// maximum, quant; word list: u32 n, n x f64; string list: u32 n, n x str),
// u8 has value, then f64 (numbers) or str (strings). Types, units, sizes,
// capabilities and constraint kinds are the library's own numbers.
void Options(Writer& out) {
    std::vector<const SANE_Option_Descriptor*> list;
    if (g_handle)
        for (SANE_Int i = 1; list.size() < 10000; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(g_handle, i);
            if (!d) break;
            list.push_back(d);
        }
    out.U32(uint32_t(list.size()));
    for (size_t k = 0; k < list.size(); ++k) {
        const SANE_Option_Descriptor* d = list[k];
        const bool fixed = d->type == SANE_TYPE_FIXED;
        const auto number = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
        out.Str(Text(d->name)).Str(Text(d->title)).Str(Text(d->desc)).U8(uint8_t(d->type)).U8(uint8_t(d->unit));
        // A constraint without its data is described as none.
        SANE_Constraint_Type kind = d->constraint_type;
        if ((kind == SANE_CONSTRAINT_RANGE && !d->constraint.range) ||
            (kind == SANE_CONSTRAINT_WORD_LIST && !d->constraint.word_list) ||
            (kind == SANE_CONSTRAINT_STRING_LIST && !d->constraint.string_list) || kind > SANE_CONSTRAINT_STRING_LIST)
            kind = SANE_CONSTRAINT_NONE;
        out.I32(d->size).I32(d->cap).U8(uint8_t(kind));
        if (kind == SANE_CONSTRAINT_RANGE) {
            out.F64(number(d->constraint.range->min)).F64(number(d->constraint.range->max));
            out.F64(number(d->constraint.range->quant));
        } else if (kind == SANE_CONSTRAINT_WORD_LIST) {
            const uint32_t n = uint32_t(std::clamp<SANE_Word>(d->constraint.word_list[0], 0, 10000));
            out.U32(n);
            for (uint32_t w = 1; w <= n; ++w) out.F64(number(d->constraint.word_list[w]));
        } else if (kind == SANE_CONSTRAINT_STRING_LIST) {
            uint32_t n = 0;
            while (n < 10000 && d->constraint.string_list[n]) ++n;
            out.U32(n);
            for (uint32_t w = 0; w < n; ++w) out.Str(d->constraint.string_list[w]);
        }
        const SANE_Int index = SANE_Int(k + 1);
        const bool readable = SANE_OPTION_IS_ACTIVE(d->cap) && (d->cap & SANE_CAP_SOFT_DETECT) && d->size > 0;
        if (readable && d->type == SANE_TYPE_STRING) {
            std::vector<char> buffer(size_t(d->size) + 1, 0);
            if (sane_control_option(g_handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) ==
                SANE_STATUS_GOOD) {
                out.U8(1).Str(buffer.data());
                continue;
            }
        } else if (readable && (d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT || fixed) &&
                   d->size >= SANE_Int(sizeof(SANE_Word))) {
            std::vector<SANE_Word> words(size_t(d->size) / sizeof(SANE_Word) + 1, 0);
            if (sane_control_option(g_handle, index, SANE_ACTION_GET_VALUE, words.data(), nullptr) ==
                SANE_STATUS_GOOD) {
                out.U8(1).F64(number(words[0]));
                continue;
            }
        }
        out.U8(0);
    }
}

// Serves the cancel channel: each message names a request; the scan is
// cancelled when that request is being served (which wakes it if it waits
// in the driver) or when it is still to come, never when it has ended.
void CancelLoop() {
    uint64_t number = 0;
    while (RecvAll(scanwire::kHostCancelFd, &number, sizeof number)) {
        std::lock_guard lock(g_mutex);
        if (number == g_serving) {
            if (g_handle) sane_cancel(g_handle);
        } else if (number > g_lastBegun) {
            g_cancelAhead = number;
        }
    }
}

void Cancel() {
    std::lock_guard lock(g_mutex);
    if (g_handle) sane_cancel(g_handle);
}

}  // namespace

int main() {
    if (fcntl(scanwire::kHostRequestFd, F_GETFD) < 0 || fcntl(scanwire::kHostCancelFd, F_GETFD) < 0) {
        std::fputs("ql-scanner-host: started by the programs that scan, not by hand\n", stderr);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return 4;  // the programs report it
    std::thread(CancelLoop).detach();

    std::vector<char> request;
    uint64_t number = 0;
    while (ReceiveRequest(scanwire::kHostRequestFd, number, request)) {
        Reader in(request);
        Writer out;
        bool cancelled = false;
        {
            std::lock_guard lock(g_mutex);
            g_serving = g_lastBegun = number;
            cancelled = g_cancelAhead == number;
        }
        if (cancelled) Cancel();
        switch (in.U8()) {
        case scanwire::kList: List(in, out); break;
        case scanwire::kOpen: Open(in, out); break;
        case scanwire::kStringChoices: StringChoices(in, out); break;
        case scanwire::kGetString: GetString(in, out); break;
        case scanwire::kGetNumber: GetNumber(in, out); break;
        case scanwire::kSetString: SetString(in, out); break;
        case scanwire::kSetNumber: SetNumber(in, out); break;
        case scanwire::kStart: Start(out, cancelled); break;
        case scanwire::kGetParameters: GetParameters(out); break;
        case scanwire::kRead: Read(in, out, cancelled); break;
        case scanwire::kCancel: Cancel(); break;
        case scanwire::kOptions: Options(out); break;
        default: return 3;  // not a request of ours
        }
        {
            std::lock_guard lock(g_mutex);
            g_serving = 0;
        }
        if (out.Data().empty()) out.U8(1);  // an acknowledgement
        if (!scanwire::SendMessage(scanwire::kHostRequestFd, out.Data())) break;
    }
    CloseDevice();
    sane_exit();
    return 0;
}
