#include "NumberFormat.h"

// Placeholder: the conversions are being written.
namespace tarvex {
std::string FormatFloat(std::string_view, double, std::string_view) { return {}; }
std::string FloatToStr(double, std::string_view) { return {}; }
double StrToFloat(std::string_view, std::string_view) { return 0; }
int StrToInt(std::string_view) { return 0; }
}  // namespace tarvex
