// tarvex-validate: every case of the validation folder through the analysis, with each set of
// model switches; the errors against the measured coefficients as a table, a picture per case.
#include "AtomicFile.h"
#include "ValidationCase.h"
#include "ValidationPlot.h"

#include <QBuffer>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvex;

namespace {

constexpr const char* Usage =
    "Usage: tarvex-validate [--cases DIR] --polars DIR [--xfoil COMMAND] [--plots DIR] [--points]\n"
    "  --cases DIR      the case files (*.case) and the airfoils they name (default: the source tree's)\n"
    "  --polars DIR     where XFOIL's polars are, or are written\n"
    "  --xfoil COMMAND  runs XFOIL for every polar missing from --polars: [NAME=VALUE...] PROGRAM [ARG...],\n"
    "                   words split at blanks and run without a shell\n"
    "  --plots DIR      writes CASE.png per case: measured points and the analysis with the new defaults\n"
    "  --points         prints every point of every case with today's models and the new defaults\n";

double Percent(double v) { return 100 * v; }

// A point without a solution shows only J and the measured CT. A relative error has no meaning
// against a measured 0, so it prints as 0.0 there, and the measured efficiency prints as 0 unless
// CP is above 0.
void PrintPoints(const std::string& variant, const validation::CaseResult& r)
{
    std::printf("  %s\n      J   CT meas  CT calc   err%%   CP meas  CP calc   err%%  eta meas eta calc\n",
                variant.c_str());
    for (const validation::PointComparison& p : r.Points) {
        const validation::MeasuredPoint& m = p.Measured;
        const double eta = m.CP > 0 ? m.J * m.CT / m.CP : 0;
        if (!p.Solved) {
            std::printf("  %6.3f  %7.4f       no solution\n", m.J, m.CT);
            continue;
        }
        std::printf("  %6.3f  %7.4f  %7.4f %6.1f   %7.4f  %7.4f %6.1f   %6.3f  %6.3f%s\n", m.J, m.CT, p.CT,
                    m.CT != 0 ? Percent((p.CT - m.CT) / m.CT) : 0.0, m.CP, p.CP,
                    m.CP != 0 ? Percent((p.CP - m.CP) / m.CP) : 0.0, eta, p.Efficiency,
                    m.CT > validation::CountedCTMin ? "" : "  (not counted)");
    }
}

/// The picture as a PNG file, written whole or not at all. Returns why not, or nothing.
std::string SavePng(const QImage& image, const fs::path& path)
{
    // The picture is encoded in memory first, so a failed encoding never reaches the file that is
    // already at the path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return "cannot be drawn";
    return WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// Exit codes: 0 for success or --help, 1 when a case or picture failed, 2 for bad arguments or no
// readable cases, 3 when the table could not be written. Each case goes through loading, optional
// XFOIL runs, blade building and one comparison per variant; the table is printed only after the
// last case.
int main(int argc, char** argv)
{
    // A file-size limit makes a write fail, which is reported, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    fs::path cases = TARVEX_VALIDATION_DATA, polars, plots;
    std::string xfoil;
    bool points = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option at the end of the line without its value matches no branch below and ends in
        // the usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--cases" && hasValue)
            cases = argv[++i];
        else if (a == "--polars" && hasValue)
            polars = argv[++i];
        else if (a == "--xfoil" && hasValue)
            xfoil = argv[++i];
        else if (a == "--plots" && hasValue)
            plots = argv[++i];
        else if (a == "--points")
            points = true;
        else {
            std::cerr << (a == "--help" ? "" : "tarvex-validate: unknown option or missing value: " + a + "\n")
                      << Usage;
            return a == "--help" ? 0 : 2;
        }
    }
    // The polar folder is required even if the cases turn out to need no polar.
    if (polars.empty()) {
        std::cerr << Usage;
        return 2;
    }
    const validation::XfoilCommand xfoilCommand = validation::ParseXfoilCommand(xfoil);
    // Words such as "A=1" at the front are taken as environment settings, so a text that is not
    // empty can still hold no program.
    if (!xfoil.empty() && xfoilCommand.Arguments.empty()) {
        std::cerr << "tarvex-validate: --xfoil names no program\n";
        return 2;
    }
    std::vector<fs::path> files;
    std::error_code error;
    // Both the opening and each step report through the error code instead of throwing; a failure
    // in either ends the loop and is told apart from a normal end below. Subfolders are not
    // entered.
    for (fs::directory_iterator it(cases, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".case")
            files.push_back(it->path());
    }
    if (error) {
        std::cerr << "tarvex-validate: --cases " << cases.string() << ": cannot be read (" << error.message() << ")\n";
        return 2;
    }
    if (files.empty()) {
        std::cerr << "tarvex-validate: --cases " << cases.string() << ": no case files (*.case) in it\n";
        return 2;
    }
    // Pictures only: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to these two for the life of the application object, so they must
    // outlive it. Only the program name is passed on, which keeps Qt from reading this program's
    // own options.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const QGuiApplication application(qtArgc, qtArgv);

    // A directory is listed in no fixed order; sorting keeps the table's rows in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    const std::vector<validation::ModelVariant> variants = validation::ModelVariants();
    // Results runs parallel to the list of variants: entry i was computed with the options of
    // variant i, and the table's columns rely on that.
    struct Row {
        std::string Case;
        int Counted;
        std::vector<validation::CaseResult> Results;
    };
    std::vector<Row> rows;
    int status = 0;
    for (const fs::path& file : files) {
        // One broken case costs only its own row: the error is printed, the exit code becomes 1
        // and the next file is tried.
        try {
            const validation::ValidationCase c = validation::LoadCase(file);
            if (!xfoil.empty()) {
                for (const validation::XfoilJob& job : validation::XfoilJobs(c)) {
                    // A failed run is only reported here. CaseBlade reads the same polars next,
                    // and one that is still missing ends the case there by an exception.
                    if (const std::string problem = validation::RunXfoil(job, cases, polars, xfoilCommand);
                        !problem.empty())
                        std::cerr << file.filename().string() << ": " << job.PolarFile << ": " << problem << "\n";
                }
            }
            const analysis::Blade blade = validation::CaseBlade(c, cases, polars);
            Row row{c.Name, 0, {}};
            for (const validation::ModelVariant& v : variants)
                row.Results.push_back(validation::Compare(c, blade, v.Options));
            // The points column shows the count of the first variant. Compare counts solved points
            // only, so the count belongs to that variant.
            row.Counted = row.Results.front().Counted;
            if (points) {
                std::printf("%s (%s)\n", c.Name.c_str(), file.filename().string().c_str());
                PrintPoints(variants.front().Name, row.Results.front());
                PrintPoints(variants[validation::NewDefaultsVariant].Name, row.Results[validation::NewDefaultsVariant]);
            }
            // The row is stored before any drawing, so a picture that fails leaves the numbers in
            // the table. It is moved from here and must not be used below.
            rows.push_back(std::move(row));
            if (!plots.empty()) {
                // The curve is computed at the first point's RPM throughout, even when the
                // measured points were taken at several speeds. A loaded case has at least one
                // point, which front() needs.
                double jMax = 0, rpm = c.Points.front().Rpm;
                report::CoefficientCurves measured, computed;
                for (const validation::MeasuredPoint& m : c.Points) {
                    jMax = std::max(jMax, m.J);
                    measured.J.push_back(m.J);
                    measured.CT.push_back(m.CT);
                    measured.CP.push_back(m.CP);
                    // Efficiency is given only where both thrust and power are positive; elsewhere
                    // NAN stands for no value.
                    measured.Efficiency.push_back(m.CP > 0 && m.CT > 0 ? m.J * m.CT / m.CP : NAN);
                }
                const double jMin =
                    std::min_element(c.Points.begin(), c.Points.end(), [](auto& a, auto& b) { return a.J < b.J; })->J;
                // 41 values make 40 equal steps with both ends included: J from 0.2 to 1.0 is
                // computed every 0.02.
                for (const validation::PointComparison& p : validation::Sweep(
                         c, blade, variants[validation::NewDefaultsVariant].Options, jMin, jMax, rpm, 41)) {
                    computed.J.push_back(p.Measured.J);
                    computed.CT.push_back(p.Solved ? p.CT : NAN);
                    computed.CP.push_back(p.Solved ? p.CP : NAN);
                    computed.Efficiency.push_back(p.Solved ? p.Efficiency : NAN);
                }
                const fs::path png = plots / (file.stem().string() + ".png");
                std::error_code made;
                // The error code is tested rather than the return value, which is false also when
                // the folder already exists.
                fs::create_directories(plots, made);
                const std::string problem =
                    made ? made.message()
                         : SavePng(report::ValidationPlot(
                                       c.Name + " (analysis: " + variants[validation::NewDefaultsVariant].Name + ")",
                                       measured, computed),
                                   png);
                if (!problem.empty()) {
                    std::cerr << png.string() << ": cannot be written (" << problem << ")\n";
                    status = 1;
                }
            }
        } catch (const std::exception& e) {
            std::cerr << file.filename().string() << ": " << e.what() << "\n";
            status = 1;
        }
    }
    std::printf("\nRMS of the relative errors over the measured points with CT > %.2f, percent (CT / CP)\n",
                validation::CountedCTMin);
    std::printf("%-56s %6s", "case", "points");
    for (const validation::ModelVariant& v : variants)
        std::printf(" | %-19s", v.Name.c_str());
    std::printf("\n");
    for (const Row& r : rows) {
        std::printf("%-56s %6d", r.Case.c_str(), r.Counted);
        for (const validation::CaseResult& res : r.Results) {
            char cell[40];
            // RMS values of 0.031 and 0.045 print as "  3.1 /   4.5"; the star is added when this
            // variant left at least one point unsolved.
            std::snprintf(cell, sizeof cell, "%5.1f / %5.1f%s", Percent(res.RmsCT), Percent(res.RmsCP),
                          res.Unsolved ? " *" : "");
            std::printf(" | %-19s", cell);
        }
        std::printf("\n");
    }
    std::printf("(* some points without a solution, left out)\n");
    // The table is the program's result: one that did not reach its reader is a failure.
    errno = 0;
    // ferror catches a write that failed earlier, when the last flush has nothing left to complain
    // about. errno was cleared beforehand so that an old, unrelated error is not printed as the
    // reason. This result takes precedence over a failed case's 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "tarvex-validate: write error: " << (errno != 0 ? std::strerror(errno) : "") << "\n";
        return 3;
    }
    return status;
}
