#include "StudySettings.h"

#include "NumberFormat.h"

namespace tarvex::analysis {

namespace {
constexpr const char* PostStallWords[] = {"hold", "viterna-corrigan"};  // in the order of PostStallModel
}  // namespace

const char* PostStallWord(PostStallModel model) { return PostStallWords[static_cast<int>(model)]; }

std::optional<PostStallModel> ParsePostStall(std::string_view word)
{
    for (int i = 0; i < 2; ++i) {
        if (word == PostStallWords[i])
            return static_cast<PostStallModel>(i);
    }
    return std::nullopt;
}

std::optional<std::pair<RepitchAim, double>> ParseRepitchTarget(std::string_view text)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = text.substr(0, eq);
    const RepitchAim aim = kind == "static-rpm"   ? RepitchAim::StaticRpm
                           : kind == "cruise-rpm" ? RepitchAim::CruiseRpm
                                                  : RepitchAim::None;
    if (aim == RepitchAim::None)
        return std::nullopt;
    try {
        return std::make_pair(aim, StrToFloat(text.substr(eq + 1), "."));
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

std::string RepitchTargetText(RepitchAim aim, double rpm)
{
    return std::string(aim == RepitchAim::CruiseRpm ? "cruise-rpm=" : "static-rpm=") + ExactNumber(rpm);
}

}  // namespace tarvex::analysis
