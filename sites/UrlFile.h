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

struct UrlFileLines {
    std::vector<std::string> lines;   // at most `keep`, trimmed, UTF-8
    std::int32_t leftOut = 0;         // lines beyond `keep`
    std::vector<std::int32_t> tooLong; // the file's line numbers (from 1) of addresses left out
};

// A line ends at CR LF, at a CR alone or at a LF alone. Spaces and tabs around an address are
// trimmed. A leading byte-order mark says how the file is written: UTF-8 (as Windows editors save),
// or UTF-16 in either byte order (what some editors call "Unicode"); without one, bytes that are
// not valid UTF-8 make the whole file read as Latin-1, one character per byte. Blank lines stay; a
// line end at the very end adds no entry. A line of more than kMaxAddressChars characters takes no
// entry: its number goes to `tooLong`.
UrlFileLines SplitUrlFile(std::string_view bytes, std::size_t keep);

// What a person should know of a list file just split, in one note, or empty when nothing: the
// lines beyond `capacity` and the addresses too long for a browser, which a run leaves out.
std::string UrlFileNote(const std::string& path, const UrlFileLines& file, std::size_t capacity);

// The whole file, or Failure naming the file and why it cannot be read.
std::string ReadUrlFile(const std::string& path);

} // namespace kestrova
