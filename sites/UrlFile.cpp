/*
 * Reads a list file from disk, brings its bytes to UTF-8, cuts them into lines and puts each line
 * either among the entries to keep or under a reason for leaving it out. ReadUrlFile yields the
 * raw bytes, SplitUrlFile decodes and sorts them, and the two message functions word the
 * UrlFileLines it returns, so they come after a split. A file that cannot be read ends in a
 * Failure, while a refused line costs only that line. No state is kept between calls.
 */
#include "UrlFile.h"

#include "ListLine.h"
#include "platform/Failure.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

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
        // 0xC0 and 0xC1 could only begin an overlong two-byte form and are refused here, so the
        // overlong test further down needs no case for one extra byte.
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
        // The bytes left include the lead byte, so a whole sequence needs extra + 1 of them. With
        // E2 82 at the very end, 2 <= 2 refuses the cut sequence before the loop reads past the
        // view.
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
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

// A Latin-1 byte is its own code point, so this cannot fail on any input. Bytes from 0x80 up take
// two bytes, as 0xE9 becomes C3 A9, hence the doubled reserve.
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

// Expects a code point of at most U+10FFFF that is no surrogate, and checks neither. Utf16ToUtf8
// keeps to that by replacing lone surrogates first, and a joined pair cannot exceed U+10FFFF.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0u | (c >> 6)));
        out.push_back(static_cast<char>(0x80u | (c & 0x3Fu)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0u | (c >> 12)));
        out.push_back(static_cast<char>(0x80u | ((c >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (c & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (c >> 18)));
        out.push_back(static_cast<char>(0x80u | ((c >> 12) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((c >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (c & 0x3Fu)));
    }
}

// A surrogate without its partner, and an odd byte at the end, become U+FFFD: the rest of the
// file still reads.
std::string Utf16ToUtf8(std::string_view s, bool bigEndian)
{
    constexpr char32_t kReplacement = 0xFFFD;
    // Reads two bytes from i, so i + 1 must be inside the text; both uses test that first.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(s[i]);
        const auto second = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    std::string out;
    // Only a starting size: a character such as U+20AC grows from two bytes to three, and the
    // string then grows by itself.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i + 1 < s.size()) {
        const char32_t c = unit(i);
        i += 2;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of the pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = U+1F600. When the second unit is no low surrogate it is not
                // consumed, so the next round still reads it as a character of its own.
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
    if (i < s.size())
        AppendUtf8(out, kReplacement);
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

// The file's text as UTF-8, its byte-order mark gone. `storage` holds the text when it had to be
// converted.
std::string_view AsUtf8(std::string_view bytes, std::string& storage)
{
    // The mark says how the file is encoded; it is not part of the first address.
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    else if (bytes.starts_with(kLittleEndianMark) || bytes.starts_with(kBigEndianMark))
        return storage = Utf16ToUtf8(bytes.substr(2), bytes.starts_with(kBigEndianMark));
    // Valid text is returned as a view of the caller's bytes without a copy; converted text is a
    // view of `storage`. Both must outlive the result. The test also runs after a UTF-8 mark was
    // removed, so a marked file with an invalid byte is read as Latin-1 too.
    if (IsValidUtf8(bytes))
        return bytes;
    return storage = Latin1ToUtf8(bytes);
}

// Characters, not bytes: a browser counts an address in characters.
std::size_t CharacterCount(std::string_view utf8)
{
    // Counts the bytes that are not continuation bytes (10xxxxxx), one for each character: C3 A9
    // counts once.
    std::size_t count = 0;
    for (const char ch : utf8)
        count += (static_cast<unsigned char>(ch) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

// "line 3", "lines 2 and 6", "lines 1, 2, 3, 4, 5 and 1229 more".
std::string LineNumbers(const LeftOutLines& lines)
{
    const auto& named = lines.first;
    // Cannot wrap below zero, since add() raises the count for every number it stores. A count of
    // 1234 with five named leaves 1229.
    const auto more = static_cast<std::size_t>(lines.count) - named.size();
    std::string text = lines.count == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < named.size(); ++i) {
        // The last number gets "and" only when no "more" follows, because that ending brings its
        // own.
        if (i > 0)
            text += i + 1 == named.size() && more == 0 ? " and " : ", ";
        text += std::to_string(named[i]);
    }
    if (more > 0)
        text += " and " + std::to_string(more) + " more";
    return text;
}

struct Clause {
    std::string text; // what the file has, and on which lines
    bool one;         // of a single line
};

// Each kind of line left out, in a few words and the lines' numbers.
std::vector<Clause> LeftOutClauses(const UrlFileLines& file)
{
    std::vector<Clause> clauses;
    // A kind with no lines adds no clause, so an empty result means that no line was refused;
    // NoAddressReason relies on this.
    const auto add = [&clauses](const LeftOutLines& lines, const std::string& oneLine, const std::string& lineS) {
        if (lines.count > 0)
            clauses.push_back({(lines.count == 1 ? oneLine : lineS) + " on " + LineNumbers(lines), lines.count == 1});
    };
    const std::string limit = " (" + std::to_string(kMaxAddressChars) + " characters)";
    add(file.tooLong, "an address longer than a browser takes" + limit, "addresses longer than a browser takes" + limit);
    add(file.notAWebAddress, "a line that is not a web address (http or https with a host)",
        "lines that are not web addresses (http or https with a host)");
    add(file.controlCharacter, "a line with a control character", "lines with control characters");
    return clauses;
}

// Editors and spreadsheets put tabs as readily as spaces around what they save.
std::string_view TrimBlanks(std::string_view s)
{
    constexpr std::string_view kBlanks = " \t";
    const auto first = s.find_first_not_of(kBlanks);
    // Without this return, a line of blanks alone would pass npos to substr, which throws.
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// A line, trimmed, into the list as the address it stands for, or its number into the kind of line
// left out. The length that counts is the address's, "http://" included.
void TakeLine(std::string_view line, std::int32_t number, UrlFileLines& file)
{
    // Blank lines must be caught before ListLineAddress, which would refuse them as having no
    // host. The empty entry takes up a place in the list like an address does.
    if (line.empty()) {
        file.lines.emplace_back();
        return;
    }
    auto address = ListLineAddress(line);
    if (const auto* fault = std::get_if<LineFault>(&address))
        (*fault == LineFault::ControlCharacter ? file.controlCharacter : file.notAWebAddress).add(number);
    else if (auto& taken = std::get<std::string>(address); taken.size() > kMaxAddressChars && CharacterCount(taken) > kMaxAddressChars)
        file.tooLong.add(number);
    else
        file.lines.push_back(std::move(taken));
}

// Throws on every call, so the code after each check in ReadUrlFile can rely on that check having
// passed.
[[noreturn]] void Unreadable(const std::string& path, const std::string& why)
{
    throw Failure("The list file \"" + path + "\" cannot be read: " + why + ".");
}

} // namespace

void LeftOutLines::add(std::int32_t number)
{
    // The count goes on after the named numbers are full; the difference becomes the "more" in the
    // note.
    ++count;
    if (first.size() < kNamed)
        first.push_back(number);
}

UrlFileLines SplitUrlFile(std::string_view bytes, std::size_t keep)
{
    // `bytes` may become a view of this string, so it has to live until the loop ends. The kept
    // lines are copies and do not depend on it.
    std::string converted;
    bytes = AsUtf8(bytes, converted);
    UrlFileLines result;
    std::size_t pos = 0;
    std::int32_t number = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", pos);
        std::string_view line;
        if (end == std::string_view::npos) {
            line = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line = bytes.substr(pos, end - pos);
            pos = end + 1;
            // Takes CR LF as one line end; otherwise each line of such a file would be followed by
            // a blank entry.
            if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
        }
        // Counts blank and refused lines too, so the numbers in a note match those an editor
        // shows.
        ++number;
        if (result.lines.size() >= keep)
            ++result.leftOut;
        else
            TakeLine(TrimBlanks(line), number, result);
    }
    return result;
}

// `capacity` has to be the `keep` given to SplitUrlFile, or the numbers in the first sentence
// would not fit the split.
std::string UrlFileNote(const std::string& path, const UrlFileLines& file, std::size_t capacity)
{
    std::string note;
    const std::string named = "The list file \"" + path + "\" has ";
    if (file.leftOut > 0) {
        note = named + std::to_string(file.leftOut) + (file.leftOut == 1 ? " line" : " lines") + " more than the "
               + std::to_string(capacity) + " that a list can hold; the run uses the first " + std::to_string(capacity)
               + ".";
    }
    for (const Clause& clause : LeftOutClauses(file)) {
        // The first sentence names the file, whichever it is; later ones go on with "It has".
        note += note.empty() ? named : std::string(" It has ");
        note += clause.text + "; the run leaves " + (clause.one ? "it" : "them") + " out.";
    }
    return note;
}

std::string NoAddressReason(const std::string& path, const UrlFileLines& file)
{
    const std::string named = "The list file \"" + path + "\" ";
    const auto clauses = LeftOutClauses(file);
    if (clauses.empty())
        return named + "holds no addresses: " + (file.lines.empty() ? "it is empty." : "every line is blank.");
    std::string reason = named + "holds no address a run can use: it has ";
    for (std::size_t i = 0; i < clauses.size(); ++i)
        reason += (i > 0 ? "; " : "") + clauses[i].text;
    return reason + ".";
}

std::string ReadUrlFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Tested before `ec`, which may be set for a missing file as well and would then give the
    // system's wording instead.
    if (status.type() == fs::file_type::not_found)
        Unreadable(path, "there is no such file");
    if (ec)
        Unreadable(path, ec.message());
    if (status.type() == fs::file_type::directory)
        Unreadable(path, "it is a folder, not a file");
    // A pipe or a device has no size to check against the cap, and reading it might never end.
    if (status.type() != fs::file_type::regular)
        Unreadable(path, "it is not a regular file");
    const auto size = fs::file_size(path, ec);
    if (ec)
        Unreadable(path, ec.message());
    if (size > kMaxFileBytes)
        Unreadable(path, "it holds " + std::to_string(size) + " bytes, more than a list file may hold ("
                             + std::to_string(kMaxFileBytes) + ")");

    // The stream gives no reason when it fails to open. Clearing errno first means that a value
    // found afterwards was set during the attempt, not left by an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Unreadable(path, errno != 0 ? std::generic_category().message(errno) : "it cannot be opened");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    // Read in pieces and check the cap again: the file may have grown since it was measured.
    char buffer[65536];
    // The last, short piece makes read() fail although it delivered bytes, and gcount() keeps it:
    // 70000 bytes arrive as 65536 and then 4464. The round after that gets nothing and ends the
    // loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes)
            Unreadable(path, "it grew past the size a list file may have while it was read");
    }
    // Reaching the end of the file sets the fail bit too, so only bad() tells a real read error
    // from a normal finish.
    if (in.bad())
        Unreadable(path, "reading it failed part way");
    return bytes;
}

} // namespace kestrova
