#include "CodePage.h"

#include <QStringDecoder>

#include <array>

namespace kestrova::ui::help {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five holes map to themselves.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QByteArray ConverterFor(int number)
{
    switch (number) {
    case 1252:
        return {};
    case 65001:
        return "UTF-8";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    default:
        break;
    }
    if ((number >= 1250 && number <= 1258) || number == 874)
        return "windows-" + QByteArray::number(number);
    if (number == 437 || number == 850 || number == 852 || number == 866)
        return "IBM" + QByteArray::number(number);
    return {};
}

} // namespace

CodePage::CodePage(int number)
    : m_number(1252)
{
    const QByteArray name = ConverterFor(number);
    if (name.isEmpty())
        return;
    // Qt converts only what the system's converters know; anything else reads as Windows-1252.
    if (QStringDecoder(name.constData()).isValid()) {
        m_number = number;
        m_converterName = name;
    }
}

QString CodePage::decode(const QByteArray& bytes) const
{
    if (!m_converterName.isEmpty()) {
        QStringDecoder decoder(m_converterName.constData());
        return decoder.decode(bytes);
    }
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

int CodePage::forCharset(int charset)
{
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

} // namespace kestrova::ui::help
