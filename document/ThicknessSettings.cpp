#include "ThicknessSettings.h"

namespace tarvex {

namespace {

std::string ReadLaw(const nlohmann::ordered_json& buildSheet, ThicknessLaw& law)
{
    if (!buildSheet.is_object())
        return {};
    const auto root = buildSheet.find(RootKey);
    if (root == buildSheet.end())
        return {};
    if (!root->is_string() || !ParseRootKind(root->get<std::string>(), law.Root))
        return "The design file's build-sheet \"root\" must be \"carved\", \"straight\" or \"table\"";
    if (law.Root != ThicknessLaw::Kind::Table)
        return {};
    const auto table = buildSheet.find(ThicknessTableKey);
    const std::string shape =
        "The design file's build-sheet \"thicknessTable\" must be a list of [r/R, t/c] pairs";
    if (table == buildSheet.end() || !table->is_array())
        return shape;
    if (table->size() > static_cast<std::size_t>(MaxThicknessPoints))
        return "The design file's thickness table has more than " + std::to_string(MaxThicknessPoints) +
               " points";
    for (const auto& pair : *table) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
            return shape;
        law.Table.push_back({pair[0].get<double>(), pair[1].get<double>()});
    }
    if (std::string problem = ThicknessTableProblem(law.Table); !problem.empty())
        return "The design file's thickness table: " + problem;
    return {};
}

}  // namespace

std::string ReadThicknessSetting(const nlohmann::ordered_json& buildSheet, ThicknessLaw& law)
{
    law = {};
    std::string problem = ReadLaw(buildSheet, law);
    if (!problem.empty())
        law = {};
    return problem;
}

void WriteThicknessSetting(nlohmann::ordered_json& buildSheet, const ThicknessLaw& law)
{
    if (!buildSheet.is_object())
        buildSheet = nlohmann::ordered_json::object();
    buildSheet[RootKey] = RootKindName(law.Root);
    buildSheet.erase(ThicknessTableKey);
    if (law.Root != ThicknessLaw::Kind::Table)
        return;
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    for (const ThicknessPoint& p : law.Table)
        table.push_back({p.RadiusFraction, p.Ratio});
    buildSheet[ThicknessTableKey] = std::move(table);
}

}  // namespace tarvex
