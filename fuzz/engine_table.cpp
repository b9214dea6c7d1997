// The engine power table reader on arbitrary bytes: refused with a message naming the line (or
// saying there are no rows), or read into rows of rising RPM and finite power that the table
// engine turns into finite power and torque at any RPM, and that a propeller matched to it
// at full throttle gives finite results or no solution, and tarvex-analyze's study with it
// writes files without inf or nan.
#include "AnalysisCheck.h"
#include "Engine.h"
#include "PropFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace tarvex::analysis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    engine.Kind = EngineKind::Table;
    engine.GearRatio = 2;
    try {
        engine.Table = ReadEngineTable(text, tarvex::unit_definitions::WattsPerHorsepower);
    } catch (const FileFormatError& e) {
        const std::string_view what = e.what();
        if (what.substr(0, 5) != "line " && what != "the table has no rows of RPM and power")
            std::abort();
        return 0;
    }
    if (engine.Table.empty())
        std::abort();
    for (std::size_t i = 0; i < engine.Table.size(); ++i) {
        const auto& [rpm, power] = engine.Table[i];
        if (!(rpm > 0) || !std::isfinite(rpm) || !(power >= 0) || (i > 0 && !(rpm > engine.Table[i - 1].first)))
            std::abort();
    }
    for (double rpm : {1.0, engine.Table.front().first, 0.5 * (engine.Table.front().first + engine.Table.back().first),
                       engine.Table.back().first * 2}) {
        double slope = 0;
        const double power = engine.PowerAt(rpm, &slope);
        if (!(power >= 0) || !std::isfinite(power) || !std::isfinite(slope))
            std::abort();
    }
    static const Blade blade = tarvex::fuzz::PlainBlade(std::make_shared<QpropPolar>(QpropPolarData{}));
    for (const double airspeed : {0.0, 40.0}) {
        const MatchedPoint m = MatchEngine(blade, Air{}, {}, engine, airspeed);
        if (m.Matched) {
            tarvex::fuzz::RequireFiniteOrUnsolved(m.Point);
            if (!std::isfinite(m.EngineRpm) || !std::isfinite(m.EngineTorque))
                std::abort();
        }
    }
    StudySettings settings;
    settings.EngineModel = EngineKind::Table;
    settings.EngineTable = engine.Table;
    settings.GearRatio = engine.GearRatio;
    tarvex::fuzz::StudyAndWrite(tarvex::fuzz::PlainPropeller(), settings);
    return 0;
}
