// Reading and writing QPROP propeller files, XFOIL/XFLR5 polars and JSBSim propeller files.
#include "Cam6x3.h"
#include "DesignedProp.h"
#include "PropFiles.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tarvex::analysis {
namespace {

constexpr double Degree = 3.141592653589793 / 180;

TEST(QpropFile, ReadsTheUserGuidesExamples)
{
    const QpropPropeller p = ReadQpropPropeller(testing::Cam6x3File(" 2     3.05  ! Nblades  [ R ]"));
    EXPECT_EQ(p.Name, "Graupner CAM 6x3 folder");
    EXPECT_EQ(p.BladeCount, 2);
    EXPECT_NEAR(p.TipRadius, 3.05 * 0.0254, 1e-15);
    ASSERT_EQ(p.Stations.size(), 7u);
    EXPECT_NEAR(p.Stations[5].Radius, 2.875 * 0.0254, 1e-15);
    EXPECT_NEAR(p.Stations[5].Chord, 0.30 * 0.0254, 1e-15);
    EXPECT_NEAR(p.Stations[5].BetaRad, 4.6 * Degree, 1e-15);
    EXPECT_DOUBLE_EQ(p.DefaultPolar.CD2l, 0.020);
    EXPECT_DOUBLE_EQ(p.DefaultPolar.REexp, -0.7);
    // Without R the tip station's radius is taken.
    EXPECT_NEAR(ReadQpropPropeller(testing::Cam6x3File()).TipRadius, 3.0 * 0.0254, 1e-15);

    // The advanced format: stations with polar values of their own, partly given.
    std::string advanced = testing::Cam6x3File();
    advanced.replace(advanced.find(" 0.75    0.66    27.5  ! root station"), 37,
                     " 0.75  0.66  27.5   0.80  6.1   -0.3   1.5   0.032  0.060  0.010  0.6");
    const QpropPropeller a = ReadQpropPropeller(advanced);
    EXPECT_DOUBLE_EQ(a.Stations[0].Polar.CL0, 0.80);
    EXPECT_DOUBLE_EQ(a.Stations[0].Polar.CLCD0, 0.6);
    EXPECT_DOUBLE_EQ(a.Stations[0].Polar.REref, 70000);  // not given on the line: the default's
    EXPECT_DOUBLE_EQ(a.Stations[1].Polar.CL0, 0.50);
}

TEST(QpropFile, MalformedFilesNameTheLine)
{
    struct Case {
        std::string From, To, Message;
    };
    const std::array<Case, 14> cases = {{
        {" 2     ! Nblades", " x     ! Nblades", "line 4: 'x' is not a number"},
        {" 2     ! Nblades", " 2.5   ! Nblades", "line 4: the number of blades must be a whole number"},
        {" -0.3  1.2", " 1.3  1.2", "line 7: CLmin must be below CLmax"},
        {" 0.028  0.050  0.020 0.5", " 0.028  0.050",
         "line 9: expected CD0, CD2u, CD2l and CLCD0 (4 numbers), found 2"},
        {" 70000   -0.7", " 0   -0.7", "line 10: REref must lie from 1 to 1e+09"},
        {" 0.028  0.050  0.020 0.5", " 1e308  0.050  0.020 0.5", "line 9: CD0, CD2u and CD2l must lie from 0 to 5"},
        {" 0.50  5.8", " 0.50  1e300", "line 6: CL_a must be above 0 and at most 20 per radian"},
        {" 0.50  5.8", " 1e300  5.8", "line 6: CL0 must lie from -5 to 5"},
        {" -0.3  1.2", " -0.3  1e300", "line 7: CLmin, CLmax and CLCD0 must lie from -5 to 5"},
        {" 2.00    0.55    10.2", " 2.00    1e308    10.2", "line 19: the chord must be above 0 and at most 10 m"},
        {" 1.50    0.63    15.2", " 0.90    0.63    15.2", "line 18: the radii must increase"},
        {" 2.00    0.55    10.2", " 2.00    -0.55    10.2", "line 19: the chord must be above 0 and at most 10 m"},
        {" 2.50    0.44     6.5", " 2.50    0.44", "line 20: a station has r, chord and beta"},
        {" 2.875   0.30     4.6", " 2.875   0.30     4.6e999", "line 21: '4.6e999' is not a number"},
    }};
    for (const Case& c : cases) {
        std::string text = testing::Cam6x3File();
        text.replace(text.find(c.From), c.From.size(), c.To);
        try {
            ReadQpropPropeller(text);
            ADD_FAILURE() << "accepted: " << c.To;
        } catch (const FileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    for (const char* text : {"", "\n# only a comment\n", "name\n 2\n 0.5 5.8\n"}) {
        EXPECT_THROW(ReadQpropPropeller(text), FileFormatError) << text;
    }
}

TEST(QpropFile, DesignedBladeWrittenAndReadBackAnalysesAlike)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    QpropPropeller q;
    q.Name = "start-up";
    q.BladeCount = d.Inputs.NumberBlades;
    q.TipRadius = d.Prop.TipRadius;
    for (const BladeElement& e : d.Prop.Elements) {
        const auto* section = dynamic_cast<const TarvexSectionPolar*>(e.Polar.get());
        ASSERT_NE(section, nullptr);
        q.Stations.push_back({e.Radius, e.Chord, e.BetaRad, FitQpropPolar(*section)});
    }
    q.DefaultPolar = q.Stations[25].Polar;
    for (bool inches : {true, false}) {
        const QpropPropeller back = ReadQpropPropeller(WriteQpropPropeller(q, inches, {"a comment", "line\ttwo"}));
        ASSERT_EQ(back.Stations.size(), q.Stations.size());
        EXPECT_NEAR(back.TipRadius, q.TipRadius, 1e-9);
        EXPECT_NEAR(back.Stations[30].BetaRad, q.Stations[30].BetaRad, 1e-9);
        EXPECT_NEAR(back.Stations[30].Polar.CD2u, q.Stations[30].Polar.CD2u, 1e-10);  // ten digits written
        EXPECT_NEAR(back.Stations[30].Polar.REref, q.Stations[30].Polar.REref, 1e-3);
    }
    // The file's blade, as QPROP would cut it (25 spline elements) with the fitted polar, at
    // the cruise point: within 2 % of the designed blade with Tarvex's own section law.
    const Blade fromFile = QpropBlade(ReadQpropPropeller(WriteQpropPropeller(q, true, {})));
    ModelOptions off = QpropModelOptions();
    off.Compressibility = false;
    off.DragRise = false;
    const PointResult a = AnalyzePoint(d.Prop, d.Cruise, off, d.CruiseSpeed, d.Inputs.CruiseRPM);
    const PointResult b = AnalyzePoint(fromFile, d.Cruise, off, d.CruiseSpeed, d.Inputs.CruiseRPM);
    ASSERT_TRUE(a.Solved && b.Solved);
    EXPECT_NEAR(b.Power / a.Power, 1, 0.02);
    EXPECT_NEAR(b.Thrust / a.Thrust, 1, 0.02);
}

const char* const XfoilPolar = "\n"
                               "       XFOIL         Version 6.99\n"
                               "\n"
                               " Calculated polar for: NACA 4415\n"
                               "\n"
                               " 1 1 Reynolds number fixed          Mach number fixed\n"
                               "\n"
                               " xtrf =   1.000 (top)        1.000 (bottom)\n"
                               " Mach =   0.000     Re =     0.500 e 6     Ncrit =   9.000  9.000\n"
                               "\n"
                               "   alpha    CL        CD       CDp       CM     Top_Xtr  Bot_Xtr  Top_Itr  Bot_Itr\n"
                               "  ------ -------- --------- --------- -------- -------- -------- -------- --------\n"
                               "   2.000   0.6724   0.00792   0.00262  -0.1005   0.6009   1.0000   0.6009   1.0000\n"
                               "  -2.000   0.2232   0.00838   0.00232  -0.0969   0.7508   0.1546   0.7508   0.1546\n"
                               "   0.000   0.4478   0.00778   0.00229  -0.0985   0.6795   0.6178   0.6795   0.6178\n";

TEST(PolarFile, ReadsXfoilAndXflr5Polars)
{
    const PolarTable t = ReadPolarFile(XfoilPolar);
    EXPECT_DOUBLE_EQ(t.Reynolds, 500000);
    EXPECT_DOUBLE_EQ(t.Mach, 0);
    ASSERT_EQ(t.AlphaRad.size(), 3u);  // sorted: XFOIL appends each sequence as it runs it
    EXPECT_NEAR(t.AlphaRad[0], -2 * Degree, 1e-15);
    EXPECT_DOUBLE_EQ(t.CL[1], 0.4478);
    EXPECT_DOUBLE_EQ(t.CD[2], 0.00792);

    const char* xflr5 =
        "xflr5 v6.47\n\n Calculated polar for: NACA 4415\n\n 1 1 Reynolds number fixed          Mach number fixed\n\n"
        " xtrf =   1.000 (top)        1.000 (bottom)\n"
        " Mach =   0.100     Re =     0.200 e 6     Ncrit =   9.000\n\n"
        "  alpha     CL        CD       CDp       Cm    Top Xtr Bot Xtr   Cpmin    Chinge    XCp\n"
        " ------- -------- --------- --------- -------- ------- ------- -------- --------- ---------\n"
        " -5.000  -0.1583   0.01561   0.00950  -0.0946  0.9889  0.0134  -1.8591   0.0000   0.0000\n"
        "  0.000   0.4090   0.00950   0.00350  -0.0990  0.6100  0.6900  -0.9000   0.0000   0.0000\r\n";
    const PolarTable x = ReadPolarFile(xflr5);
    EXPECT_DOUBLE_EQ(x.Reynolds, 200000);
    EXPECT_DOUBLE_EQ(x.Mach, 0.1);
    ASSERT_EQ(x.CL.size(), 2u);
    EXPECT_DOUBLE_EQ(x.CL[1], 0.4090);
}

TEST(PolarFile, MalformedPolarsNameTheLine)
{
    struct Case {
        std::string From, To, Message;
    };
    const std::array<Case, 10> cases = {{
        {"Re =     0.500 e 6", "Re =     x", "line 9: no Reynolds number after 'Re ='"},
        {"Re =     0.500 e 6", "Re =     1.0 e 13", "line 9: the Reynolds number must lie from 1 to 1e+09"},
        {"Re =     0.500 e 6", "Re =     1.0 e 99999", "line 9: the Reynolds number must lie from 1 to 1e+09"},
        {"  -2.000   0.2232   0.00838", "  -2.000   0.2232   1e300", "line 14: CD must lie from 0 to 5"},
        {"  -2.000   0.2232   0.00838", "  -2.000   1e300   0.00838", "line 14: CL must lie from -5 to 5"},
        {"   2.000   0.6724   0.00792   0.00262  -0.1005   0.6009   1.0000   0.6009   1.0000\n"
         "  -2.000   0.2232   0.00838   0.00232  -0.0969   0.7508   0.1546   0.7508   0.1546\n",
         "", "the polar needs rows at two angles or more"},
        {"Re =     0.500 e 6", "Re =     0.500 e x", "line 9: the Reynolds number's exponent 'x'"},
        {"   0.000   0.4478   0.00778   0.00229  -0.0985   0.6795   0.6178   0.6795   0.6178", "   0.000   0.4478",
         "line 15: a data row needs alpha, CL and CD; found 2"},
        {"  -2.000   0.2232", "  -2.000   0.22x2", "line 14: '0.22x2' is not a number"},
        {"  ------ --------", "  ====== ========", "no line of dashes"},
    }};
    for (const Case& c : cases) {
        std::string text = XfoilPolar;
        text.replace(text.find(c.From), c.From.size(), c.To);
        try {
            ReadPolarFile(text);
            ADD_FAILURE() << "accepted: " << c.To;
        } catch (const FileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadPolarFile(""), FileFormatError);
}

TEST(PolarFile, EachPolarOfASectionHasItsOwnReynoldsNumber)
{
    const PolarTable a = ReadPolarFile(XfoilPolar);
    PolarTable b = a;
    EXPECT_NO_THROW(CheckPolarTables({a}));
    b.Reynolds = 1e6;
    EXPECT_NO_THROW(CheckPolarTables({a, b}));
    try {
        CheckPolarTables({b, a, a});
        ADD_FAILURE() << "two polars at one Reynolds number accepted";
    } catch (const FileFormatError& e) {
        EXPECT_STREQ(e.what(), "two polars have the Reynolds number 500000; give one polar per Reynolds number");
    }
}

TEST(BladeInertia, RectangularBladeAsASlenderRod)
{
    // Chord c and thickness t from hub to tip: I = B rho 0.685 c^2 (t/c) R^3 / 3.
    const auto polar = std::make_shared<QpropPolar>(QpropPolarData{});
    const std::vector<BladeStation> stations = {{0, 0.1, 0.3, polar}, {1, 0.1, 0.3, polar}};
    const Blade blade = ResampleBlade("rod", 2, 1, stations, 400);
    const double expected = 2 * WoodDensity * 0.685 * 0.01 * 0.12 / 3;
    EXPECT_NEAR(BladeInertia(blade, 0.12) / expected, 1, 1e-5);
}

TEST(JsbsimFile, TablesAndHeader)
{
    JsbsimPropeller j;
    j.Name = "a <b> & \"c\"";
    j.DiameterInches = 67.9;
    j.BladeCount = 2;
    j.IxxSlugFt2 = 1.5;
    j.J = {0, 0.5};
    j.CThrust = {0.1, 0.05};
    j.CPower = {0.08, 0.06};
    j.Comment = {"two -- dashes"};
    const std::string x = WriteJsbsimPropeller(j);
    EXPECT_NE(x.find("<propeller name=\"a &lt;b&gt; &amp; &quot;c&quot;\">"), std::string::npos) << x;
    EXPECT_NE(x.find("<diameter unit=\"IN\"> 67.9 </diameter>"), std::string::npos);
    EXPECT_NE(x.find("<numblades> 2 </numblades>"), std::string::npos);
    EXPECT_NE(x.find("<table name=\"C_THRUST\" type=\"internal\">"), std::string::npos);
    EXPECT_NE(x.find("    0.5000    0.060000"), std::string::npos);
    EXPECT_EQ(x.find("two -- dashes"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::analysis
