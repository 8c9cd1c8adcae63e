#include "platform/core/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bb {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kContextBytes = 512;
constexpr int kMaxFrames = 64;

char g_folder[PATH_MAX] = "";
char g_context[kContextBytes] = "";
bool g_installed = false;
std::atomic<bool> g_inHandler{false};
// Big enough for the handler's own frames and backtrace(), whatever was left of the stack.
alignas(16) char g_altStack[64 * 1024];

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// Formatting and writing with nothing but the stack and write(): no allocation, no locks.
struct Out {
    int fd;
    void Text(const char* s) { Bytes(s, std::strlen(s)); }
    void Bytes(const char* s, size_t n) {
        while (n > 0) {
            ssize_t w = ::write(fd, s, n);
            if (w <= 0) return;
            s += w;
            n -= static_cast<size_t>(w);
        }
    }
    void Number(long long v) {
        char buf[24];
        int i = sizeof buf;
        bool negative = v < 0;
        unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : v;
        do {
            buf[--i] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u > 0 && i > 1);
        if (negative) buf[--i] = '-';
        Bytes(buf + i, sizeof buf - i);
    }
};

// `folder`/crash-SECONDS-PID.txt into `out`; false when it does not fit.
bool ReportPath(char* out, size_t cap) {
    size_t n = std::strlen(g_folder);
    const char head[] = "/crash-";
    if (n + sizeof head + 48 > cap) return false;
    std::memcpy(out, g_folder, n);
    std::memcpy(out + n, head, sizeof head - 1);
    n += sizeof head - 1;
    auto put = [&](long long v) {
        char buf[24];
        int i = sizeof buf;
        do {
            buf[--i] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && i > 0);
        std::memcpy(out + n, buf + i, sizeof buf - i);
        n += sizeof buf - i;
    };
    put(static_cast<long long>(::time(nullptr)));
    out[n++] = '-';
    put(static_cast<long long>(::getpid()));
    std::memcpy(out + n, ".txt", 5);
    return true;
}

void OnFatalSignal(int sig) {
    // A second fault inside the report (or in another thread at once) just dies.
    if (g_inHandler.exchange(true)) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    // What the run printed up to here comes first, so the report's lines follow it.
    Debug::FlushForCrash();
    char path[PATH_MAX + 64];
    int fd = -1;
    if (g_folder[0] && ReportPath(path, sizeof path))
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    Out err{STDERR_FILENO};
    err.Text("brumbolt: fatal signal ");
    err.Number(sig);
    err.Text(" (");
    err.Text(SignalName(sig));
    err.Text(")");
    if (fd >= 0) {
        err.Text("; crash report in ");
        err.Text(path);
    }
    err.Text("\n");

    Out out{fd >= 0 ? fd : STDERR_FILENO};
    out.Text("brumbolt crashed: signal ");
    out.Number(sig);
    out.Text(" (");
    out.Text(SignalName(sig));
    out.Text(") at frame ");
    out.Number(Time::frameCount);
    out.Text(", ");
    out.Number(static_cast<long long>(Time::unscaledTime * 1000));
    out.Text(" ms into the run\n");
    if (g_context[0]) {
        out.Text("doing: ");
        out.Text(g_context);
        out.Text("\n");
    }
    out.Text("backtrace:\n");
    void* frames[kMaxFrames];
    int n = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, n, out.fd);
    out.Text("last log lines:\n");
    Debug::WriteRecent(out.fd);
    if (fd >= 0) ::close(fd);

    // SA_RESETHAND put the default action back: the signal now ends the process as usual.
    ::raise(sig);
}

}  // namespace

void InstallCrashReport(const std::string& folder) {
    const size_t n = std::min(folder.size(), sizeof g_folder - 1);
    std::memcpy(g_folder, folder.data(), n);
    g_folder[n] = '\0';
    if (g_installed) return;
    g_installed = true;

    // backtrace() loads its unwinder on first use, which allocates: do that now, not in the
    // handler.
    void* warm[2];
    ::backtrace(warm, 2);

    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    ::sigaltstack(&alt, nullptr);

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

void SetCrashContext(std::string_view text) {
    const size_t n = std::min(text.size(), sizeof g_context - 1);
    std::memcpy(g_context, text.data(), n);
    g_context[n] = '\0';
}

}  // namespace bb
