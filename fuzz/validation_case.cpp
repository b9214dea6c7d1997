// The validation case reader on arbitrary bytes: refused with a message naming the line, or read
// into a case whose stations rise in radius and name sections the file defines, and whose
// measured points are finite.
#include "ValidationCase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tarvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    validation::ValidationCase c;
    try {
        c = validation::ReadCase(text);
    } catch (const analysis::FileFormatError& e) {
        if (std::string_view(e.what()).substr(0, 5) != "line ")
            std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < c.Stations.size(); ++i) {
        if (i > 0 && !(c.Stations[i].RadiusRatio > c.Stations[i - 1].RadiusRatio))
            std::abort();
        if (std::none_of(c.Sections.begin(), c.Sections.end(),
                         [&](const validation::SectionSpec& s) { return s.Name == c.Stations[i].Section; }))
            std::abort();
    }
    for (const validation::MeasuredPoint& p : c.Points) {
        if (!std::isfinite(p.J) || !std::isfinite(p.CT) || !std::isfinite(p.CP) || !(p.Rpm > 0))
            std::abort();
    }
    if (c.Points.empty() && c.Runs.empty())
        std::abort();
    return 0;
}
