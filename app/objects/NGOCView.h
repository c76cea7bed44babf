// The object class of kind 256: the 3D views of the project.
#ifndef NGOCVIEW_H
#define NGOCVIEW_H

#include "NGObjectClass.h"

class NGOCView : public NGObjectClass
{
  public:
    NGOCView();
    ~NGOCView() override;
    int BuildPropInfoTable() override;
    // A pick for the sun light direction points the sun onto the picked
    // face; 0 when the pick hits nothing usable.
    int OnPick(int propertyID, int itemType, const XJPickResult* pick,
               XJFrameSet* frameSet) override;
};

#endif
