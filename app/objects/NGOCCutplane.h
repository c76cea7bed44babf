// The object class of kind 32: the cut planes of a view case, specified by
// a point and a normal or by an axis and an angle, with their results,
// clipping, regular grid and appearance.
#ifndef NGOCCUTPLANE_H
#define NGOCCUTPLANE_H

#include "NGObjectClass.h"

class NGOCCutplane : public NGObjectClass
{
  public:
    NGOCCutplane();
    ~NGOCCutplane() override;
    int BuildPropInfoTable() override;
    // Point, normal or axis of the selected cut planes from a pick: 1 when
    // applied; 0 leaves the pick pending (no hit, or a hit on no part of
    // the frame set).
    int OnPick(int propertyID, int itemType, const XJPickResult* pick,
               XJFrameSet* frameSet) override;
    // The curves of the project's plots read their lists of cut planes
    // again: they list the active case's planes, by name, and a curve
    // without a plane takes the first. Called whenever a plane is made,
    // deleted or renamed.
    static void RefreshCurveLists();
};

#endif
