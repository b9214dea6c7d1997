#include "VersionInfo.h"

#include <array>
#include <utility>

// The build passes the values that depend on it: the project version, the file
// name of the desktop program and the address of its home page.
#ifndef TARVEX_FILE_VERSION
#error "TARVEX_FILE_VERSION must be defined by the build"
#endif
#ifndef TARVEX_ORIGINAL_FILENAME
#error "TARVEX_ORIGINAL_FILENAME must be defined by the build"
#endif
#ifndef TARVEX_URL
#error "TARVEX_URL must be defined by the build"
#endif

namespace {

constexpr std::array<std::pair<const char*, const char*>, 12> StringTable{{
    {"Comments", "Re-created from a DOS propeller design program and its Windows port."},
    {"CompanyName", "the Tarvex authors"},
    {"FileDescription", "Fixed-pitch aircraft propeller design."},
    {"FileVersion", TARVEX_FILE_VERSION},
    {"InternalName", "Tarvex"},
    // The licence of LICENSE and of the package's copyright file.
    {"LegalCopyright", "© the Tarvex authors; licence GPL-3.0-or-later"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", TARVEX_ORIGINAL_FILENAME},
    {"ProductName", ""},
    {"ProductVersion", TARVEX_FILE_VERSION ", April 2000"},
    {"URL", TARVEX_URL},
    {"Author", "the Tarvex authors"},
}};

}  // namespace

QString VersionValue(const QString& path)
{
    const QLatin1StringView prefix(VersionStringTablePath);
    if (!path.startsWith(prefix))
        return {};
    const QStringView key = QStringView(path).mid(prefix.size());
    for (const auto& [name, value] : StringTable) {
        if (key == QLatin1StringView(name))
            return QString::fromUtf8(value);
    }
    return {};
}
