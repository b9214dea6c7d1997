#include "Fonts.h"

#include <QFontInfo>
#include <QStringList>

namespace tarvex::report {

namespace {

QFont Named(const char* family, const char* fallback, QFont::StyleHint hint)
{
    QFont font(QString::fromLatin1(family));
    font.setFamilies({QString::fromLatin1(family), QString::fromLatin1(fallback)});
    font.setStyleHint(hint);
    return font;
}

}  // namespace

QFont SansPixelFont(int pixels)
{
    QFont font = Named(SansFamily, SansFallbackFamily, QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont SansPointFont(double points)
{
    QFont font = Named(SansFamily, SansFallbackFamily, QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

QFont MonoPixelFont(int pixels)
{
    QFont font = Named(MonoFamily, MonoFallbackFamily, QFont::TypeWriter);
    font.setPixelSize(pixels);
    return font;
}

QFont MonoPointFont(double points)
{
    QFont font = Named(MonoFamily, MonoFallbackFamily, QFont::TypeWriter);
    font.setPointSizeF(points);
    return font;
}

QString ResolvedFamily(const QFont& font) { return QFontInfo(font).family(); }

}  // namespace tarvex::report
