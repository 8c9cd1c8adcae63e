#pragma once
// The address of the game's page in the app store, shared by every rate and share button. It is
// built once from a host setting; the host must be a bare host name, so no setting can turn the
// rate button into some other address (a scheme, a path, a login or a port is refused).
#include <string>
#include <string_view>

namespace bb {

class StorePage {
  public:
    static constexpr std::string_view kDefaultHost = "play.google.com";
    static constexpr std::string_view kPath = "/store/apps/details";
    static constexpr std::string_view kAppId = "com.Tovrinsk.brumbolt";

    // Takes `host` when it is a bare host name; otherwise keeps the default and says so in one
    // log line. False when it fell back.
    static bool SetHost(const std::string& host);
    static bool IsBareHostName(std::string_view host);
    static const std::string&
    Address();  // https://HOST/store/apps/details?id=com.Tovrinsk.brumbolt
    // Hands the address to the platform (the store app or the browser).
    static void Open();
};

}  // namespace bb
