#pragma once

// What the print system says about a queue before a job goes to it. Qt sends a job to a queue
// that rejects jobs without a word (the job is simply lost), and to a stopped queue without
// saying that nothing will come out until someone starts it again; the user is told both.

#include <string>

namespace tarvex::report {

struct PrinterStatus {
    /// False when the queue refuses new jobs (cupsreject): a job sent there is lost.
    bool AcceptingJobs = true;
    /// True when the queue is stopped (cupsdisable): jobs wait in it until it is started.
    bool Stopped = false;
    /// The print system's own words on the queue's state, if any ("Paused", a device error).
    std::string StateMessage;
};

/// The status of the print queue `printerName` as CUPS reports it now. A queue CUPS does not
/// know, or no CUPS at all, reads as ready: printing then fails or not as Qt finds.
PrinterStatus QueryPrinterStatus(const std::string& printerName);

/// "The printer "NAME" is not accepting print jobs, so nothing was printed." with the state
/// message after it; empty when the queue accepts jobs.
std::string RefusedJobMessage(const std::string& printerName, const PrinterStatus& status);

/// "The printer "NAME" is stopped: the report waits in its queue until the printer is started
/// again."; empty when the queue is not stopped.
std::string StoppedQueueMessage(const std::string& printerName, const PrinterStatus& status);

}  // namespace tarvex::report
