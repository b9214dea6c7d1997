# Run by FreeCAD's command-line interpreter (freecadcmd) for the STEP tests: reads each STEP file
# of the job named by TARVEX_STEP_JOB as FreeCAD imports it and writes what FreeCAD makes of it
# (soundness, solids, volume, bounding box, and sections cut square to the blade) as JSON.
import json
import os

import FreeCAD
import Part

job = json.load(open(os.environ["TARVEX_STEP_JOB"]))
report = []
for item in job["files"]:
    shape = Part.Shape()
    shape.read(item["path"])
    # The tight box of the geometry, not the box of the B-splines' control points.
    box = shape.optimalBoundingBox()
    entry = {
        "valid": shape.isValid(),
        "closed": shape.isClosed(),
        "solids": len(shape.Solids),
        "shells": len(shape.Shells),
        "faces": len(shape.Faces),
        "volume": shape.Volume,
        "box": [box.XMin, box.YMin, box.ZMin, box.XMax, box.YMax, box.ZMax],
        "slices": [],
    }
    for radius in item.get("slices", []):
        wires = shape.slice(FreeCAD.Vector(1, 0, 0), radius)
        points = []
        for wire in wires:
            points += [[p.x, p.y, p.z] for p in wire.discretize(Number=3000)]
        entry["slices"].append({"radius": radius, "wires": len(wires), "points": points})
    report.append(entry)
with open(job["out"], "w") as out:
    json.dump(report, out)
