#include "DesignReport.h"

#include "GraphPicture.h"
#include "PrintReport.h"

#include <QString>

namespace tarvex::report {

std::string WriteDesignReport(const std::string& path, const std::string& aircraftName, const DesignInputTexts& texts,
                              const DesignSummary& summary, const DesignResults& results, UnitSystem units,
                              const DesignInputTexts* shownTexts, const structure::Material& material)
{
    ReportContent content =
        MakeReportContent(aircraftName, texts, summary, results, GraphPicture(results, units), ".", units, material);
    if (shownTexts)
        content.Lines = ReportLabelledLines(aircraftName, *shownTexts, summary, units);
    return WriteReportPdf(QString::fromStdString(path), content);
}

}  // namespace tarvex::report
