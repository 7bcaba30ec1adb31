#include "platform/browser/BrowserAddress.h"

#include <gtest/gtest.h>

#include <utility>

using namespace kestrova;

TEST(BrowserAddress, GivesAListEntryTheSchemeAnAddressBarWould)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://www.weather.gov/", "https://www.weather.gov/"},
        {"www.example.com/a", "http://www.example.com/a"},
        {"www.example.com:8080/a", "http://www.example.com:8080/a"},
        {"localhost:8080/", "http://localhost:8080/"},
        {"about:blank", "about:blank"},
        {"", "about:blank"},
    };
    for (const auto& [entry, sent] : cases)
        EXPECT_EQ(BrowserAddress(entry), sent) << entry;
}
