#include "DesignReport.h"

#include "GraphForm.h"
#include "PrintReport.h"

#include <QString>

namespace tarvex::report {

QImage RenderGraphPicture(const DesignResults& results)
{
    // The graph window is the one place that knows how the graphs are drawn; hidden, it still
    // draws into its bitmap, and the graphs it keeps die with it before `results` can.
    TGraphForm window;
    window.BuildGraphs(results);
    return window.Bitmap().copy();
}

std::string WriteDesignReport(const std::string& path, const std::string& aircraftName, const DesignInputTexts& texts,
                              const DesignSummary& summary, const DesignResults& results)
{
    const ReportContent content =
        MakeReportContent(aircraftName, texts, summary, results, RenderGraphPicture(results));
    return WriteReportPdf(QString::fromStdString(path), content);
}

}  // namespace tarvex::report
