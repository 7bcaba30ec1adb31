#include "UrlFile.h"

#include "platform/Failure.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kestrova {

namespace {

// Far beyond any list of 501 addresses; keeps a wrongly chosen disk image from filling memory.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07u;
        } else {
            return false;
        }
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            c = (c << 6) | (t & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) || (c >= 0xD800 && c <= 0xDFFF)
            || c > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0u | (b >> 6)));
            out.push_back(static_cast<char>(0x80u | (b & 0x3Fu)));
        }
    }
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Editors and spreadsheets put tabs as readily as spaces around what they save.
std::string_view TrimBlanks(std::string_view s)
{
    constexpr std::string_view kBlanks = " \t";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

[[noreturn]] void Unreadable(const std::string& path, const std::string& why)
{
    throw Failure("The list file \"" + path + "\" cannot be read: " + why + ".");
}

} // namespace

UrlFileLines SplitUrlFile(std::string_view bytes, std::size_t keep)
{
    // The mark says how the file is encoded; it is not part of the first address.
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    std::string converted;
    if (!IsValidUtf8(bytes)) {
        converted = Latin1ToUtf8(bytes);
        bytes = converted;
    }
    UrlFileLines result;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", pos);
        std::string_view line;
        if (end == std::string_view::npos) {
            line = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line = bytes.substr(pos, end - pos);
            pos = end + 1;
            if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
        }
        if (result.lines.size() < keep)
            result.lines.emplace_back(TrimBlanks(line));
        else
            ++result.leftOut;
    }
    return result;
}

std::string ReadUrlFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        Unreadable(path, "there is no such file");
    if (ec)
        Unreadable(path, ec.message());
    if (status.type() == fs::file_type::directory)
        Unreadable(path, "it is a folder, not a file");
    if (status.type() != fs::file_type::regular)
        Unreadable(path, "it is not a regular file");
    const auto size = fs::file_size(path, ec);
    if (ec)
        Unreadable(path, ec.message());
    if (size > kMaxFileBytes)
        Unreadable(path, "it holds " + std::to_string(size) + " bytes, more than a list file may hold ("
                             + std::to_string(kMaxFileBytes) + ")");

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Unreadable(path, errno != 0 ? std::generic_category().message(errno) : "it cannot be opened");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    // Read in pieces and check the cap again: the file may have grown since it was measured.
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes)
            Unreadable(path, "it grew past the size a list file may have while it was read");
    }
    if (in.bad())
        Unreadable(path, "reading it failed part way");
    return bytes;
}

} // namespace kestrova
