#pragma once

// Qt's PDF output does not report a failed write: under a full disk or a file-size limit it
// ends "successfully" with a file cut short. Before a report replaces the old one, the file is
// read back and checked here.

#include <optional>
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

/// The process's file-size limit reached by the file at `path`, or no space left on its file
/// system, as the system words it; nothing when neither holds.
std::optional<std::string> WriteLimitReason(const std::string& path);

/// Why the PDF file at `path` came out incomplete, as far as the system can tell: the process's
/// file-size limit reached, or no space left on its file system; a general text otherwise.
std::string IncompleteFileReason(const std::string& path);

/// Puts a PDF that Qt has finished writing to `file`'s temporary path in place of the target,
/// once it is read back whole. Returns an empty text, or why the target was left as it was.
/// With SOURCE_DATE_EPOCH set, the file's creation date is that time (UTC) instead of the time
/// of writing, so that the same input gives the same bytes.
std::string CommitWholePdf(AtomicFile& file);

/// `pdf` with the date of its "/CreationDate (D:...)" entry replaced by `epochSeconds` in UTC,
/// at the same length, so no offset of the file moves; as it was when it has no such entry.
std::string WithCreationDate(std::string pdf, long long epochSeconds);

/// Held while Qt writes a PDF: Qt keeps the fonts of a PDF in a hash, whose order of iteration,
/// and so the order of the fonts in the file, would follow the random seed of each run. The
/// seed is fixed while the guard lives, and random again after.
class ReproducibleHashOrder {
public:
    ReproducibleHashOrder();
    ~ReproducibleHashOrder();
    ReproducibleHashOrder(const ReproducibleHashOrder&) = delete;
    ReproducibleHashOrder& operator=(const ReproducibleHashOrder&) = delete;
};

}  // namespace tarvex::report
