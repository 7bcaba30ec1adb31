#include "SiteList.h"

#include "DefaultUrls.h"
#include "UrlFile.h"
#include "platform/Failure.h"

#include <algorithm>

namespace kestrova {

SiteList::SiteList(EventTiming& timing) : m_timing(timing) {}

void SiteList::LoadDefaultUrls()
{
    for (std::size_t i = 0; i < kDefaultUrls.size(); ++i)
        m_urlList[i] = std::string(kDefaultUrls[i]);
    m_urlLast = static_cast<std::int16_t>(kDefaultUrls.size() - 1);
}

std::int32_t SiteList::LoadUrlFile(const std::string& path)
{
    m_fileNote.clear();
    if (path.empty())
        return 0;
    // Everything is read and split before the list changes, so a failure leaves it as it was.
    auto file = SplitUrlFile(ReadUrlFile(path), m_urlList.size());
    // Blank lines alone would show blank pages all run long.
    if (std::all_of(file.lines.begin(), file.lines.end(), [](const std::string& line) { return line.empty(); }))
        throw Failure(NoAddressReason(path, file));
    m_fileNote = UrlFileNote(path, file, m_urlList.size());
    for (auto& entry : m_urlList)
        entry.clear();
    for (std::size_t i = 0; i < file.lines.size(); ++i)
        m_urlList[i] = std::move(file.lines[i]);
    m_urlLast = static_cast<std::int16_t>(static_cast<int>(file.lines.size()) - 1);
    return file.leftOut;
}

std::string SiteList::PickUrl()
{
    if (m_urlLast < 0)
        throw Failure("The list of web sites is empty: there is no address to show.");
    const std::int16_t k = m_timing.RandomInt(static_cast<std::int16_t>(m_urlLast + 1));
    return m_urlList.at(static_cast<std::size_t>(k - 1));
}

} // namespace kestrova
