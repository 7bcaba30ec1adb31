#pragma once
// The list-file rules: how the bytes of a list file become entries of the site list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct UrlFileLines {
    std::vector<std::string> lines; // at most `keep`, trimmed, UTF-8
    std::int32_t leftOut = 0;       // lines beyond `keep`
};

// A line ends at CR LF, at a CR alone or at a LF alone. Spaces and tabs around an address are
// trimmed, and a leading UTF-8 byte-order mark (as Windows editors save) is skipped. Blank lines
// stay; a line end at the very end adds no entry. Bytes that are not valid UTF-8 make the whole
// file read as Latin-1, one character per byte.
UrlFileLines SplitUrlFile(std::string_view bytes, std::size_t keep);

// The whole file, or Failure naming the file and why it cannot be read.
std::string ReadUrlFile(const std::string& path);

} // namespace kestrova
