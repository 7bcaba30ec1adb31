/*
 * Turns one backslash sequence into a token for next(), which calls escape() with m_pos on the
 * backslash. The first character after it picks the word or the symbol path, and both move the
 * shared m_pos past what they use. A default token, whose kind is End, makes next() drop the
 * sequence and read on.
 */
#include "RtfTokenizer.h"

#include <algorithm>

namespace kestrova::ui::help {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Past the backslash: a word, a symbol, or (at the input's end, or \' without a hex digit) nothing.
Token Tokenizer::escape()
{
    ++m_pos;
    if (m_pos >= m_input.size())
        return {};
    if (IsLetter(m_input[m_pos]))
        return controlWord();
    return controlSymbol();
}

Token Tokenizer::controlWord()
{
    const std::size_t start = m_pos;
    while (m_pos < m_input.size() && IsLetter(m_input[m_pos]))
        ++m_pos;
    const std::size_t length = m_pos - start;
    // Keeps at most 33 letters, so the text of a LongWord can never equal a word of allowed
    // length.
    Token token = tokenOf(length > kMaxWordLength ? TokenKind::LongWord : TokenKind::Word,
                          m_input.substr(start, std::min(length, kMaxWordLength + 1)));
    bool negative = false;
    // A minus counts only before a digit: \b-5 gives -5, while \b-x leaves -x to be read as text.
    if (m_pos + 1 < m_input.size() && m_input[m_pos] == '-' && IsDigit(m_input[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    std::int64_t parameter = 0;
    while (m_pos < m_input.size() && IsDigit(m_input[m_pos])) {
        token.hasParameter = true;
        // Clamping at each digit keeps the 64-bit product small, and the result fits 32 bits even
        // when negated.
        parameter = std::min<std::int64_t>(parameter * 10 + (m_input[m_pos] - '0'), kMaxParameter);
        ++m_pos;
    }
    token.parameter = static_cast<std::int32_t>(negative ? -parameter : parameter);
    // One space ends a control word and belongs to it.
    if (m_pos < m_input.size() && m_input[m_pos] == ' ')
        ++m_pos;

    if (token.kind == TokenKind::Word && token.text == "bin") {
        // Binary data's length is in the parameter, not in its bytes, which may hold braces.
        const auto length = static_cast<std::size_t>(std::max<std::int32_t>(token.parameter, 0));
        // \bin3 {}}x takes the three bytes {}} and leaves x; a count past the end takes what
        // remains.
        const std::size_t end = std::min(m_input.size(), m_pos + length);
        token.kind = TokenKind::Binary;
        token.text = m_input.substr(m_pos, end - m_pos);
        m_pos = end;
    }
    return token;
}

Token Tokenizer::controlSymbol()
{
    const char symbol = m_input[m_pos++];
    if (symbol != '\'') {
        Token token = tokenOf(TokenKind::Symbol);
        token.symbol = symbol;
        return token;
    }
    int value = 0;
    int digits = 0;
    // One digit is enough: \'e9 gives 14 * 16 + 9 = 233, and \'4g gives 4 and leaves g.
    while (digits < 2 && m_pos < m_input.size() && HexValue(m_input[m_pos]) >= 0) {
        value = value * 16 + HexValue(m_input[m_pos]);
        ++digits;
        ++m_pos;
    }
    if (digits == 0)
        return {};
    Token token = tokenOf(TokenKind::HexByte);
    token.byte = static_cast<unsigned char>(value);
    return token;
}

} // namespace kestrova::ui::help
