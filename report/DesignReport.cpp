#include "DesignReport.h"

#include "GraphPicture.h"
#include "PrintReport.h"

#include <QString>

namespace tarvex::report {

std::string WriteDesignReport(const std::string& path, const std::string& aircraftName, const DesignInputTexts& texts,
                              const DesignSummary& summary, const DesignResults& results)
{
    const ReportContent content = MakeReportContent(aircraftName, texts, summary, results, GraphPicture(results));
    return WriteReportPdf(QString::fromStdString(path), content);
}

}  // namespace tarvex::report
