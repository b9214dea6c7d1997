#include "PdfCheck.h"

#include "AtomicFile.h"
#include "SourceDateEpoch.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QHashFunctions>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

std::optional<std::string> WriteLimitReason(const std::string& path)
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
    return std::nullopt;
}

std::string IncompleteFileReason(const std::string& path)
{
    return WriteLimitReason(path).value_or("the file was not written whole");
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
    if (const std::optional<long long> epoch = SourceDateEpoch()) {
        std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
        out << WithCreationDate(std::move(written), *epoch);
        out.close();
        if (!out)
            return IncompleteFileReason(file.TempPath());
    }
    if (!file.Commit())
        return file.Error();
    return {};
}

std::string WithCreationDate(std::string pdf, long long epochSeconds)
{
    static constexpr std::string_view Key = "/CreationDate (D:";
    const std::size_t at = pdf.find(Key);
    if (at == std::string::npos)
        return pdf;
    const std::size_t start = at + Key.size();
    const std::size_t end = pdf.find(')', start);
    // YYYYMMDDHHmmSS and a zone: "Z", or "+HH'mm'" as Qt writes a local time.
    if (end == std::string::npos || end - start < 15)
        return pdf;
    using namespace std::chrono;
    const sys_seconds when{seconds(epochSeconds)};
    const sys_days day = floor<days>(when);
    const year_month_day date(day);
    const hh_mm_ss time(when - day);
    std::array<char, 32> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    const std::string zone = end - start == 15 ? "Z" : "+00'00'";
    if (end - start != 14 + zone.size())
        return pdf;
    pdf.replace(start, end - start, std::string(stamp.data()) + zone);
    return pdf;
}

ReproducibleHashOrder::ReproducibleHashOrder() { QHashSeed::setDeterministicGlobalSeed(); }

ReproducibleHashOrder::~ReproducibleHashOrder() { QHashSeed::resetRandomGlobalSeed(); }

}  // namespace tarvex::report
