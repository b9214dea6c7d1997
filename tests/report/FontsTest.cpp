// The faces Tarvex names are the faces it gets, whatever the machine's default sans-serif is.
// This runs once on the machine's own font configuration and once with the default switched
// to a tall face (TARVEX_EXPECT_DEFAULT_SANS names the face the switch should give).

#include "Fonts.h"


#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvex::report {
namespace {

TEST(Fonts, NamedFacesAreUsedWhateverTheMachineDefault)
{
    if (const char* expected = std::getenv("TARVEX_EXPECT_DEFAULT_SANS")) {
        QFont machineDefault(QStringLiteral("sans-serif"));
        machineDefault.setStyleHint(QFont::SansSerif);
        ASSERT_EQ(ResolvedFamily(machineDefault).toStdString(), expected)
            << "the switched font configuration did not take: the run would test nothing new";
    }
    EXPECT_EQ(ResolvedFamily(SansPixelFont(11)), QString::fromLatin1(SansFamily));
    EXPECT_EQ(ResolvedFamily(SansPointFont(10)), QString::fromLatin1(SansFamily));
    EXPECT_EQ(ResolvedFamily(MonoPixelFont(13)), QString::fromLatin1(MonoFamily));
    EXPECT_EQ(ResolvedFamily(MonoPointFont(7)), QString::fromLatin1(MonoFamily));
}

}  // namespace
}  // namespace tarvex::report
