/*
 * Checks the address filter with a table, then starts a small shell script in place of the real
 * opener to see what a child process receives. The script runs on its own, so that test polls the
 * file it writes instead of expecting it at once.
 */
#include "host/desktop/LinkOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/TempFolder.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

using vkutils::TempFolder;

TEST(LinkOpener, AcceptsOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The shell characters in the second entry are accepted: the filter looks at scheme, start of
    // host, length, spaces and control bytes, and quoting is no concern where no shell parses the
    // address.
    const Case cases[] = {
        {"https://example.org", true},
        {"HTTP://example.org/path?q=1;x=$(id)", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
}

TEST(LinkOpener, AddressReachesTheProgramAsOneArgumentUntouched) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string out = folder.path() + "argument";
    const std::string script = folder.path() + "opener";
    // The stand-in opener writes its first argument, byte for byte, to a file.
    ASSERT_TRUE(writeSmallFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + out + "'\n"));
    // A file just written is not assumed to be executable, and posix_spawnp cannot start it
    // without that permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    const std::string url = "https://example.org/?a=1;touch${IFS}pwned&b='x'`id`";
    ASSERT_TRUE(spawnWithArgument(script, url));
    std::string seen;
    // At most 500 waits of 10 ms, about five seconds, before the loop gives up.
    for (int tries = 0; tries < 500 && !readSmallFile(out, 4096, seen); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The file appears before printf finishes writing; wait for the whole text.
    for (int tries = 0; tries < 500 && seen != url; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        (void)readSmallFile(out, 4096, seen);
    }
    EXPECT_EQ(seen, url);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "pwned"));
}

TEST(LinkOpener, MissingProgramIsReportedNotCrashed) {
    EXPECT_FALSE(spawnWithArgument("/nonexistent/opener", "https://example.org"));
}

TEST(LinkOpener, XdgOpenRefusesNonWebAddresses) {
    EXPECT_FALSE(openWithXdgOpen("file:///etc/passwd"));
}

}  // namespace
}  // namespace janggi::desktop
