#pragma once
// The list-file rules: how the bytes of a list file become entries of the site list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The longest address Chromium takes; a longer one could only fail at every change it was drawn.
inline constexpr std::size_t kMaxAddressChars = 2'097'152;

// The lines of one kind that a run leaves out of a list: how many, and the numbers (from 1) of the
// first few, which a note names. A file of thousands of such lines still makes a short note.
struct LeftOutLines {
    static constexpr std::size_t kNamed = 5;
    std::int32_t count = 0;
    std::vector<std::int32_t> first; // at most kNamed, in the file's order

    void add(std::int32_t number);
    bool operator==(const LeftOutLines&) const = default;
};

struct UrlFileLines {
    // At most `keep`: the web addresses a browser is sent to, and an empty entry for each blank line.
    std::vector<std::string> lines;
    std::int32_t leftOut = 0;         // lines beyond `keep`
    LeftOutLines tooLong;             // addresses longer than a browser takes
    LeftOutLines controlCharacter;    // lines with a character that is no text
    LeftOutLines notAWebAddress;      // lines that are not http or https with a host
};

// A line ends at CR LF, at a CR alone or at a LF alone. Spaces and tabs around an address are
// trimmed. A leading byte-order mark says how the file is written: UTF-8 (as Windows editors save),
// or UTF-16 in either byte order (what some editors call "Unicode"); without one, bytes that are
// not valid UTF-8 make the whole file read as Latin-1, one character per byte. Blank lines stay; a
// line end at the very end adds no entry. A line that is not a web address (ListLineAddress), or
// of more than kMaxAddressChars characters, takes no entry: its number goes to the kind it is of.
UrlFileLines SplitUrlFile(std::string_view bytes, std::size_t keep);

// What a person should know of a list file just split, in one note, or empty when nothing: the
// lines beyond `capacity` and the lines left out, by number and why. Never a line's text, which
// may be anything at all.
std::string UrlFileNote(const std::string& path, const UrlFileLines& file, std::size_t capacity);

// Why a list file split into no web address is refused, naming the file: it is empty, every line is
// blank, or its lines are left out for the reasons the note gives.
std::string NoAddressReason(const std::string& path, const UrlFileLines& file);

// The whole file, or Failure naming the file and why it cannot be read.
std::string ReadUrlFile(const std::string& path);

} // namespace kestrova
