// The settings reader and the in-place writer on arbitrary file contents: reading gives a
// value or nothing, and a write either is refused or reads back exactly, leaving every other
// key as it was.
#include "SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tarvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const char* const keys[][2] = {{"Main", "Top"},    {"Main", "Left"},  {"Graph", "Height"},
                                          {"Graph", "Width"}, {"Table", "Left"}, {"Version", "Note1:"}};
    for (const auto& k : keys) {
        if (const auto value = ReadSettingText(text, k[0], k[1])) {
            if (value->find('\n') != std::string::npos)
                std::abort();
            ParseSettingInt(*value);
        }
    }
    if (const auto written = WriteSettingText(text, "Graph", "Width", "437")) {
        if (ReadSettingText(*written, "Graph", "Width") != std::optional<std::string>("437"))
            std::abort();
        if (ReadSettingText(*written, "Main", "Top") != ReadSettingText(text, "Main", "Top"))
            std::abort();
    }
    return 0;
}
