// The store page address: one fixed shape, and a host setting that can only ever name a host.
#include "platform/packages/store_page.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "tests/testkit.h"

namespace bb {
namespace {

constexpr const char* kDefaultAddress =
    "https://play.google.com/store/apps/details?id=com.Tovrinsk.brumbolt";

using StorePageTest = test::EngineTest;

TEST_F(StorePageTest, TheDefaultAddressIsTheStoreDetailsPage) {
    EXPECT_EQ(StorePage::Address(), kDefaultAddress);
    StorePage::Open();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], kDefaultAddress);
}

TEST_F(StorePageTest, ABareHostNameReplacesOnlyTheHost) {
    for (const char* host : {"store.example.org", "localhost", "mirror-2.example.co", "10.0.0.7"}) {
        EXPECT_TRUE(StorePage::SetHost(host)) << host;
        EXPECT_EQ(StorePage::Address(),
                  "https://" + std::string(host) + "/store/apps/details?id=com.Tovrinsk.brumbolt");
    }
    EXPECT_TRUE(Debug::Texts().empty());
}

// Anything that could smuggle another scheme, path, query, login or port into the address, or
// is no host name at all, leaves the default in place with one line saying so.
TEST_F(StorePageTest, AnythingButABareHostFallsBackToTheDefault) {
    const std::string longLabel(64, 'a');
    std::string longName;
    for (int i = 0; i < 5; ++i) longName += std::string(50, 'b') + ".";
    longName += "com";  // 258 characters
    const std::string cases[] = {
        "",
        "https://evil.example",
        "evil.example/path",
        "evil.example?id=x",
        "evil.example#x",
        "user@evil.example",
        "evil.example:8080",
        "evil .example",
        "-evil.example",
        "evil-.example",
        "evil..example",
        ".example",
        "example.",
        "évil.example",
        "evil.example\n[t=0.000 f=0] fake",
        longLabel + ".example",
        longName,
        "javascript:alert(1)",
    };
    for (const std::string& host : cases) {
        StorePage::SetHost("good.example");
        Debug::Clear();
        EXPECT_FALSE(StorePage::SetHost(host)) << host;
        EXPECT_EQ(StorePage::Address(), kDefaultAddress) << host;
        ASSERT_EQ(Debug::Texts().size(), 1u) << host;
        EXPECT_EQ(Debug::Texts()[0].find('\n'), std::string::npos)
            << "a refused setting cannot fake log lines";
    }
    Debug::Clear();
    StorePage::SetHost("evil.example/x");
    EXPECT_EQ(Debug::Texts()[0],
              "Store host 'evil.example/x' is not a bare host name; the store page stays at "
              "play.google.com");
}

}  // namespace
}  // namespace bb
