#pragma once
// The list of web addresses a run draws from: the built-in list or the lines of a list file.
#include "timing/EventTiming.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestrova {

class SiteList {
public:
    static constexpr int kCapacity = 501;

    explicit SiteList(EventTiming& timing);

    // The built-in addresses at 0 to 40; entries above are left as they are.
    void LoadDefaultUrls();

    // With an empty path, nothing. Otherwise the whole list becomes the file's web addresses and
    // blank lines (at most 501), as SplitUrlFile reads them; other lines are left out. Returns how
    // many lines beyond the capacity were left out. Throws Failure naming the file and the reason
    // when it cannot be read or has no web address at all; the list is then left as it was.
    std::int32_t LoadUrlFile(const std::string& path);
    // What a person should know of the list file last loaded (lines and addresses left out), in
    // one note, or empty.
    const std::string& FileNote() const { return m_fileNote; }

    // One entry of 0 to UrlLast, each equally likely. Throws Failure when the list is empty.
    std::string PickUrl();

    const std::string& UrlList(int index) const { return m_urlList.at(static_cast<std::size_t>(index)); }
    std::int16_t UrlLast() const { return m_urlLast; }

private:
    EventTiming& m_timing;
    std::array<std::string, kCapacity> m_urlList;
    std::int16_t m_urlLast = -1;
    std::string m_fileNote;
};

} // namespace kestrova
