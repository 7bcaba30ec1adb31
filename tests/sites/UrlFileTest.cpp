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

// The entries of lines written without a scheme, as a browser's address bar reads them.
std::vector<std::string> AsTaken(const std::vector<std::string>& lines)
{
    std::vector<std::string> taken;
    for (const auto& line : lines)
        taken.push_back(line.empty() || line.starts_with("http") ? line : "http://" + line);
    return taken;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

} // namespace

TEST(UrlFile, LinesFollowTheListFileRules)
{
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
        {"spaces and tabs around an address are trimmed", "  a/b c  \r\n\tc\t\r\n \t \r\n\t d/e f \t",
         {"a/b c", "c", "", "d/e f"}},
        {"a leading byte-order mark is skipped", "\xEF\xBB\xBFhttp://a.example/\r\nb", {"http://a.example/", "b"}},
        {"a file of a byte-order mark alone has no lines", "\xEF\xBB\xBF", {}},
        {"a byte-order mark before a tab is skipped too", "\xEF\xBB\xBF\thttp://a.example/", {"http://a.example/"}},
        {"a byte-order mark later in the file is a character", "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        {"a byte-order mark before Latin-1 bytes is skipped", "\xEF\xBB\xBF" "caf\xE9", {"caf\xC3\xA9"}},
        {"blank lines in the middle stay", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"valid UTF-8 is kept", "http://b\xC3\xBC" "cher.example/", {"http://b\xC3\xBC" "cher.example/"}},
        {"other bytes are read as Latin-1", "caf\xE9\r\n\xFF", {"caf\xC3\xA9", "\xC3\xBF"}},
        {"an overlong form is not UTF-8", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        {"a cut-off sequence is not UTF-8", "a\xE2\xBF", {"a\xC3\xA2\xC2\xBF"}},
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
        EXPECT_EQ(got.lines, AsTaken(c.lines)) << c.what;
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
        EXPECT_EQ(got.lines.back(), s.leftOut == 0 ? "http://last" : "http://x") << s.lines;
    }
}

TEST(UrlFile, AddressesLongerThanABrowserTakesAreLeftOutAndNamedByLine)
{
    const std::string site = "http://a.example/";
    const std::string limit = site + std::string(kestrova::kMaxAddressChars - site.size(), 'a');
    // Characters, not bytes: each of these takes two bytes of UTF-8.
    std::string wide = site;
    while (wide.size() < 2 * kestrova::kMaxAddressChars - site.size())
        wide += "\xC3\xA9";
    // The address counts with the scheme that the browser is given.
    const std::string noScheme(kestrova::kMaxAddressChars - 6, 'b');
    const auto got = SplitUrlFile("first\n" + limit + "a\n \t" + limit + "\t\n" + wide + "\nx\n" + wide + "\xC3\xA9\n"
                                      + noScheme + "\n" + noScheme.substr(1),
                                  501);
    ASSERT_EQ(got.lines.size(), 5u);
    EXPECT_EQ(got.lines[0], "http://first");
    EXPECT_EQ(got.lines[1], limit);
    EXPECT_EQ(got.lines[2], wide);
    EXPECT_EQ(got.lines[3], "http://x");
    EXPECT_EQ(got.lines[4], "http://" + noScheme.substr(1));
    EXPECT_EQ(got.tooLong.count, 3);
    EXPECT_EQ(got.tooLong.first, (std::vector<std::int32_t>{2, 6, 7}));

    EXPECT_EQ(kestrova::UrlFileNote("/home/me/list.txt", got, 501),
              "The list file \"/home/me/list.txt\" has addresses longer than a browser takes (2097152 characters) on "
              "lines 2, 6 and 7; the run leaves them out.");
}

// Lines of one kind left out, at these numbers.
kestrova::LeftOutLines At(std::initializer_list<std::int32_t> numbers)
{
    kestrova::LeftOutLines lines;
    for (const auto number : numbers)
        lines.add(number);
    return lines;
}

TEST(UrlFile, TheNoteTellsOfLinesBeyondTheCapacityAndOfEachKindOfLineLeftOut)
{
    struct NoteCase {
        std::int32_t leftOut;
        kestrova::LeftOutLines tooLong, notWeb, control;
        std::string note;
    };
    const NoteCase cases[] = {
        {0, {}, {}, {}, ""},
        {1, {}, {}, {}, "The list file \"l.txt\" has 1 line more than the 501 that a list can hold; the run uses the first 501."},
        {0, At({3}), {}, {}, "The list file \"l.txt\" has an address longer than a browser takes (2097152 characters) on "
                             "line 3; the run leaves it out."},
        {2, At({1, 4, 9}), {}, {},
         "The list file \"l.txt\" has 2 lines more than the 501 that a list can hold; the run uses the first 501. It "
         "has addresses longer than a browser takes (2097152 characters) on lines 1, 4 and 9; the run leaves them out."},
        {0, {}, At({2}), At({5, 6}),
         "The list file \"l.txt\" has a line that is not a web address (http or https with a host) on line 2; the run "
         "leaves it out. It has lines with control characters on lines 5 and 6; the run leaves them out."},
        // Thousands of lines are named by their count past the first few.
        {0, {}, At({1, 2, 3, 4, 5, 6, 7}), {},
         "The list file \"l.txt\" has lines that are not web addresses (http or https with a host) on lines 1, 2, 3, "
         "4, 5 and 2 more; the run leaves them out."},
    };
    for (const auto& c : cases) {
        kestrova::UrlFileLines file;
        file.leftOut = c.leftOut;
        file.tooLong = c.tooLong;
        file.notAWebAddress = c.notWeb;
        file.controlCharacter = c.control;
        EXPECT_EQ(kestrova::UrlFileNote("l.txt", file, 501), c.note);
    }
}

TEST(UrlFile, OnlyWebAddressesAndBlankLinesBecomeEntriesAndTheNoteNamesNoLinesText)
{
    const auto got = SplitUrlFile("https://a.example/\n"
                                  "javascript:fetch('/steal?'+document.cookie)\n"
                                  "\n"
                                  "www.b.example/x\n"
                                  "file:///etc/passwd\n"
                                  "http://c.example/\x1b]0;owned\x07\n"
                                  "root:$6$salt$hash:19000:0:99999:7:::\n",
                                  501);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"https://a.example/", "", "http://www.b.example/x"}));
    EXPECT_EQ(got.notAWebAddress, At({2, 5, 7}));
    EXPECT_EQ(got.controlCharacter, At({6}));
    const auto note = kestrova::UrlFileNote("l.txt", got, 501);
    for (const char* text : {"javascript", "passwd", "owned", "salt"})
        EXPECT_EQ(note.find(text), std::string::npos) << note;

    // A file of many such lines keeps the first numbers and counts the rest; the good line after
    // them is still taken, for lines left out take no place in the list.
    const auto many = SplitUrlFile(Repeat("chrome://crash\n", 5000) + "https://d.example/", 501);
    EXPECT_EQ(many.lines, std::vector<std::string>{"https://d.example/"});
    EXPECT_EQ(many.notAWebAddress.count, 5000);
    EXPECT_EQ(many.notAWebAddress.first, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_LT(kestrova::UrlFileNote("l.txt", many, 501).size(), 200u);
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
