// libFuzzer target for what the promotion page and its server hand the app: page messages,
// the links inside them and query values; nothing crashes, and a link that passes holds no
// control character.
#include "crosspromotion/PromoPageText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace text = Orvex::CrossPromotion::PromoPageText;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const text::PageMessage message = text::ParseMessage(input);
    if (message.kind == text::PageMessage::Kind::Link) {
        if (text::HasControlCharacters(message.link)) std::abort();
        (void)text::NormaliseLink(message.link);
    }
    const std::string escaped = text::EscapeQueryValue(input);
    if (text::UrlDecode(escaped) != input) std::abort();
    (void)text::IsSafeRelativePath(input);
    (void)text::JoinPath(input, "html/index.html");
    return 0;
}
