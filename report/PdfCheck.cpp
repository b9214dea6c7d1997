#include "PdfCheck.h"

#include "AtomicFile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvex::report {

namespace {

bool IsPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

void SkipSpace(std::string_view text, std::size_t& at)
{
    while (at < text.size() && IsPdfSpace(text[at]))
        ++at;
}

// Reads a non-negative decimal number at `at`; false when there is none or it is absurdly long.
bool ReadNumber(std::string_view text, std::size_t& at, std::uint64_t& value)
{
    const std::size_t begin = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - begin < 19)
        value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
    return at > begin;
}

}  // namespace

bool PdfIsWhole(std::string_view pdf)
{
    if (pdf.substr(0, 5) != "%PDF-")
        return false;
    const std::size_t startxref = pdf.rfind("startxref");
    if (startxref == std::string_view::npos)
        return false;
    std::size_t at = startxref + 9;
    SkipSpace(pdf, at);
    std::uint64_t xref = 0;
    if (!ReadNumber(pdf, at, xref))
        return false;
    SkipSpace(pdf, at);
    if (pdf.substr(at, 5) != "%%EOF")
        return false;
    at += 5;
    SkipSpace(pdf, at);
    if (at != pdf.size() || xref >= startxref)
        return false;

    at = static_cast<std::size_t>(xref);
    if (pdf.substr(at, 4) != "xref")
        return false;
    at += 4;
    int objects = 0;
    for (;;) {
        SkipSpace(pdf, at);
        if (pdf.substr(at, 7) == "trailer")
            return objects > 0;
        std::uint64_t first = 0;
        std::uint64_t count = 0;
        if (!ReadNumber(pdf, at, first))
            return false;
        SkipSpace(pdf, at);
        if (!ReadNumber(pdf, at, count))
            return false;
        for (std::uint64_t k = 0; k < count; ++k) {
            std::uint64_t offset = 0;
            std::uint64_t generation = 0;
            SkipSpace(pdf, at);
            if (!ReadNumber(pdf, at, offset))
                return false;
            SkipSpace(pdf, at);
            if (!ReadNumber(pdf, at, generation))
                return false;
            SkipSpace(pdf, at);
            if (at >= pdf.size())
                return false;
            const char kind = pdf[at++];
            if (kind == 'f')
                continue;
            if (kind != 'n' || offset >= xref)
                return false;
            const std::string header = std::to_string(first + k) + ' ' + std::to_string(generation) + " obj";
            if (pdf.substr(static_cast<std::size_t>(offset), header.size()) != header)
                return false;
            ++objects;
        }
    }
}

std::string IncompleteFileReason(const std::string& path)
{
    struct stat info {};
    rlimit limit{};
    if (::stat(path.c_str(), &info) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(info.st_size) >= limit.rlim_cur)
        return std::strerror(EFBIG);
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    struct statvfs disk {};
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &disk) == 0 && disk.f_bavail == 0)
        return std::strerror(ENOSPC);
    return "the file was not written whole";
}

std::string CommitWholePdf(AtomicFile& file)
{
    std::string written;
    {
        std::ifstream in(file.TempPath(), std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (!PdfIsWhole(written))
        return IncompleteFileReason(file.TempPath());
    if (!file.Commit())
        return file.Error();
    return {};
}

}  // namespace tarvex::report
