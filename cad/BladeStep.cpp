#include "BladeStep.h"

#include "SourceDateEpoch.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tarvex::cad {

namespace {

using geometry::MillimetresPerInch;

/// OpenCASCADE reports to standard output by default, where tarvex-design writes its results:
/// its messages are not for the user, who gets a file or a reason.
void QuietOpenCascade()
{
    static const bool quiet = [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
    }();
    (void)quiet;
}

/// The unit section (chord 1) at `radiusInches` as a B-spline in the plane x = 0 of the STL's
/// frame at blade angle zero: y ahead of the stacking point, z towards the back. Every section is
/// parametrised by the arc length along the design section's outline, whatever its own
/// thickness: the sections then share one knot vector and the loft joins them point for point.
Handle(Geom_BSplineCurve) UnitSectionCurve(const geometry::BuildSheet& sheet, double radiusInches)
{
    const std::vector<geometry::Point2>& design = sheet.UnitOutline;
    const std::vector<geometry::Point2> unit = geometry::UnitOutlineAt(sheet, radiusInches);
    const double stack = sheet.Options.StackingChordFraction;
    const int n = static_cast<int>(unit.size());
    TColgp_Array1OfPnt points(1, n);
    TColStd_Array1OfReal parameters(1, n);
    double length = 0;
    for (int i = 0; i < n; ++i) {
        const geometry::Point2& p = unit[static_cast<std::size_t>(i)];
        if (i > 0) {
            const geometry::Point2& a = design[static_cast<std::size_t>(i)];
            const geometry::Point2& b = design[static_cast<std::size_t>(i - 1)];
            length += std::hypot(a.X - b.X, a.Y - b.Y);
        }
        points.SetValue(i + 1, gp_Pnt(0, stack - p.X, p.Y));
        parameters.SetValue(i + 1, length);
    }
    // Through every point, so each section passes exactly through the points of the STL's ring
    // and the DXF's outline; cubic and C2, as smooth as the outline's points allow.
    GeomAPI_Interpolate interpolate(new TColgp_HArray1OfPnt(points), new TColStd_HArray1OfReal(parameters),
                                    Standard_False, 1e-12);
    interpolate.Perform();
    if (!interpolate.IsDone())
        throw Standard_Failure("a section curve could not be interpolated");
    return interpolate.Curve();
}

/// Spans of the section curve in one edge, so one face of the loft: few enough that the fixed
/// Gauss rule CAD programs integrate a face's volume with (OpenCASCADE's, up to 61 points
/// across a face) resolves them. With all 200 spans in one face FreeCAD reads the volume
/// 0.6 % low.
constexpr int SpansPerEdge = 16;

/// Knot values at which the section curve is cut into edges, first and last included.
std::vector<double> EdgeBreaks(const Handle(Geom_BSplineCurve) & unit, int spansPerEdge)
{
    std::vector<double> breaks;
    const int knots = unit->NbKnots();
    for (int k = 1; k < knots; k += spansPerEdge)
        breaks.push_back(unit->Knot(k));
    breaks.push_back(unit->Knot(knots));
    return breaks;
}

/// One section as a closed wire: the unit section scaled to the chord, turned to the blade
/// angle and set at its radius as the STL's ring is, cut into edges of a few spans each, and
/// closed by the straight trailing edge.
TopoDS_Wire SectionWire(const geometry::BuildSheet& sheet, const Handle(Geom_BSplineCurve) & unit,
                        const std::vector<double>& breaks, double radiusInches)
{
    gp_Trsf scale, turn, place;
    scale.SetScale(gp_Pnt(0, 0, 0), sheet.Blade.ChordInches(radiusInches) * MillimetresPerInch);
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)),
                     sheet.Blade.BetaDegrees(radiusInches) * std::numbers::pi / 180);
    place.SetTranslation(gp_Vec(radiusInches * MillimetresPerInch, 0, 0));
    const Handle(Geom_BSplineCurve) curve =
        Handle(Geom_BSplineCurve)::DownCast(unit->Transformed(place * turn * scale));
    std::vector<TopoDS_Vertex> corners;
    for (const double u : breaks)
        corners.push_back(BRepBuilderAPI_MakeVertex(curve->Value(u)).Vertex());
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const Handle(Geom_BSplineCurve) piece = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        piece->Segment(breaks[k], breaks[k + 1]);
        wire.Add(BRepBuilderAPI_MakeEdge(piece, corners[k], corners[k + 1]).Edge());
    }
    wire.Add(BRepBuilderAPI_MakeEdge(corners.back(), corners.front()).Edge());
    return wire.Wire();
}

/// Most change of thickness over chord between two lofted sections: the surface between them is
/// smooth along the span but knows nothing of the thickness law, and a root that falls from
/// round to a fifth of its chord in a twentieth of the radius needs sections to follow it.
constexpr double MaxThicknessStep = 0.05;

/// Radii of the lofted sections, inches: as the STL's rings, crowded towards a pointed tip where
/// the chord changes fastest, and each interval split where the blade's thickness changes by
/// more than MaxThicknessStep across it.
std::vector<double> LoftRadii(const geometry::BuildSheet& sheet, double endInches, int intervals)
{
    const bool pointed = endInches < sheet.TipInches;
    std::vector<double> radii;
    for (int k = 0; k <= intervals; ++k) {
        const double s = static_cast<double>(k) / intervals;
        const double f = pointed ? std::sin(0.5 * std::numbers::pi * s) : s;
        const double r = k == intervals ? endInches : sheet.HubEndInches + (endInches - sheet.HubEndInches) * f;
        if (k > 0) {
            const double a = radii.back();
            // The thickness law is monotone between its points, so its change across the
            // interval is the difference at its ends, summed over the law's points inside it.
            double change = 0, from = a;
            for (const ThicknessPoint& p : sheet.Thickness.Points()) {
                const double at = p.RadiusFraction * sheet.TipInches;
                if (at > a && at < r) {
                    change += std::fabs(geometry::ThicknessRatioAt(sheet, at) - geometry::ThicknessRatioAt(sheet, from));
                    from = at;
                }
            }
            change += std::fabs(geometry::ThicknessRatioAt(sheet, r) - geometry::ThicknessRatioAt(sheet, from));
            const int parts = std::min(static_cast<int>(std::ceil(change / MaxThicknessStep)), 100);
            for (int j = 1; j < parts; ++j)
                radii.push_back(a + (r - a) * j / parts);
        }
        radii.push_back(r);
    }
    return radii;
}

int CountSolids(const TopoDS_Shape& shape)
{
    int solids = 0;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
        ++solids;
    return solids;
}

TopoDS_Shape FirstSolid(const TopoDS_Shape& shape)
{
    TopExp_Explorer e(shape, TopAbs_SOLID);
    return e.More() ? e.Current() : TopoDS_Shape();
}

double Volume(const TopoDS_Shape& shape)
{
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    return properties.Mass();
}

/// The one blade along +x, and the face at its root.
TopoDS_Shape LoftBlade(const geometry::BuildSheet& sheet, const geometry::BladeMeshOptions& options,
                       const LoftOptions& loft, TopoDS_Shape& rootFace)
{
    const std::vector<double> breaks = EdgeBreaks(UnitSectionCurve(sheet, sheet.TipInches), SpansPerEdge);
    BRepOffsetAPI_ThruSections sections(Standard_True, Standard_False, 1e-6);
    // Every section has as many points at the same parameters: they match as they are.
    sections.CheckCompatibility(Standard_False);
    for (const double r :
         LoftRadii(sheet, geometry::LoftEndInches(sheet, options), std::clamp(loft.SpanIntervals, 2, 400)))
        sections.AddWire(SectionWire(sheet, UnitSectionCurve(sheet, r), breaks, r));
    sections.Build();
    if (!sections.IsDone())
        throw Standard_Failure("the loft through the sections failed");
    rootFace = sections.FirstShape();
    return sections.Shape();
}

TopoDS_Shape TurnedAboutAxis(const TopoDS_Shape& shape, double angle)
{
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), angle);
    return BRepBuilderAPI_Transform(shape, turn, Standard_True).Shape();
}

/// Every blade, each carried into the hub by its root section as the STL carries it, fused
/// with the hub cylinder into one solid.
TopoDS_Shape FuseWithHub(const geometry::BuildSheet& sheet, const geometry::BladeMeshOptions& options,
                         const TopoDS_Shape& blade, const TopoDS_Shape& rootFace)
{
    const geometry::HubCylinderSize hub = geometry::HubCylinderMm(sheet, options);
    const double hubEndMm = sheet.HubEndInches * MillimetresPerInch;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -hub.HeightMm / 2), gp_Dir(0, 0, 1)), hub.RadiusMm, hub.HeightMm)
            .Shape());
    TopoDS_Shape carried = blade;
    if (hub.BladeRootMm < hubEndMm) {
        const TopoDS_Shape root = BRepPrimAPI_MakePrism(rootFace, gp_Vec(hub.BladeRootMm - hubEndMm, 0, 0)).Shape();
        // The prism and the blade meet on the root face, which they share.
        BRepAlgoAPI_Fuse joined;
        TopTools_ListOfShape a, t;
        a.Append(blade);
        t.Append(root);
        joined.SetArguments(a);
        joined.SetTools(t);
        joined.SetRunParallel(Standard_False);
        // The two touch only on the root face, which the prism was made from: told so, the fuse
        // does not look for intersections of the loft's surfaces, four fifths of the time before.
        joined.SetGlue(BOPAlgo_GlueFull);
        joined.Build();
        if (!joined.IsDone() || joined.HasErrors())
            throw Standard_Failure("the root could not be joined to the blade");
        carried = joined.Shape();
    }
    const int blades = std::max(sheet.NumberBlades, 1);
    for (int b = 0; b < blades; ++b)
        tools.Append(TurnedAboutAxis(carried, 2 * std::numbers::pi * b / blades));
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.SetRunParallel(Standard_False);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors())
        throw Standard_Failure("the blades and the hub could not be fused");
    // The faces that fusing has cut into pieces on one surface (the root section's prism on its
    // blade, the hub's cylinder between the blades) are joined again where they can be.
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
    unify.Build();
    return unify.Shape();
}

/// The date the file carries: SOURCE_DATE_EPOCH when it is set to a plain count of seconds (for
/// builds and archives that must give the same bytes from the same input), else none, and the
/// library writes the time of writing.
std::optional<std::string> ReproducibleTimeStamp()
{
    const std::optional<long long> epoch = SourceDateEpoch();
    if (!epoch)
        return std::nullopt;
    const std::time_t seconds = static_cast<std::time_t>(*epoch);
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc))
        return std::nullopt;
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc) == 0)
        return std::nullopt;
    return std::string(stamp);
}

/// OpenCASCADE makes its STEP controller and its default placement once in a process, on the
/// first writer and the first transfer, and keeps them to the end where the leak checker cannot
/// see them: what it allocates while this object lives is not reported as a leak of ours.
class LibraryStaticsPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    LibraryStaticsPause() { __lsan_disable(); }
    ~LibraryStaticsPause() { __lsan_enable(); }
#else
    LibraryStaticsPause() = default;
#endif
    LibraryStaticsPause(const LibraryStaticsPause&) = delete;
    LibraryStaticsPause& operator=(const LibraryStaticsPause&) = delete;
};

std::string StepBytes(const TopoDS_Shape& solid, const std::string& productName, const std::string& description,
                      std::string& bytes)
{
    auto pause = std::make_unique<LibraryStaticsPause>();
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", "MM");
    const bool transferred = writer.Transfer(solid, STEPControl_ManifoldSolidBrep) == IFSelect_RetDone;
    pause.reset();
    if (!transferred)
        return "the solid could not be put into STEP form";
    // The library numbers the products it has made in this process ("Tarvex blade 1", "... 2"):
    // the same solid must give the same file whichever export of the session it is.
    const Handle(Interface_InterfaceModel) model = writer.Model();
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        if (const Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(model->Value(i));
            !product.IsNull()) {
            product->SetId(new TCollection_HAsciiString(productName.c_str()));
            product->SetName(new TCollection_HAsciiString(productName.c_str()));
        }
    }
    // The header names the file's maker, not the library's; no person is named.
    APIHeaderSection_MakeHeader header(writer.Model());
    header.SetName(new TCollection_HAsciiString(description.c_str()));
    header.SetAuthorValue(1, new TCollection_HAsciiString(""));
    header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
    header.SetOriginatingSystem(new TCollection_HAsciiString("Tarvex"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    header.SetDescriptionValue(1, new TCollection_HAsciiString(description.c_str()));
    if (const std::optional<std::string> stamp = ReproducibleTimeStamp())
        header.SetTimeStamp(new TCollection_HAsciiString(stamp->c_str()));
    // Written to memory, so that the file itself is written whole or not at all.
    std::ostringstream text;
    StepData_StepWriter step(writer.Model());
    step.SendModel(Handle(StepData_Protocol)::DownCast(writer.Model()->Protocol()));
    if (!step.Print(text))
        return "the STEP text could not be written";
    bytes = text.str();
    return {};
}

}  // namespace

std::string BladeStep(const geometry::BuildSheet& sheet, const geometry::BladeMeshOptions& options, std::string& bytes,
                      const LoftOptions& loft)
{
    bytes.clear();
    if (sheet.UnitOutline.size() < 4 || !(sheet.TipInches > sheet.HubEndInches))
        return "the build sheet has no blade";
    QuietOpenCascade();
    try {
        TopoDS_Shape rootFace;
        TopoDS_Shape solid = LoftBlade(sheet, options, loft, rootFace);
        if (options.AllBlades)
            solid = FuseWithHub(sheet, options, solid, rootFace);
        if (CountSolids(solid) != 1)
            return "the blade did not come out as one solid";
        solid = FirstSolid(solid);
        if (sheet.Options.LeftHand) {
            // The left-hand propeller: the right-hand one mirrored in the plane y = 0, as the STL.
            gp_Trsf mirror;
            mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
            solid = BRepBuilderAPI_Transform(solid, mirror, Standard_True).Shape();
        }
        if (!BRepCheck_Analyzer(solid).IsValid())
            return "the solid is not sound (its faces do not close it)";
        // A loft may come out inside out: a CAD program would read a negative volume.
        if (Volume(solid) < 0)
            solid.Reverse();
        return StepBytes(solid, options.AllBlades ? "Tarvex propeller" : "Tarvex blade",
                         std::string(options.AllBlades ? "Tarvex propeller, " : "Tarvex blade, ") + sheet.AirfoilName +
                             ", millimetres",
                         bytes);
    } catch (const Standard_Failure& failure) {
        bytes.clear();
        return failure.GetMessageString() && *failure.GetMessageString() ? failure.GetMessageString()
                                                                         : "the geometry library gave up";
    }
}

}  // namespace tarvex::cad
