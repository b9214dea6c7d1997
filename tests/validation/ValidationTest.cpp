// The analysis against measured propellers: every case of validation/data, its sections computed
// by XFOIL here, its RMS errors held to the goal (10 % on CT and CP) or, where a case misses it,
// to today's figure with a margin; validation/README.md says why each misses.
#include "ValidationCase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace tarvex::validation {
namespace {

namespace fs = std::filesystem;

class MeasuredPropellers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cases_ = new std::map<std::string, ValidationCase>;
        const std::string xfoil = "LD_PRELOAD='" XFOIL_NO_FPE "' " XFOIL_PROGRAM;
        for (const fs::directory_entry& e : fs::directory_iterator(VALIDATION_DATA)) {
            if (e.path().extension() != ".case")
                continue;
            const ValidationCase c = LoadCase(e.path());
            for (const XfoilJob& job : XfoilJobs(c))
                ASSERT_TRUE(RunXfoil(job, VALIDATION_DATA, VALIDATION_POLARS, xfoil)) << job.PolarFile;
            (*cases_)[e.path().stem().string()] = c;
        }
    }
    static void TearDownTestSuite()
    {
        delete cases_;
        cases_ = nullptr;
    }
    static std::map<std::string, ValidationCase>* cases_;
};

std::map<std::string, ValidationCase>* MeasuredPropellers::cases_ = nullptr;

struct Expected {
    const char* Case;
    int Counted;          ///< measured points with CT > 0.02
    double CT, CP;        ///< upper limits of the RMS relative errors, the model switches off
    double CTNew, CPNew;  ///< the same with the new default models
};

// The goal is 0.10. The limits above it are today's figures plus about a tenth of them: a change
// that makes a case worse fails here, one that makes it better should lower its limit.
constexpr std::array<Expected, 13> Cases = {{
    // QPROP holds the lift at its limits past the stall; the new default, Viterna-Corrigan, moves
    // this case off QPROP's own numbers by about 1 %.
    {"qprop-cam6x3", 2, 0.01, 0.01, 0.015, 0.015},
    {"naca-tr658-5868-9-15deg", 7, 0.30, 0.21, 0.30, 0.21},
    {"naca-tr658-5868-9-25deg", 12, 0.25, 0.23, 0.25, 0.23},
    {"naca-tr658-5868-9-35deg", 14, 0.37, 0.36, 0.38, 0.37},
    {"naca-tr658-5868-9-55deg", 24, 0.77, 0.42, 0.78, 0.45},
    // The UIUC measurement of the 10x7's blade angles lies under the maker's outboard of 0.4 R,
    // by 2.2 degrees at 0.75 R and 4.2 at the tip; with the maker's geometry the same runs meet
    // the goal at 5003 and 6006 RPM. At 3008 RPM (Reynolds numbers under 55 000) XFOIL's section
    // loses its lift far sooner than the blade does, with either geometry.
    {"uiuc-apcsf-10x7-3008", 12, 0.85, 0.57, 0.85, 0.57},
    {"uiuc-apcsf-10x7-5003", 17, 0.35, 0.35, 0.35, 0.35},
    {"uiuc-apcsf-10x7-6006", 17, 0.29, 0.34, 0.29, 0.34},
    {"apc-10x7sf-3008", 12, 0.40, 0.24, 0.40, 0.24},
    {"apc-10x7sf-5003", 17, 0.10, 0.10, 0.10, 0.10},
    {"apc-10x7sf-6006", 17, 0.10, 0.10, 0.10, 0.10},
    {"uiuc-apcff-4.2x4-10042", 19, 0.26, 0.21, 0.27, 0.20},
    {"apc-4.2x4ff-10042", 19, 0.26, 0.25, 0.27, 0.25},
}};

TEST_F(MeasuredPropellers, RmsErrorsWithinTheirLimits)
{
    ASSERT_EQ(cases_->size(), Cases.size()) << "a case file without a row here, or the reverse";
    const std::vector<ModelVariant> variants = ModelVariants();
    ASSERT_EQ(variants.front().Name, "one-root rule alone");
    ASSERT_EQ(variants[NewDefaultsVariant].Name, "new defaults");
    for (const Expected& x : Cases) {
        SCOPED_TRACE(x.Case);
        ASSERT_EQ(cases_->count(x.Case), 1u);
        const ValidationCase& c = cases_->at(x.Case);
        const analysis::Blade blade = CaseBlade(c, VALIDATION_DATA, VALIDATION_POLARS);
        const CaseResult today = Compare(c, blade, variants.front().Options);
        const CaseResult now = Compare(c, blade, variants[NewDefaultsVariant].Options);
        for (const CaseResult* r : {&today, &now}) {
            EXPECT_EQ(r->Counted, x.Counted);
            EXPECT_EQ(r->Unsolved, 0);
            EXPECT_TRUE(std::isfinite(r->RmsCT) && std::isfinite(r->RmsCP));
        }
        EXPECT_LE(today.RmsCT, x.CT);
        EXPECT_LE(today.RmsCP, x.CP);
        EXPECT_LE(now.RmsCT, x.CTNew);
        EXPECT_LE(now.RmsCP, x.CPNew);
    }
}

TEST_F(MeasuredPropellers, PublishedForcesBecomeCoefficientsOnTheDiameter)
{
    // QPROP's run at 5 m/s and 14020 RPM on its 6-in propeller: J = V / (n D), by hand.
    const ValidationCase& c = cases_->at("qprop-cam6x3");
    ASSERT_EQ(c.Points.size(), 2u);
    const double n = 14020.0 / 60, d = 6 * 0.0254;
    EXPECT_NEAR(c.Points[0].J, 5.0 / (n * d), 1e-12);
    EXPECT_NEAR(c.Points[0].CT, 2.644 / (1.225 * n * n * std::pow(d, 4)), 1e-12);
    EXPECT_NEAR(c.Points[0].CP, 2 * 3.141592653589793 * 0.02880 / (1.225 * n * n * std::pow(d, 5)), 1e-12);
}

TEST(ValidationCase, ClarkYFaceFromItsOrdinates)
{
    // The Clark Y's flat lower face runs from (0.4, -0.0226341) to (0.8, -0.0079443) in the
    // coordinates, whose chord joins nose and trailing edge: 2.10 degrees between them.
    const std::string clarkY =
        "CLARK Y\n1 0.0006\n0.5 0.0859\n0 0\n0.1 -0.0293786\n0.3 -0.0263079\n0.4 -0.0226341\n0.5 -0.0189619\n"
        "0.6 -0.0152893\n0.7 -0.0116169\n0.8 -0.0079443\n0.9 -0.0042718\n1 -0.0005993\n";
    EXPECT_NEAR(FaceAngleRad(clarkY), std::atan((0.0226341 - 0.0079443) / 0.4), 2e-5);
}

TEST(ValidationCase, AHungXfoilIsEndedAndItsHalfPolarRemoved)
{
    // An "XFOIL" that writes part of its polar and then never returns, as XFOIL does once its
    // boundary layer has diverged.
    const ValidationCase c =
        ReadCase("name x\nblades 2\ndiameter 10 in\nsection s naca4412 0 chord\n"
                 "reynolds 50000\nstations\n0.2 0.1 30 s\n1 0.05 10 s\npoints\n0.3 0.1 0.05 5000\n");
    const std::vector<XfoilJob> jobs = XfoilJobs(c);
    ASSERT_EQ(jobs.size(), 1u);
    const fs::path dir = fs::temp_directory_path() / ("tarvex-hung-xfoil-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EXPECT_FALSE(RunXfoil(jobs[0], dir, dir, "echo 0 0 > '" + jobs[0].PolarFile + "'; sleep 600", 1));
    EXPECT_FALSE(fs::exists(dir / jobs[0].PolarFile));
    fs::remove_all(dir);
}

TEST(ValidationCase, DamagedFilesNameTheirLine)
{
    const std::string head = "name x\nblades 2\ndiameter 10 in\nsection s naca4412 0 chord\nreynolds 50000\n";
    const std::string station = "stations\n0.2 0.1 30 s\n1 0.05 10 s\n";
    const std::string point = "points\n0.3 0.1 0.05 5000\n";
    struct Row {
        std::string Text, Line;
    };
    const std::array<Row, 9> rows = {{
        {"name x\nblades 2.5\n", "line 2"},
        {"diameter 10 yd\n", "line 1"},
        {head + "stations\n0.2 0.1 30 t\n", "line 7"},
        {head + "stations\n0.5 0.1 30 s\n0.4 0.1 30 s\n", "line 8"},
        {head + station + "points\n0.3 nan 0.05 5000\n", "line 10"},
        {head + station + "points\n0.3 0.1 0.05 0\n", "line 10"},
        {head + station + "points\n0.3 0.1\n", "line 10"},
        {head + "section t ../x.dat 0 chord\n", "line 6"},
        {"name x\nblades 2\nsection s naca4412 0 chord\nreynolds 50000\n" + station + point, "no diameter"},
    }};
    for (const Row& r : rows) {
        try {
            ReadCase(r.Text);
            ADD_FAILURE() << "read without complaint: " << r.Text;
        } catch (const analysis::FileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(r.Line), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(ReadCase(head + station + point));
}

}  // namespace
}  // namespace tarvex::validation
