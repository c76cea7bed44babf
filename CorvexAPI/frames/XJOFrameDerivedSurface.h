// Derived objects a frame shows as surfaces, by kind. The exporters walk
// cut planes, cut surfaces, iso-surfaces and iso-volumes alike.
#pragma once

#include <memory>

class XJCutSurface;
class XJDisplayDerivedObject;
class XJFrame;
class XJFrameSet;
class XJPart;
class XJProgress;

enum class XJDerivedSurfaceKind
{
    CutPlane,
    CutSurface,
    IsoSurface,
    IsoVolume
};

// The frame's object i of the kind, first brought up to date with the
// records of the frame set when one is given; null when the frame has none.
XJDisplayDerivedObject* XJUpdatedDerivedSurface(XJFrame& frame, XJFrameSet* records,
                                                XJDerivedSurfaceKind kind, int i,
                                                XJProgress* progress);

// The part a frame shows for a cut surface: the record's face set over its
// own nodes, with the results the record maps resampled from the frame's
// element parts, carrying the part ID index. made stays null when the
// record has no surface; false only when the part could not be made.
bool XJMakeCutSurfacePart(XJFrame& frame, const XJCutSurface& record, int index,
                          std::unique_ptr<XJPart>& made);
