// The properties object of one iso-surface of a view case: the iso value
// and the result it is computed from, the results mapped on it and its
// appearance. It makes and removes the engine iso-surface of its id.
#ifndef NGPOISOSURFACE_H
#define NGPOISOSURFACE_H

#include "NGPOIsoObject.h"

#include "XJOValueTypes.h"

class XJFrameSetPartAttributes;
class XJIsoSurface;
class XJIsoSurfaceManager;

class NGPOIsosurface : public NGPOIsoObject
{
  public:
    NGPOIsosurface();
    ~NGPOIsosurface() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;

    // The engine iso-surface of this object's id, computed from the result
    // and showing it.
    void CreateIsoSurface(const XJResultID& result);
    void DeleteIsoSurface();
    // After every change that recomputes the surface.
    void RefreshDisplayModel();
    XJString GetInfoText() const;

  private:
    bool FindEngine(XJIsoSurfaceManager** manager, int* index, XJIsoSurface** record,
                    XJFrameSetPartAttributes** attributes) const;
    void ReadIsoValue(NGPropVal& value, XJIsoSurfaceManager& manager, int index) const;
};

#endif
