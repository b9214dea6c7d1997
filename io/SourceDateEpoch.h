#pragma once

#include <optional>

namespace tarvex {

/// SOURCE_DATE_EPOCH as a time within the years 1970 to 9999, when set to one: the date a
/// file that carries one is given, so that the same input gives the same bytes.
std::optional<long long> SourceDateEpoch();

}  // namespace tarvex
