#include "PrinterStatus.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace tarvex::report {

namespace {

std::string Quoted(const std::string& name) { return "The printer \"" + name + "\""; }

// CUPS's printer-state values.
constexpr int PrinterStateStopped = 5;

}  // namespace

PrinterStatus QueryPrinterStatus(const std::string& printerName)
{
    PrinterStatus status;
    if (printerName.empty())
        return status;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (dest == nullptr)
        return status;
    const auto option = [dest](const char* name) { return cupsGetOption(name, dest->num_options, dest->options); };
    if (const char* accepting = option("printer-is-accepting-jobs"))
        status.AcceptingJobs = std::strcmp(accepting, "false") != 0 && std::strcmp(accepting, "0") != 0;
    if (const char* state = option("printer-state"))
        status.Stopped = std::atoi(state) == PrinterStateStopped;
    if (const char* message = option("printer-state-message"))
        status.StateMessage = message;
    cupsFreeDests(1, dest);
    return status;
}

std::string RefusedJobMessage(const std::string& printerName, const PrinterStatus& status)
{
    if (status.AcceptingJobs)
        return {};
    std::string message = Quoted(printerName) + " is not accepting print jobs, so nothing was printed";
    if (!status.StateMessage.empty())
        message += " (" + status.StateMessage + ")";
    return message;
}

std::string StoppedQueueMessage(const std::string& printerName, const PrinterStatus& status)
{
    if (!status.Stopped)
        return {};
    return Quoted(printerName) + " is stopped: the report waits in its queue until the printer is started again.";
}

}  // namespace tarvex::report
