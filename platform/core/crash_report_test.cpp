// A crash leaves a report behind: each child below installs the report, logs a line and dies of
// a fatal signal; the parent reads what it left.
#include "platform/core/crash_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "tests/testkit.h"

namespace bb {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Deeper than any stack; the volatile buffer keeps each frame real.
volatile int g_depthLimit = 1 << 30;
// The addition after the recursive call keeps it from being a tail call that could become a loop.
// With at least 1 KiB per frame, an 8 MiB stack runs out within 8192 calls, far short of the limit
// of 1 << 30.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= g_depthLimit) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

TEST(CrashReport, AFatalSignalWritesSignalBacktraceAndLastLogLines) {
    struct Case {
        const char* name;
        int signal;
        const char* signalName;
        void (*crash)();
    };
    // The overflow case depends on the handler's alternate stack, as the normal one has no room
    // left to run it. Passing the result to std::exit keeps the recursion's value in use.
    const Case cases[] = {
        {"raised", SIGSEGV, "SIGSEGV", [] { std::raise(SIGSEGV); }},
        {"abort", SIGABRT, "SIGABRT", [] { std::abort(); }},
        {"stack overflow", SIGSEGV, "SIGSEGV", [] { std::exit(Recurse(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the count of one report below holds.
        test::TempDir dir{"brumbolt-crash"};
        // The statement runs in a child process, so the handlers and the crash stay out of the
        // parent. The expected error output is a regular expression, hence the escaped
        // parentheses.
        EXPECT_EXIT(
            {
                InstallCrashReport(dir.str());
                SetCrashContext(std::string("trying ") + c.name);
                Debug::Log("the line before the crash");
                c.crash();
            },
            ::testing::KilledBySignal(c.signal),
            std::string("brumbolt: fatal signal ") + std::to_string(c.signal) + " \\(" +
                c.signalName + "\\); crash report in " + dir.str() + "/crash-");

        std::vector<fs::path> reports;
        for (auto& e : fs::directory_iterator(dir.path())) reports.push_back(e.path());
        // Must stop the test on failure, because reports[0] is read next.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_THAT(reports[0].filename().string(),
                    ::testing::MatchesRegex("crash-[0-9]+-[0-9]+\\.txt"));
        std::ifstream in(reports[0]);
        std::stringstream text;
        text << in.rdbuf();
        const std::string report = text.str();
        EXPECT_THAT(report,
                    ::testing::StartsWith("brumbolt crashed: signal " + std::to_string(c.signal) +
                                          " (" + c.signalName + ") at frame "));
        EXPECT_THAT(report, HasSubstr(std::string("\ndoing: trying ") + c.name + "\n"));
        EXPECT_THAT(report, HasSubstr("\nbacktrace:\n"));
        // The symbol lines name the binary each frame came from, so this depends on the test
        // program's name.
        EXPECT_THAT(report, HasSubstr("bb_core_tests"));  // frames of the program itself
        // Matching the end also proves that nothing follows the log lines.
        EXPECT_THAT(report, ::testing::EndsWith(
                                "last log lines:\n[t=0.000 f=0] the line before the crash\n"));
    }
}

}  // namespace
}  // namespace bb
