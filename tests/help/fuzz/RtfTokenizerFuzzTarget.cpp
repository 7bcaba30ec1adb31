// libFuzzer entry for the rich-text tokenizer alone: no Qt, so it runs many times faster than the
// whole reader and finds the lexing faults (reads past the end, loops that never end) first.
#include "RtfTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova::ui::help;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Tokenizer tokens(input);
    std::size_t count = 0;
    for (Token token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
        // Every token uses a byte, and what it points at lies in the input.
        if (++count > size || token.text.data() + token.text.size() > input.data() + size
            || (!token.text.empty() && token.text.data() < input.data()))
            std::abort();
    }
    return 0;
}
