/*
 * Keeps one store address for the whole program and opens it on request. SetHost rebuilds it from
 * a host that passes the label checks, or from the default host otherwise, so path and app id stay
 * the same. Address and Open use whatever the last call left.
 */
#include "platform/packages/store_page.h"

#include "platform/core/application.h"
#include "platform/core/fresh_start.h"
#include "platform/core/log.h"

namespace bb {
namespace {
std::string Build(std::string_view host) {
    return "https://" + std::string(host) + std::string(StorePage::kPath) +
           "?id=" + std::string(StorePage::kAppId);
}
std::string& Current() {
    static std::string address = Build(StorePage::kDefaultHost);
    return address;
}
// The refused setting goes into the log as printable text only, so it cannot fake log lines.
std::string Printable(const std::string& s) {
    std::string out;
    // Works byte by byte, so an accented letter of two UTF-8 bytes shows as two question marks.
    for (char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 80) out += "...";
    return out;
}
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

bool StorePage::IsBareHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // The bound includes the size itself so that a trailing dot leaves one last empty label, which
    // is refused: "example." has 8 characters and comes round again with start at 8.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        start = end + 1;
    }
    return true;
}

bool StorePage::SetHost(const std::string& host) {
    if (!IsBareHostName(host)) {
        // A refused host also undoes one accepted earlier; the address does not stay at the
        // previous host.
        Current() = Build(kDefaultHost);
        Debug::Log("Store host '" + Printable(host) +
                   "' is not a bare host name; the store page stays at " +
                   std::string(kDefaultHost));
        return false;
    }
    Current() = Build(host);
    return true;
}

const std::string& StorePage::Address() {
    return Current();
}

void StorePage::Open() {
    Application::OpenURL(Address());
}

namespace {
// Registered during static initialisation; a service reset then brings back the default host.
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { Current() = Build(StorePage::kDefaultHost); });
}  // namespace

}  // namespace bb
