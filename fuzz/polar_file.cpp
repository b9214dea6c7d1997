// The XFOIL/XFLR5 polar reader on arbitrary bytes: refused with a message naming the line, or
// read into a table with a positive Reynolds number and strictly increasing angles, which a
// tabulated polar then interpolates to finite values, and a blade of that section analyses to
// finite results or no solution; tarvex-analyze's study of a propeller of that section writes
// files without inf or nan.
#include "AnalysisCheck.h"
#include "PropFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

using namespace tarvex::analysis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PolarTable table;
    try {
        table = ReadPolarFile(text);
    } catch (const FileFormatError& e) {
        if (std::string_view(e.what()).substr(0, 5) != "line ")
            std::abort();
        return 0;
    }
    if (!(table.Reynolds > 0) || table.AlphaRad.empty() || table.CL.size() != table.AlphaRad.size())
        std::abort();
    for (std::size_t i = 1; i < table.AlphaRad.size(); ++i) {
        if (!(table.AlphaRad[i] > table.AlphaRad[i - 1]))
            std::abort();
    }
    const auto polar = std::make_shared<TabulatedPolar>(std::vector<PolarTable>{table});
    for (double alpha : {-1.0, 0.0, 0.1, 1.0}) {
        const SectionLift l = polar->Lift(alpha, table.Reynolds * 1.5, 1.1);
        if (!std::isfinite(l.CL) || !std::isfinite(polar->Drag(alpha, l, table.Reynolds, true).CD))
            std::abort();
    }
    tarvex::fuzz::AnalyzeAround(tarvex::fuzz::PlainBlade(polar));
    StudySettings settings;
    settings.Polars = {table};
    tarvex::fuzz::StudyAndWrite(tarvex::fuzz::PlainPropeller(), settings);
    return 0;
}
