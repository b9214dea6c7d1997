#pragma once

// Qt's PDF output does not report a failed write: under a full disk or a file-size limit it
// ends "successfully" with a file cut short. Before a report replaces the old one, the file is
// read back and checked here.

#include <string>
#include <string_view>

namespace tarvex {
class AtomicFile;
}

namespace tarvex::report {

/// True when `pdf` ends with "%%EOF" after a startxref that points at a cross-reference table,
/// and every object that table lists begins exactly at its recorded offset: a file cut short,
/// or one with a piece missing inside, fails.
bool PdfIsWhole(std::string_view pdf);

/// Why the PDF file at `path` came out incomplete, as far as the system can tell: the process's
/// file-size limit reached, or no space left on its file system; a general text otherwise.
std::string IncompleteFileReason(const std::string& path);

/// Puts a PDF that Qt has finished writing to `file`'s temporary path in place of the target,
/// once it is read back whole. Returns an empty text, or why the target was left as it was.
std::string CommitWholePdf(AtomicFile& file);

}  // namespace tarvex::report
