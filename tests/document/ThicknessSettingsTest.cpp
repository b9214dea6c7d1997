/*
 * Writes thickness laws into JSON settings and reads them back, checking that valid ones survive
 * the trip and that malformed ones yield an error message and the carved root.
 */
#include "ThicknessSettings.h"

#include <gtest/gtest.h>

#include <array>

namespace tarvex {
namespace {

TEST(ThicknessSettings, EachRootReadsBackAsWritten)
{
    ThicknessLaw table;
    table.Root = ThicknessLaw::Kind::Table;
    table.Table = {{0.2, 1.0}, {0.3, 0.36}, {0.6, 0.15}};
    ThicknessLaw straight;
    straight.Root = ThicknessLaw::Kind::Straight;
    for (const ThicknessLaw& law : {ThicknessLaw{}, straight, table}) {
        // Starts with a stale table and an unrelated key: writing must drop the first unless the
        // root is Table, and leave the second alone.
        nlohmann::ordered_json settings = {{"paper", "a4"}, {ThicknessTableKey, "left over"}};
        WriteThicknessSetting(settings, law);
        EXPECT_EQ(settings["paper"], "a4");
        EXPECT_EQ(settings.contains(ThicknessTableKey), law.Root == ThicknessLaw::Kind::Table);
        ThicknessLaw back;
        ASSERT_EQ(ReadThicknessSetting(nlohmann::ordered_json::parse(settings.dump()), back), "");
        EXPECT_EQ(back.Root, law.Root);
        // Must stop on a mismatch, as the loop below indexes back.Table by law's size.
        ASSERT_EQ(back.Table.size(), law.Table.size());
        for (std::size_t k = 0; k < law.Table.size(); ++k)
            EXPECT_EQ(back.Table[k].Ratio, law.Table[k].Ratio);
    }
    // A missing setting is no error: the message stays empty and the root is Carved.
    ThicknessLaw none;
    EXPECT_EQ(ReadThicknessSetting(nlohmann::ordered_json::object(), none), "");
    EXPECT_EQ(none.Root, ThicknessLaw::Kind::Carved);
}

TEST(ThicknessSettings, WhatNoBuildSheetWouldTakeIsRefusedAndOpensAsTheCarvedRoot)
{
    const std::array<const char*, 6> bad = {
        R"({"root": "round"})",
        R"({"root": 1})",
        R"({"root": "table"})",
        R"({"root": "table", "thicknessTable": [[0.2, 1.0]]})",
        R"({"root": "table", "thicknessTable": [[0.2, 1.0], [0.1, 0.2]]})",
        R"({"root": "table", "thicknessTable": [[0.2, 1.0], [0.5, "thin"]]})",
    };
    for (const char* text : bad) {
        ThicknessLaw law;
        // Set to Straight so that Carved afterwards can only come from the refused read.
        law.Root = ThicknessLaw::Kind::Straight;
        EXPECT_NE(ReadThicknessSetting(nlohmann::ordered_json::parse(text), law), "") << text;
        EXPECT_EQ(law.Root, ThicknessLaw::Kind::Carved) << text;
        EXPECT_TRUE(law.Table.empty()) << text;
    }
}

}  // namespace
}  // namespace tarvex
