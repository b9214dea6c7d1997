// Tabulated section data as XFOIL itself writes it: its polar files for a NACA 4412 at two
// Reynolds numbers, computed in the test, read back and interpolated.
#include "PropFiles.h"
#include "SectionPolar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvex::analysis {
namespace {

namespace fs = std::filesystem;
constexpr double Degree = 3.141592653589793 / 180;

struct Row {
    double Alpha, CL, CD;
};

class XfoilPolars : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new fs::path(fs::temp_directory_path() / ("tarvex-xfoil-polars-" + std::to_string(::getpid())));
        fs::create_directories(*dir_);
        for (const char* re : {"100000", "300000"}) {
            std::ofstream commands(*dir_ / (std::string("commands") + re));
            // Plotting off first, so XFOIL runs without a display; a polar accumulated from
            // -2 to 8 degrees.
            commands << "PLOP\nG F\n\nNACA 4412\nOPER\nVISC " << re << "\nITER 200\nPACC\nre" << re
                     << ".pol\n\nASEQ -2 8 1\nPACC\n\nQUIT\n";
        }
        for (const char* re : {"100000", "300000"}) {
            const std::string command = "cd '" + dir_->string() + "' && LD_PRELOAD='" XFOIL_NO_FPE "' " XFOIL_PROGRAM
                                        " < commands" + re + " > log" + re + " 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << "xfoil did not run: " << command;
        }
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*dir_);
        delete dir_;
        dir_ = nullptr;
    }

    static std::string Text(const std::string& name)
    {
        std::ifstream in(*dir_ / name);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// The rows of a polar file, read here on their own: every line after the dashes.
    static std::vector<Row> Rows(const std::string& text)
    {
        std::vector<Row> rows;
        std::istringstream in(text);
        bool table = false;
        for (std::string line; std::getline(in, line);) {
            if (line.find("------") != std::string::npos) {
                table = true;
                continue;
            }
            Row r{};
            if (table && std::sscanf(line.c_str(), "%lf %lf %lf", &r.Alpha, &r.CL, &r.CD) == 3)
                rows.push_back(r);
        }
        return rows;
    }

    static fs::path* dir_;
};

fs::path* XfoilPolars::dir_ = nullptr;

TEST_F(XfoilPolars, ReadAsXfoilWroteThemAndInterpolatedBetween)
{
    const std::string low = Text("re100000.pol"), high = Text("re300000.pol");
    const std::vector<Row> lowRows = Rows(low), highRows = Rows(high);
    // XFOIL may leave out a point it cannot converge; most of the eleven must be there.
    ASSERT_GE(lowRows.size(), 8u) << low;
    ASSERT_GE(highRows.size(), 8u) << high;

    const PolarTable a = ReadPolarFile(low), b = ReadPolarFile(high);
    EXPECT_DOUBLE_EQ(a.Reynolds, 1e5);
    EXPECT_DOUBLE_EQ(b.Reynolds, 3e5);
    EXPECT_DOUBLE_EQ(a.Mach, 0);
    ASSERT_EQ(a.AlphaRad.size(), lowRows.size());
    for (std::size_t i = 0; i < lowRows.size(); ++i) {
        EXPECT_NEAR(a.AlphaRad[i], lowRows[i].Alpha * Degree, 1e-15);
        EXPECT_EQ(a.CL[i], lowRows[i].CL);
        EXPECT_EQ(a.CD[i], lowRows[i].CD);
    }

    // At a file's own Reynolds number and angle the section is the file; between the two files
    // it is the mean at the geometric mean of their Reynolds numbers (straight in log Re).
    const TabulatedPolar polar({b, a});
    const auto row = [](const std::vector<Row>& rows, double alpha) {
        for (const Row& r : rows) {
            if (r.Alpha == alpha)
                return r;
        }
        ADD_FAILURE() << "no row at " << alpha;
        return Row{};
    };
    for (double alpha : {0.0, 2.0, 5.0}) {
        const Row l = row(lowRows, alpha), h = row(highRows, alpha);
        const SectionLift atLow = polar.Lift(alpha * Degree, 1e5, 1);
        EXPECT_NEAR(atLow.CL, l.CL, 1e-12) << alpha;
        EXPECT_NEAR(polar.Drag(alpha * Degree, atLow, 1e5, true).CD, l.CD, 1e-12) << alpha;
        const double mid = std::sqrt(1e5 * 3e5);
        const SectionLift between = polar.Lift(alpha * Degree, mid, 1);
        EXPECT_NEAR(between.CL, (l.CL + h.CL) / 2, 1e-12) << alpha;
        EXPECT_NEAR(polar.Drag(alpha * Degree, between, mid, true).CD, (l.CD + h.CD) / 2, 1e-12) << alpha;
    }
    // What XFOIL finds for a cambered section at these Reynolds numbers: lift at zero angle
    // from the camber, drag falling as the Reynolds number rises.
    EXPECT_GT(row(highRows, 0).CL, 0.3);
    EXPECT_LT(row(highRows, 2).CD, row(lowRows, 2).CD);
}

}  // namespace
}  // namespace tarvex::analysis
