#pragma once

// The faces Tarvex draws with, named here once for the windows, their pictures, the printed
// report and the templates. A named face makes a picture and a PDF come out the same on every
// machine; the machine's default sans-serif differs from one installation to the next (DejaVu
// Sans on one, Noto Sans, a fifth taller, on another) and would move every label with it.
//
// Liberation Sans and Liberation Mono (Debian's fonts-liberation, which the install script and
// the package's dependencies bring) have the metrics of Arial and Courier New, the faces the
// program's layouts were measured with. Where they are missing, DejaVu Sans and DejaVu Sans
// Mono (fonts-dejavu-core, on every Debian desktop) stand in: wider, so text is measured from
// whatever face is actually used, never assumed.

#include <QFont>
#include <QString>

namespace tarvex::report {

/// The families tried in order for proportional text; then fontconfig's own sans-serif.
inline constexpr const char* SansFamily = "Liberation Sans";
inline constexpr const char* SansFallbackFamily = "DejaVu Sans";
/// The same for fixed-width text (the graph titles, the station table, the Table window).
inline constexpr const char* MonoFamily = "Liberation Mono";
inline constexpr const char* MonoFallbackFamily = "DejaVu Sans Mono";

/// The sans face at `pixels` device-independent pixels: the windows' sizes, which must not
/// follow the screen's dots per inch.
QFont SansPixelFont(int pixels);
/// The sans face at `points`: printed pages and templates, whose sizes follow the paper.
QFont SansPointFont(double points);
/// The fixed-width face at `pixels`.
QFont MonoPixelFont(int pixels);
/// The fixed-width face at `points`.
QFont MonoPointFont(double points);

/// The family that `font` actually resolves to on this machine (after fontconfig's matching).
QString ResolvedFamily(const QFont& font);

}  // namespace tarvex::report
