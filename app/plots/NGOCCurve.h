// The object class of kind 2048: the curves of one plot. Every plot holds
// its own, with the plot's properties object as parent.
#ifndef NGOCCURVE_H
#define NGOCCURVE_H

#include "NGObjectClass.h"

class XJFloatRangeIds;

class NGOCCurve : public NGObjectClass
{
  public:
    NGOCCurve();
    ~NGOCCurve() override;
    int BuildPropInfoTable() override;
    // The item of the selected curves from the pick's first item.
    int OnPick(int propertyID, int itemType, const XJPickResult* pick,
               XJFrameSet* frameSet) override;

    int GetNumCurves() const { return GetNumPropertiesObjects(); }
    // Null outside the curves.
    NGPropertiesObject* GetCurve(int index) const { return GetPropertiesObject(index); }
    // The first curve the name matches (exact names preferred); null when none.
    NGPropertiesObject* FindCurveByName(const XJString& name) const;
    // The curve of the engine object id; null when none.
    NGPropertiesObject* FindCurve(int objectID) const { return FindPropertiesObject(objectID); }
    // The ranges of the curves' defined X and Y values, ids -1; either may
    // be null. Without such values a range stays undefined.
    void GetDataRange(XJFloatRangeIds* xRange, XJFloatRangeIds* yRange) const;

  protected:
    NGPropertiesObject* CreatePropertiesObject() override;
};

#endif
