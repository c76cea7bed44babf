// One part of a view, as drawn, appended to a POV-Ray scene file: its
// texture, a mesh2 of its visible polygons, the light group holding the
// mesh object and a blob of cylinders for its drawn edges. The scene
// around the parts (camera, lights, the loop over views and steps) is the
// caller's. NGCMInternal::WritePovRayPart is this writer.
#ifndef NGPOVRAYWRITER_H
#define NGPOVRAYWRITER_H

#include <cstdio>

class XJPart;
class XJString;
class XJView;

// False, with the reason in errorText (emptied for an invisible part), when
// the part was skipped. errorText may be null.
bool NGWritePovRayPart(FILE* file, XJView* view, XJPart* part, int partIndex, int secondIndex,
                       int step, const XJString& outputDirectory, XJString* errorText);

// A signed normal byte as a float component: -128 gives -1, 127 gives 1.
float NGPovRayNormalComponent(signed char b);

#endif
