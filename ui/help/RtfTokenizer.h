#pragma once
// The byte-level reading of RTF: groups, control words with their parameter, control symbols,
// hex-escaped bytes, binary data and runs of plain text. What a token means is left to its reader;
// this knows no destination, format or code page, and includes no toolkit header.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrova::ui::help {

// RTF allows 32 letters; a longer word is damage and comes as a LongWord.
inline constexpr std::size_t kMaxWordLength = 32;
// Larger parameters are held at this value, so a run of digits never overflows.
inline constexpr std::int32_t kMaxParameter = 1'000'000'000;

enum class TokenKind {
    End,        // the input is used up
    GroupOpen,  // {
    GroupClose, // }
    Word,       // \word, \word123, \word-5: `text` is the word, `parameter` its number if `hasParameter`
    LongWord,   // a word longer than kMaxWordLength (`text` holds its first letters), with its parameter
    Symbol,     // \ and one character that is not a letter: `symbol`
    HexByte,    // \'hh: `byte`
    Binary,     // \binN and the N bytes after it: `text`
    Text,       // plain bytes, never empty, without line ends (which RTF does not count as text)
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    std::int32_t parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
    unsigned char byte = 0;
};

// Reads tokens from bytes that it does not own; the views in its tokens point into them. Every
// token but End uses at least one byte, so a reader that loops until End always ends.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view input)
        : m_input(input)
    {
    }

    Token next();

private:
    static Token tokenOf(TokenKind kind, std::string_view text = {})
    {
        Token token;
        token.kind = kind;
        token.text = text;
        return token;
    }
    Token escape();
    Token controlWord();
    Token controlSymbol();

    std::string_view m_input;
    std::size_t m_pos = 0;
};

// Inline, as a reader calls it once per token: a document of nothing but braces must cost no more
// than the reader's own work on each.
inline Token Tokenizer::next()
{
    while (m_pos < m_input.size()) {
        switch (m_input[m_pos]) {
        case '{':
            ++m_pos;
            return tokenOf(TokenKind::GroupOpen);
        case '}':
            ++m_pos;
            return tokenOf(TokenKind::GroupClose);
        case '\\':
            if (Token token = escape(); token.kind != TokenKind::End)
                return token;
            break;
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default: {
            const std::size_t start = m_pos;
            while (++m_pos < m_input.size()) {
                const char c = m_input[m_pos];
                if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
                    break;
            }
            return tokenOf(TokenKind::Text, m_input.substr(start, m_pos - start));
        }
        }
    }
    return {};
}

} // namespace kestrova::ui::help
