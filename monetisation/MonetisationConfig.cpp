/*
 * Gives triggers a lasting random identity, made the first time it is needed and formatted as a
 * version 4 GUID.
 */
#include "monetisation/MonetisationConfig.h"

#include <array>
#include <random>

namespace Orvex::MonetisationManager {

bool MonetisationTrigger::AssignGUID() {
    // An existing GUID must stay, because the trigger's stored counters are found by it.
    if (!TriggerGuid.empty()) return false;
    TriggerGuid = NewGuid();
    return true;
}

const std::string& MonetisationTrigger::GUID() {
    AssignGUID();
    return TriggerGuid;
}

std::string NewGuid() {
    static std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned int word = device();
        // Splits each 32-bit word into four bytes, lowest first.
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // Keeps the low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    static const char* hex = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace Orvex::MonetisationManager
