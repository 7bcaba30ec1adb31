// A page's external link meets a stand-in that does nothing, never the desktop's launcher.
#include "platform/browser/PageSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace kestrova;
namespace fs = std::filesystem;

TEST(PageSandbox, EveryLauncherOnTheBrowsersPathIsAStandInThatDoesNothing)
{
    std::string pattern = (fs::temp_directory_path() / "kestrova-sandbox-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    // The desktop's launchers, which record what they are given.
    fs::create_directories(base / "desktop");
    const auto record = base / "launched";
    for (const char* launcher : {"xdg-open", "xdg-email", "gio"}) {
        std::ofstream(base / "desktop" / launcher) << "#!/bin/sh\necho \"$0 $*\" >> " << record.string() << "\n";
        fs::permissions(base / "desktop" / launcher, fs::perms::owner_all);
    }

    const std::string path = PathWithLauncherStandIns(base / "browser", (base / "desktop").string() + ":/usr/bin:/bin");
    // Made again at the next start of a browser in the same folder.
    EXPECT_EQ(PathWithLauncherStandIns(base / "browser", (base / "desktop").string() + ":/usr/bin:/bin"), path);
    const std::string command = "PATH='" + path
                                + "' sh -c 'xdg-email mailto:someone@example.com && xdg-open foo:bar && gio open tel:1'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(record));
    fs::remove_all(base);
}

TEST(PageSandbox, ChromiumsPreferencesTurnPrintingOffAndExcludeMail)
{
    const std::string preferences = ChromiumPreferences();
    EXPECT_NE(preferences.find(R"("printing":{"enabled":false})"), std::string::npos) << preferences;
    EXPECT_NE(preferences.find(R"("mailto":true)"), std::string::npos) << preferences;
    EXPECT_NE(preferences.find(R"("default_content_setting_values":{"notifications":2,)"), std::string::npos) << preferences;
}
