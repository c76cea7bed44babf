// What the drawings of beams share: the legend colours of a beam and the
// solid its cross-section sweeps between two ends.
#ifndef XJOPARTBEAMSECTION_H
#define XJOPARTBEAMSECTION_H

#include "XJOValueTypes.h"

#include <cstdint>

class XJBeamCrossSection;
class XJColorLegend;
class XJFrameSetPartAttributes;
class XJPart;
class XJVector;

namespace XJPartBeamsImpl
{

// Colours of a beam: a texture coordinate for a textured legend, else
// the legend colour with the part's alpha.
struct BeamColors
{
    XJColorLegend* legend = nullptr;
    bool textured = false;
    unsigned char alpha = 255;
    const uint16_t* indices = nullptr;
    int count = 0;
    int drawMapping = 0; // 1 per node, 2 per polygon, 3 per polygon node

    // Without a legend the beams keep the part's own colour.
    void Take(const XJPart& part, XJColorLegend* fringeLegend,
              const XJFrameSetPartAttributes& attributes);
    bool PerPolygon() const { return legend && drawMapping == 2; }
    bool PerEnd() const { return legend && (drawMapping == 1 || drawMapping == 3); }
    int IndexAt(int i) const { return indices && i >= 0 && i < count ? indices[i] : 0; }
    void Emit(int colorIndex) const;
};

// One segment of a section between its two ends p1, p2 with the offsets
// e1, e2; colours per end when the colours say so.
void DrawSection(const XJBeamCrossSection& section, const XJVector& orientation,
                 const XJVector& p1, const XJVector& p2, const XJVector& e1, const XJVector& e2,
                 float scale, bool smooth, const BeamColors& colors, int colorA, int colorB);

} // namespace XJPartBeamsImpl

#endif
