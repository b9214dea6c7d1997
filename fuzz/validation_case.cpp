// The validation case reader on arbitrary bytes: refused with a message naming the line, or read
// into a case whose stations rise in radius and name sections the file defines, whose measured
// points are finite, and whose every name (section, coordinate file, QPROP file, polar file) is
// a plain file name of the case's own folder that no shell or XFOIL could read as anything else.
#include "ValidationCase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tarvex;

namespace {

// The plain characters of a file name, and the '+' of an exponent in a polar's name.
bool PlainFileName(std::string_view name)
{
    const auto alnum = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    };
    return !name.empty() && name.size() <= 96 && alnum(name.front()) &&
           std::all_of(name.begin(), name.end(),
                       [&](char ch) { return alnum(ch) || ch == '.' || ch == '_' || ch == '-' || ch == '+'; });
}

}  // namespace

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
    for (const validation::SectionSpec& s : c.Sections) {
        if (!PlainFileName(s.Name) || !PlainFileName(s.Airfoil))
            std::abort();
    }
    if (!c.QpropFile.empty() && !PlainFileName(c.QpropFile))
        std::abort();
    for (const validation::XfoilJob& job : validation::XfoilJobs(c)) {
        if (!PlainFileName(job.PolarFile))
            std::abort();
    }
    if (c.Name.find_first_of("\x1b\n\r\x7f") != std::string::npos)
        std::abort();
    return 0;
}
