#include "BuildSheetPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <tuple>

namespace tarvex::report {

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180;
/// Room kept free at the top of the section drawing for its two label lines, and at the
/// bottom for the key, pixels.
constexpr double SectionLabelBand = 36;
constexpr double SectionKeyBand = 18;
constexpr double Pad = 14;
/// Room under the planform for the station numbers and the radius scale, pixels.
constexpr double PlanformScaleBand = 50;
/// Room above the planform for its title, pixels.
constexpr double PlanformTitleBand = 16;

const QColor OutlineColour{30, 30, 30};
const QColor GuideColour{140, 140, 140};
const QColor SelectedColour{230, 120, 0};

QString Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return QString::fromUtf8(text);
}

double LengthIn(double inches, geometry::LengthUnit unit)
{
    return unit == geometry::LengthUnit::Millimetres ? inches * geometry::MillimetresPerInch : inches;
}

const char* UnitName(geometry::LengthUnit unit) { return unit == geometry::LengthUnit::Millimetres ? "mm" : "in"; }

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void Note(QPainter& painter, const QRectF& area, const QString& text)
{
    painter.setPen(GuideColour);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace

QLineF FaceLineMm(const geometry::BuildSheet& /*sheet*/, const geometry::BuildStation& station)
{
    const geometry::SectionProperties& f = station.Properties;
    const double chord = station.ChordInches * geometry::MillimetresPerInch;
    const double slope = (f.FaceTo.Y - f.FaceFrom.Y) / (f.FaceTo.X - f.FaceFrom.X);
    const auto faceY = [&](double x) { return chord * (f.FaceFrom.Y + slope * (x - f.FaceFrom.X)); };
    return {-0.04 * chord, faceY(-0.04), 1.04 * chord, faceY(1.04)};
}

QTransform SectionPictureTransform(const QRectF& area, const geometry::BuildSheet& sheet,
                                   const geometry::BuildStation& station)
{
    const double c = std::cos(station.BetaDegrees * RadiansPerDegree);
    const double s = std::sin(station.BetaDegrees * RadiansPerDegree);
    // The frame turned by the blade angle: the chord line falls from the leading edge at beta.
    const auto turned = [&](double x, double y) { return QPointF(x * c + y * s, -x * s + y * c); };
    double xMin = std::numeric_limits<double>::max(), xMax = -xMin, yMin = xMin, yMax = -xMin;
    const auto take = [&](QPointF p) {
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    };
    for (const geometry::Point2& p : geometry::StationOutlineMm(sheet, station))
        take(turned(p.X, p.Y));
    const QLineF face = FaceLineMm(sheet, station);
    take(turned(face.x1(), face.y1()));
    take(turned(face.x2(), face.y2()));
    if (!(xMax > xMin) || !(yMax > yMin))
        return {};
    const QRectF room = area.adjusted(Pad + 20, SectionLabelBand + Pad, -Pad - 20, -Pad - SectionKeyBand);
    const double scale = std::max(1e-9, std::min(room.width() / (xMax - xMin), room.height() / (yMax - yMin)));
    const double ox = room.left() + (room.width() - scale * (xMax - xMin)) / 2 - scale * xMin;
    const double oy = room.top() + (room.height() - scale * (yMax - yMin)) / 2 + scale * yMax;
    // x_px = ox + scale (x c + y s), y_px = oy - scale (-x s + y c)
    return QTransform(scale * c, scale * s, scale * s, -scale * c, ox, oy);
}

void DrawSectionPicture(QPainter& painter, const QRectF& area, const geometry::BuildSheet& sheet, int index,
                        geometry::LengthUnit unit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (index < 0 || index >= static_cast<int>(sheet.Stations.size())) {
        Note(painter, area,
             sheet.Stations.empty() ? QStringLiteral("Calculate a design first.")
                                    : QStringLiteral("Select a station in the table."));
        painter.restore();
        return;
    }
    const geometry::BuildStation& station = sheet.Stations[static_cast<std::size_t>(index)];
    const std::vector<geometry::Point2> outline = geometry::StationOutlineMm(sheet, station);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(OutlineColour);
    painter.drawText(QPointF(area.left() + Pad, area.top() + Pad + metrics.ascent()),
                     Format("Station %d at r = %.*f %s (%.1f %% of the radius), chord %.*f %s", station.Number,
                            unit == geometry::LengthUnit::Millimetres ? 1 : 2, LengthIn(station.RadiusInches, unit),
                            UnitName(unit), station.RadiusPercent, unit == geometry::LengthUnit::Millimetres ? 1 : 2,
                            LengthIn(station.ChordInches, unit), UnitName(unit)));
    painter.drawText(QPointF(area.left() + Pad, area.top() + Pad + metrics.height() + metrics.ascent()),
                     Format("face angle %.2f\u00b0, blade angle %.2f\u00b0 (chord line), seen from the tip",
                            station.FaceAngleDegrees, station.BetaDegrees));
    const QTransform t = SectionPictureTransform(area, sheet, station);
    if (outline.empty() || t.isIdentity()) {
        Note(painter, area, QStringLiteral("No section here: the chord has run out at the tip."));
        painter.restore();
        return;
    }

    const double chord = station.ChordInches * geometry::MillimetresPerInch;
    const QPointF le = t.map(QPointF(0, 0)), te = t.map(QPointF(chord, 0));
    const QLineF face = t.map(FaceLineMm(sheet, station));

    // The plane of rotation through the face line's forward end, across the drawing, and the
    // face angle against it.
    painter.setPen(Pen(GuideColour, 1, Qt::DashLine));
    const double right = area.right() - Pad;
    painter.drawLine(QPointF(area.left() + Pad, face.y1()), QPointF(right, face.y1()));
    const QString plane = QStringLiteral("plane of rotation");
    painter.drawText(QPointF(right - metrics.horizontalAdvance(plane), face.y1() - 4), plane);

    QPainterPath path;
    path.moveTo(t.map(QPointF(outline.front().X, outline.front().Y)));
    for (const geometry::Point2& p : outline)
        path.lineTo(t.map(QPointF(p.X, p.Y)));
    path.closeSubpath();
    painter.setPen(Pen(OutlineColour, 1.6));
    painter.setBrush(QColor(235, 225, 205));
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(Pen(ChordLineColour, 1.2, Qt::DashLine));
    painter.drawLine(le, te);
    painter.setPen(Pen(FaceLineColour, 1.4, Qt::DashDotLine));
    painter.drawLine(face);

    // The face angle over the section, not under it: at the outer stations the angle is small and
    // its arc lies within the section's outline. The label sits on a white ground of its own.
    const double arm = 0.45 * face.length();
    painter.setPen(Pen(GuideColour, 1.2));
    painter.drawArc(QRectF(face.x1() - arm, face.y1() - arm, 2 * arm, 2 * arm), 0,
                    static_cast<int>(std::lround(-station.FaceAngleDegrees * 16)));
    const double half = station.FaceAngleDegrees / 2 * RadiansPerDegree;
    const QString angle = Format("%.2f\u00b0", station.FaceAngleDegrees);
    const QPointF at(face.x1() + (arm + 6) * std::cos(half),
                     face.y1() + (arm + 6) * std::sin(half) + metrics.ascent() / 2);
    painter.fillRect(
        QRectF(at.x() - 2, at.y() - metrics.ascent() - 1, metrics.horizontalAdvance(angle) + 4, metrics.height() + 2),
        Qt::white);
    painter.setPen(OutlineColour);
    painter.drawText(at, angle);

    // Edge labels beside the edges, and a key to the two lines in the bottom corner, in black:
    // the lines' colours are theirs alone.
    painter.setPen(OutlineColour);
    painter.drawText(
        QPointF(le.x() - metrics.horizontalAdvance(QStringLiteral("LE")) - 6, le.y() + metrics.ascent() / 2),
        QStringLiteral("LE"));
    painter.drawText(QPointF(te.x() + 6, te.y() + metrics.ascent() / 2), QStringLiteral("TE"));
    const double keyY = area.bottom() - Pad;
    double keyX = area.left() + Pad;
    for (const auto& [colour, style, name] : {std::tuple{ChordLineColour, Qt::DashLine, "chord line"},
                                              std::tuple{FaceLineColour, Qt::DashDotLine, "face line"}}) {
        painter.setPen(Pen(colour, 1.4, style));
        painter.drawLine(QPointF(keyX, keyY - metrics.ascent() / 3), QPointF(keyX + 28, keyY - metrics.ascent() / 3));
        painter.setPen(OutlineColour);
        const QString text = QString::fromLatin1(name);
        painter.drawText(QPointF(keyX + 34, keyY), text);
        keyX += 34 + metrics.horizontalAdvance(text) + 18;
    }
    painter.restore();
}

NiceScale PlanformRulerScale(const geometry::BuildSheet& sheet, geometry::LengthUnit unit)
{
    return LooseScale(0, LengthIn(sheet.TipInches, unit), 9);
}

QTransform PlanformPictureTransform(const QRectF& area, const geometry::BuildSheet& sheet)
{
    // A sheet without stations (no design yet, or none any more) has no blade to sample: its
    // splines hold no knots.
    if (sheet.Stations.empty() || !(sheet.TipInches > 0) || !(sheet.Blade.TipRadiusInches() > 0))
        return {};
    double chordMax = 0;
    for (int k = 0; k <= 200; ++k)
        chordMax = std::max(
            chordMax, sheet.Blade.ChordInches(sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / 200));
    if (!(sheet.TipInches > 0) || !(chordMax > 0))
        return {};
    const QRectF room = area.adjusted(Pad, Pad + PlanformTitleBand, -Pad, -Pad - PlanformScaleBand);
    const double scale = std::max(1e-9, std::min(room.width() / sheet.TipInches, room.height() / chordMax));
    const double ox = room.left() + (room.width() - scale * sheet.TipInches) / 2;
    // The leading edge a quarter chord above the pitch axis, the trailing edge three quarters below.
    const double oy = room.top() + (room.height() - scale * chordMax) / 2 + scale * 0.25 * chordMax;
    return QTransform(scale, 0, 0, -scale, ox, oy);
}

void DrawPlanformPicture(QPainter& painter, const QRectF& area, const geometry::BuildSheet& sheet, int selected,
                         geometry::LengthUnit unit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = PlanformPictureTransform(area, sheet);
    if (t.isIdentity()) {
        Note(painter, area, QStringLiteral("Calculate a design first."));
        painter.restore();
        return;
    }
    const auto at = [&](double r, double y) { return t.map(QPointF(r, y)); };
    const double f = sheet.Options.StackingChordFraction;

    // Outline: leading edge out to the tip, trailing edge back to the hub end.
    constexpr int samples = 200;
    QPainterPath path;
    for (int k = 0; k <= samples; ++k) {
        const double r = sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / samples;
        const QPointF p = at(r, f * sheet.Blade.ChordInches(r));
        k == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    for (int k = samples; k >= 0; --k) {
        const double r = sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / samples;
        path.lineTo(at(r, -(1 - f) * sheet.Blade.ChordInches(r)));
    }
    path.closeSubpath();
    painter.setPen(Pen(OutlineColour, 1.4));
    painter.setBrush(QColor(235, 225, 205));
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(Pen(GuideColour, 1, Qt::DashDotLine));
    painter.drawLine(at(0, 0), at(sheet.TipInches, 0));

    const QFontMetricsF metrics(painter.font());
    double labelsY = at(0, 0).y();
    for (const geometry::BuildStation& s : sheet.Stations)
        labelsY = std::max(labelsY, at(s.RadiusInches, -(1 - f) * s.ChordInches).y());
    labelsY += 4 + metrics.ascent();
    double lastLabel = -1e9;
    for (std::size_t i = 0; i < sheet.Stations.size(); ++i) {
        const geometry::BuildStation& s = sheet.Stations[i];
        const bool chosen = static_cast<int>(i) == selected;
        const QPointF top = at(s.RadiusInches, f * s.ChordInches), low = at(s.RadiusInches, -(1 - f) * s.ChordInches);
        painter.setPen(chosen ? Pen(SelectedColour, 3) : Pen(GuideColour, 1));
        painter.drawLine(top.x(), top.y() - (chosen ? 6 : 0), low.x(), low.y() + (chosen ? 6 : 0));
        const QString number = QString::number(s.Number);
        const double w = metrics.horizontalAdvance(number);
        if (chosen || top.x() - w / 2 > lastLabel + 3) {
            painter.setPen(chosen ? SelectedColour.darker(120) : OutlineColour);
            painter.drawText(QPointF(top.x() - w / 2, labelsY), number);
            lastLabel = top.x() + w / 2;
        }
    }

    // Radius scale from the axis, in the table's unit.
    const NiceScale ruler = PlanformRulerScale(sheet, unit);
    const double scaleY = labelsY + 6;
    painter.setPen(Pen(OutlineColour, 1));
    painter.drawLine(at(0, 0).x(), scaleY, at(sheet.TipInches, 0).x(), scaleY);
    for (int k = 0; k < ruler.Ticks; ++k) {
        const double v = TickValue(ruler, k);
        if (v > LengthIn(sheet.TipInches, unit) * (1 + 1e-9))
            break;
        const double x = at(unit == geometry::LengthUnit::Millimetres ? v / geometry::MillimetresPerInch : v, 0).x();
        painter.drawLine(QPointF(x, scaleY), QPointF(x, scaleY + 4));
        const QString text = QString::fromStdString(TickText(ruler, k));
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2, scaleY + 5 + metrics.ascent()), text);
    }
    const QString title = QStringLiteral("radius, %1").arg(QString::fromLatin1(UnitName(unit)));
    painter.drawText(QPointF(at(sheet.TipInches, 0).x() - metrics.horizontalAdvance(title),
                             scaleY + 5 + metrics.height() + metrics.ascent()),
                     title);
    painter.drawText(QPointF(area.left() + Pad, area.top() + Pad + metrics.ascent() / 2),
                     QStringLiteral("Planform seen from the face, leading edge up"));
    painter.restore();
}

}  // namespace tarvex::report
