// The QPROP propeller-file reader on arbitrary bytes: a file is either refused with a message
// naming its line, or read into a blade the analysis can take, stations in order, chords
// positive; that blade is then analysed at several points, each with finite results or no
// solution, and the file Tarvex writes of it reads back; tarvex-analyze's study of it writes
// files without inf or nan.
#include "AnalysisCheck.h"
#include "BladeAnalysis.h"
#include "PropFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tarvex::analysis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QpropPropeller prop;
    try {
        prop = ReadQpropPropeller(text);
    } catch (const FileFormatError& e) {
        if (std::string_view(e.what()).substr(0, 5) != "line ")
            std::abort();
        return 0;
    }
    if (prop.Stations.size() < 2 || !(prop.TipRadius >= prop.Stations.back().Radius))
        std::abort();
    for (std::size_t i = 0; i < prop.Stations.size(); ++i) {
        if (!(prop.Stations[i].Chord > 0) || (i > 0 && !(prop.Stations[i].Radius > prop.Stations[i - 1].Radius)))
            std::abort();
    }
    tarvex::fuzz::AnalyzeAround(QpropBlade(prop));
    tarvex::fuzz::StudyAndWrite(prop, {});
    try {
        (void)ReadQpropPropeller(WriteQpropPropeller(prop, true, {"fuzz"}));
        (void)ReadQpropPropeller(WriteQpropPropeller(prop, false, {}));
    } catch (const FileFormatError&) {
        std::abort();
    }
    return 0;
}
