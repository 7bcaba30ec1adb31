/*
 * Turns the text files under /proc into process records, start times and argument lists.
 * ReadProcessTable walks the folder, lets PidOf pick the entries named by a number and hands each
 * one's stat text to ParseStat, while the two other readers go straight to one pid. Nothing is
 * kept between calls, and text that does not parse yields no record or an empty result.
 */
#include "ProcessTable.h"
#include "FileText.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace kestrova {

namespace {

// /proc/<pid>/stat: "pid (name) state parent group ...". The name may hold ") (" itself, so it
// ends at the last closing parenthesis.
std::optional<ProcessInfo> ParseStat(pid_t pid, const std::string& stat)
{
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    ProcessInfo info;
    info.pid = pid;
    // For "7 (a) (b) S 1 7", open is 2 and close is 8, so the name is the five characters "a) (b".
    info.name = stat.substr(open + 1, close - open - 1);
    long parent = 0;
    long group = 0;
    // The leading blank in the format matters: %c does not skip white space by itself and would
    // take the space as the state.
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &info.state, &parent, &group) != 3)
        return std::nullopt;
    info.parent = static_cast<pid_t>(parent);
    info.group = static_cast<pid_t>(group);
    return info;
}

std::optional<pid_t> PidOf(const std::filesystem::path& entry)
{
    const std::string name = entry.filename();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // from_chars stops quietly at the first character that is no digit, so "12ab" would pass as 12
    // without the check on end.
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return pid;
}

} // namespace

std::vector<ProcessInfo> ReadProcessTable()
{
    std::vector<ProcessInfo> table;
    std::error_code ec;
    // Stepped with an error code: a range-for's step throws on a failed read of the folder.
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const auto pid = PidOf(it->path());
        if (!pid)
            continue;
        if (auto info = ParseStat(*pid, FileText(it->path() / "stat")))
            table.push_back(std::move(*info));
    }
    return table;
}

std::optional<unsigned long long> ProcessStartTime(pid_t pid)
{
    const std::string stat = FileText(std::filesystem::path("/proc") / std::to_string(pid) / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // The start time is the 22nd field; the state after the name is the 3rd.
    std::size_t at = close + 1;
    for (int field = 3; field <= 22 && at < stat.size(); ++field) {
        at = stat.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return std::nullopt;
        if (field == 22) {
            unsigned long long start = 0;
            const auto [end, error] = std::from_chars(stat.data() + at, stat.data() + stat.size(), start);
            if (error != std::errc())
                return std::nullopt;
            return start;
        }
        // After the last field this gives npos, which fails the loop's bound, so a text with too
        // few fields ends in nullopt.
        at = stat.find(' ', at);
    }
    return std::nullopt;
}

std::vector<std::string> ProcessArguments(pid_t pid)
{
    const std::string cmdline = FileText(std::filesystem::path("/proc") / std::to_string(pid) / "cmdline");
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < cmdline.size();) {
        const auto end = cmdline.find('\0', start);
        // Empty arguments are kept: "a", NUL, NUL, "b", NUL gives "a", "" and "b", with no extra
        // one for the final NUL.
        arguments.push_back(cmdline.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? cmdline.size() : end + 1;
    }
    return arguments;
}

} // namespace kestrova
