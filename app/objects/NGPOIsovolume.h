// The properties object of one iso-volume of a view case: the part of the
// model where a result lies between a minimum and a maximum, the results
// mapped on it and its appearance. It makes and removes the engine
// iso-volume of its id.
#ifndef NGPOISOVOLUME_H
#define NGPOISOVOLUME_H

#include "NGPOIsoObject.h"

#include "XJOValueTypes.h"

class XJFrameSetPartAttributes;
class XJIsoVolume;
class XJIsoVolumeManager;

class NGPOIsovolume : public NGPOIsoObject
{
  public:
    // The engine's mark of a bound not given yet.
    static constexpr float kUndefinedBound = 3.4028235e38f;

    NGPOIsovolume();
    ~NGPOIsovolume() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;

    // The engine iso-volume of this object's id, computed from the result
    // and showing it, with both bounds undefined.
    void CreateIsoVolume(const XJResultID& result);
    void DeleteIsoVolume();
    void RefreshDisplayModel();
    XJString GetInfoText() const;

  private:
    bool FindEngine(XJIsoVolumeManager** manager, int* index, XJIsoVolume** record,
                    XJFrameSetPartAttributes** attributes) const;
    void ReadBound(NGPropVal& value, XJIsoVolume& record, bool upper) const;
};

#endif
