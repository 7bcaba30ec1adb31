// The RTF tokenizer alone: what bytes make which tokens, and that no input keeps it from ending.
#include "RtfTokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace kestrova::ui::help {
namespace {

// One line per token, so a failing case shows where the reading went wrong.
std::string TokensOf(std::string_view input)
{
    // The loop stops at the End token without printing it, so empty input gives an empty string.
    std::string out;
    Tokenizer tokens(input);
    for (Token token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
        // The number is written right behind the word, and only where the input gave one: \rtf1
        // prints as "word rtf1" and \b as "word b", so a missing parameter cannot pass for a zero.
        const std::string parameter = token.hasParameter ? std::to_string(token.parameter) : "";
        switch (token.kind) {
        case TokenKind::GroupOpen: out += "{"; break;
        case TokenKind::GroupClose: out += "}"; break;
        case TokenKind::Word: out += "word " + std::string(token.text) + parameter; break;
        case TokenKind::LongWord: out += "long " + std::string(token.text) + parameter; break;
        case TokenKind::Symbol: out += "symbol " + std::string(1, token.symbol); break;
        // Printed in decimal: \'e9 shows as byte 233, and \'4x, with one digit to read, as byte 4
        // with the x left over as text.
        case TokenKind::HexByte: out += "byte " + std::to_string(token.byte); break;
        case TokenKind::Binary: out += "binary [" + std::string(token.text) + "]"; break;
        case TokenKind::Text: out += "text [" + std::string(token.text) + "]"; break;
        case TokenKind::End: break;
        }
        out += "\n";
    }
    return out;
}

TEST(RtfTokenizer, ReadsEachKindOfTokenAsRtfWritesIt)
{
    struct Case {
        const char* name;
        std::string input;
        std::string tokens;
    };
    // Longer than the 33 letters that the last case expects to be kept: the other 7 are dropped,
    // yet the 5 behind them is still read as the parameter.
    const std::string longWord(40, 'a');
    // Traced for \bin4 {}\x}y: the space ends the word, the next four bytes {}\x are data whatever
    // they mean elsewhere, then } is a group's end and y is text. No group was opened, so the
    // tokenizer is not expected to match braces.
    const Case cases[] = {
        {"groups and a word", R"({\rtf1 a})", "{\nword rtf1\ntext [a]\n}\n"},
        {"one space ends a word and is not text", R"(\b  two)", "word b\ntext [ two]\n"},
        {"negative parameter", R"(\li-720x)", "word li-720\ntext [x]\n"},
        {"a minus without a digit is text", R"(\li-x)", "word li\ntext [-x]\n"},
        {"huge parameters are held, not wrapped", R"(\fs99999999999999999999 \u-99999999999 )",
         "word fs1000000000\nword u-1000000000\n"},
        {"a word may end at the input's end", R"(\par)", "word par\n"},
        {"symbols", R"(\\\{\}\~\*\-)", "symbol \\\nsymbol {\nsymbol }\nsymbol ~\nsymbol *\nsymbol -\n"},
        {"an escaped line end is a symbol", "a\\\r\nb", "text [a]\nsymbol \r\ntext [b]\n"},
        {"line ends in the file are not text", "ab\r\ncd\n", "text [ab]\ntext [cd]\n"},
        {"hex bytes take at most two digits", R"(\'e9\'C3\'4x\'123)", "byte 233\nbyte 195\nbyte 4\ntext [x]\nbyte 18\ntext [3]\n"},
        {"a hex escape without digits stands for nothing", R"(\'zz)", "text [zz]\n"},
        {"binary data by its length, braces and all", R"(\bin4 {}\x}y)", "binary [{}\\x]\n}\ntext [y]\n"},
        {"binary data cut short by the input's end", R"(\bin99999999999 ab)", "binary [ab]\n"},
        {"binary data of negative length is none", R"(\bin-5 f)", "binary []\ntext [f]\n"},
        {"a backslash at the input's end is nothing", "a\\", "text [a]\n"},
        {"a word longer than RTF allows", "\\" + longWord + "5 x",
         "long " + std::string(33, 'a') + "5\ntext [x]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokensOf(c.input), c.tokens) << c.name;
}

TEST(RtfTokenizer, EndsOnAnyBytesAndKeepsEveryTokenInsideThem)
{
    // The fixed seed gives the same inputs in each run, so a failure can be repeated.
    std::mt19937 random(12);
    const std::string alphabet = "{}\\'*-0123456789abinuc \r\n\xe9";
    for (int round = 0; round < 2000; ++round) {
        std::string input(random() % 64, ' ');
        // About one byte in four is arbitrary. The rest come from characters that start or
        // continue tokens, which makes escapes broken off in odd places common.
        for (char& c : input)
            c = random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        const std::string_view view(input);
        Tokenizer tokens(view);
        std::size_t count = 0;
        for (Token token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
            // A token has to use up at least one byte, so there cannot be more of them than bytes.
            // This also bounds the loop, since a failed assertion returns from the test.
            ASSERT_LE(++count, input.size()) << "more tokens than bytes in: " << input;
            // An empty text may carry a null pointer, which has no place in a comparison with the
            // input's bounds.
            if (!token.text.empty()) {
                ASSERT_GE(token.text.data(), view.data());
                ASSERT_LE(token.text.data() + token.text.size(), view.data() + view.size());
            }
        }
    }
}

} // namespace
} // namespace kestrova::ui::help
