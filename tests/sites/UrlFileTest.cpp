#include "sites/UrlFile.h"

#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using kestrova::SplitUrlFile;

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// The text of a UTF-16 file with its byte-order mark, as an editor saves "Unicode".
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

} // namespace

TEST(UrlFile, LinesFollowTheListFileRules)
{
    using namespace std::string_literals;
    const Case cases[] = {
        {"an empty file", "", {}},
        {"one line without a line end", "http://a.example/", {"http://a.example/"}},
        {"a trailing line end adds no entry", "a\r\nb\r\n", {"a", "b"}},
        {"two trailing line ends leave one empty entry", "a\r\n\r\n", {"a", ""}},
        {"a line end alone is one empty entry", "\r\n", {""}},
        {"a CR alone ends a line", "a\rb\rc", {"a", "b", "c"}},
        {"a LF alone ends a line", "a\nb\nc\n", {"a", "b", "c"}},
        {"two trailing LF leave one empty entry", "a\n\n", {"a", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is an empty line between", "a\r\r\nb", {"a", "", "b"}},
        {"line ends may be mixed in one file", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"spaces are trimmed before a LF too", " a \n b ", {"a", "b"}},
        {"spaces and tabs around an address are trimmed", "  a b  \r\n\tc\t\r\n \t \r\n\t d\te \t",
         {"a b", "c", "", "d\te"}},
        {"other blanks stay", "\va\f", {"\va\f"}},
        {"a leading byte-order mark is skipped", "\xEF\xBB\xBFhttp://a.example/\r\nb", {"http://a.example/", "b"}},
        {"a file of a byte-order mark alone has no lines", "\xEF\xBB\xBF", {}},
        {"a byte-order mark before a tab is skipped too", "\xEF\xBB\xBF\thttp://a.example/", {"http://a.example/"}},
        {"a byte-order mark later in the file is a character", "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        {"a byte-order mark before Latin-1 bytes is skipped", "\xEF\xBB\xBF" "caf\xE9", {"caf\xC3\xA9"}},
        {"blank lines in the middle stay", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"a NUL byte is an ordinary character", "a\0b\r\nc"s, {"a\0b"s, "c"}},
        {"valid UTF-8 is kept", "http://b\xC3\xBC" "cher.example/", {"http://b\xC3\xBC" "cher.example/"}},
        {"other bytes are read as Latin-1", "caf\xE9\r\n\xFF", {"caf\xC3\xA9", "\xC3\xBF"}},
        {"an overlong form is not UTF-8", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        {"a cut-off sequence is not UTF-8", "a\xE2\x82", {"a\xC3\xA2\xC2\x82"}},
        {"UTF-16 little-endian is read as text", Utf16(u" http://b\u00FCcher.example/\r\n\r\nb", false),
         {"http://b\xC3\xBC" "cher.example/", "", "b"}},
        {"UTF-16 big-endian is read as text", Utf16(u"http://a.example/\rhttp://\u6F22.example/\n", true),
         {"http://a.example/", "http://\xE6\xBC\xA2.example/"}},
        {"a UTF-16 surrogate pair is one character", Utf16(u"a\U0001F600", false), {"a\xF0\x9F\x98\x80"}},
        {"a lone surrogate and an odd last byte read as U+FFFD", Utf16(u"a\xD800\nb", true) + "c",
         {"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}},
        {"a file of a UTF-16 mark alone has no lines", "\xFF\xFE", {}},
    };
    for (const auto& c : cases) {
        const auto got = SplitUrlFile(c.bytes, 501);
        EXPECT_EQ(got.lines, c.lines) << c.what;
        EXPECT_EQ(got.leftOut, 0) << c.what;
    }
}

TEST(UrlFile, KeepsTheFirstLinesAndCountsTheRest)
{
    struct Size {
        int lines;
        std::size_t kept;
        std::int32_t leftOut;
    };
    for (const Size s : {Size{501, 501, 0}, Size{502, 501, 1}, Size{1000, 501, 499}}) {
        const auto got = SplitUrlFile(Repeat("x\r\n", s.lines - 1) + "last", 501);
        EXPECT_EQ(got.lines.size(), s.kept) << s.lines;
        EXPECT_EQ(got.leftOut, s.leftOut) << s.lines;
        EXPECT_EQ(got.lines.back(), s.leftOut == 0 ? "last" : "x") << s.lines;
    }
}

TEST(UrlFile, AddressesLongerThanABrowserTakesAreLeftOutAndNamedByLine)
{
    const std::string limit(kestrova::kMaxAddressChars, 'a');
    // Characters, not bytes: each of these takes two bytes of UTF-8.
    std::string wide;
    for (std::size_t i = 0; i < kestrova::kMaxAddressChars; ++i)
        wide += "\xC3\xA9";
    const auto got = SplitUrlFile("first\n" + limit + "a\n \t" + limit + "\t\n" + wide + "\nx\n" + wide + "\xC3\xA9", 501);
    ASSERT_EQ(got.lines.size(), 4u);
    EXPECT_EQ(got.lines[0], "first");
    EXPECT_EQ(got.lines[1], limit);
    EXPECT_EQ(got.lines[2], wide);
    EXPECT_EQ(got.lines[3], "x");
    EXPECT_EQ(got.tooLong, (std::vector<std::int32_t>{2, 6}));

    EXPECT_EQ(kestrova::UrlFileNote("/home/me/list.txt", got, 501),
              "The list file \"/home/me/list.txt\" has addresses longer than a browser takes (2097152 characters) on "
              "lines 2 and 6; the run leaves them out.");
}

TEST(UrlFile, TheNoteTellsOfLinesBeyondTheCapacityAndOfAddressesLeftOut)
{
    struct NoteCase {
        std::int32_t leftOut;
        std::vector<std::int32_t> tooLong;
        std::string note;
    };
    const NoteCase cases[] = {
        {0, {}, ""},
        {1, {}, "The list file \"l.txt\" has 1 line more than the 501 that a list can hold; the run uses the first 501."},
        {0, {3}, "The list file \"l.txt\" has an address longer than a browser takes (2097152 characters) on line 3; "
                 "the run leaves it out."},
        {2, {1, 4, 9},
         "The list file \"l.txt\" has 2 lines more than the 501 that a list can hold; the run uses the first 501. It "
         "has addresses longer than a browser takes (2097152 characters) on lines 1, 4 and 9; the run leaves them out."},
    };
    for (const auto& c : cases) {
        kestrova::UrlFileLines file;
        file.leftOut = c.leftOut;
        file.tooLong = c.tooLong;
        EXPECT_EQ(kestrova::UrlFileNote("l.txt", file, 501), c.note);
    }
}

class UrlFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
                / ("kestrova-urlfile-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path m_dir;
};

TEST_F(UrlFileOnDisk, ReadsTheBytesAsTheyAre)
{
    const std::string bytes("a\r\nb\0\xFF\n", 8);
    EXPECT_EQ(kestrova::ReadUrlFile(write("list.txt", bytes)), bytes);
}

TEST_F(UrlFileOnDisk, UnreadableFilesFailNamingTheFileAndTheReason)
{
    ::mkfifo((m_dir / "pipe").c_str(), 0600);
    std::filesystem::resize_file(write("huge.txt", ""), 17u * 1024u * 1024u);
    const std::pair<std::string, std::string> cases[] = {
        {(m_dir / "missing.txt").string(), "no such file"},
        {m_dir.string(), "folder"},
        {(m_dir / "pipe").string(), "not a regular file"},
        {(m_dir / "huge.txt").string(), "more than a list file may hold"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            kestrova::ReadUrlFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const kestrova::Failure& f) {
            EXPECT_NE(std::string(f.what()).find("\"" + path + "\""), std::string::npos) << f.what();
            EXPECT_NE(std::string(f.what()).find(reason), std::string::npos) << f.what();
        }
    }
}

TEST_F(UrlFileOnDisk, AFileWithoutReadAccessFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const auto path = write("locked.txt", "a");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_THROW(kestrova::ReadUrlFile(path), kestrova::Failure);
}
