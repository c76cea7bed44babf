// Derived objects a frame shows as surfaces, by kind. The exporters walk
// cut planes, cut surfaces, iso-surfaces and iso-volumes alike.
#pragma once

class XJDisplayDerivedObject;
class XJFrame;
class XJFrameSet;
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
