#include "BrowserLaunch.h"

#include "BrowserEnvironment.h"
#include "platform/ShownValue.h"
#include "platform/process/ProcessGroup.h"

#include <cctype>
#include <fstream>

namespace kestrova {

namespace {

// Enough of the end of a log for its last lines: a browser's log can grow long while it runs.
constexpr std::streamoff kTailBytes = 4096;
constexpr std::size_t kMostLines = 5;
// A line of Chromium's log begins with some 50 characters of process, thread and time.
constexpr std::size_t kMostLineChars = 200;

std::string FileTail(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
    file.seekg(from);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    // A line cut at the front is not one of the last lines.
    if (from > 0) {
        const auto end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    return text;
}

// An address's user and password ("http://ann:secret@host") as "***". The host follows the last
// "@" before the path, as an address's parser reads it: a password may hold an "@" of its own.
std::string WithoutPasswords(std::string line)
{
    for (auto at = line.find("://"); at != std::string::npos; at = line.find("://", at)) {
        const std::size_t from = at + 3;
        std::size_t end = from;
        std::size_t lastAt = std::string::npos;
        while (end < line.size() && line[end] != '/' && line[end] != '?' && line[end] != '#'
               && !std::isspace(static_cast<unsigned char>(line[end]))) {
            if (line[end] == '@')
                lastAt = end;
            ++end;
        }
        if (lastAt != std::string::npos && lastAt > from)
            line.replace(from, lastAt - from, "***");
        at = from;
    }
    return line;
}

} // namespace

std::string LastLogLines(const std::filesystem::path& log)
{
    const std::string text = FileTail(log);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(std::move(line));
        start = end + 1;
    }
    std::string joined;
    const std::size_t first = lines.size() > kMostLines ? lines.size() - kMostLines : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!joined.empty())
            joined += " | ";
        joined += ShownValue(WithoutPasswords(lines[i]), kMostLineChars);
    }
    return joined;
}

std::string WithLastLines(std::string message, std::string_view lastLines)
{
    if (lastLines.empty())
        return message;
    if (!message.empty() && message.back() != '.')
        message += '.';
    message.append(" Its last lines: ").append(lastLines);
    return message;
}

BrowserLaunch::BrowserLaunch(const Options& options) : m_log(options.folder / options.logName)
{
    const EnvironmentChange environment = BrowserEnvironment(options.folder);
    ProcessGroup::Options process;
    process.argv = options.argv;
    process.environment = environment.set;
    process.unset = environment.unset;
    process.logPath = m_log.string();
    process.leftovers = options.folder.string();
    process.descriptors = options.descriptors;
    process.niceness = options.niceness;
    m_process = std::make_unique<ProcessGroup>(process);
}

BrowserLaunch::~BrowserLaunch() = default;

pid_t BrowserLaunch::group() const { return m_process->group(); }
bool BrowserLaunch::running() { return m_process->running(); }
bool BrowserLaunch::othersRunning() const { return m_process->othersRunning(); }
void BrowserLaunch::terminate(std::chrono::milliseconds grace) noexcept { m_process->terminate(grace); }

} // namespace kestrova
