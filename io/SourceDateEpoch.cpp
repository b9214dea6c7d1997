#include "SourceDateEpoch.h"

#include <cstdlib>
#include <cstring>

namespace tarvex {

std::optional<long long> SourceDateEpoch()
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text || std::strlen(text) > 12)
        return std::nullopt;
    long long seconds = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        seconds = seconds * 10 + (*c - '0');
    }
    constexpr long long LastSecondOf9999 = 253402300799;
    if (seconds > LastSecondOf9999)
        return std::nullopt;
    return seconds;
}

}  // namespace tarvex
