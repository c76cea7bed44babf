// The properties object of one 3D view: background and mesh colours, the
// overlays, model scale, camera, clipping, navigation locks, lights and
// animation speed, stereo. The overlay switches (info box, axis crosses,
// logo, navigation cube, drop shadow) and the stereo settings go straight
// to the view's own objects.
#ifndef NGPOVIEW_H
#define NGPOVIEW_H

#include "NGPropertiesObject.h"
#include "NGView.h"

#include "XJOValueTypes.h"

class NGPOView : public NGPropertiesObject
{
  public:
    NGPOView();
    ~NGPOView() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;
    // Projection and stereo decide which camera values are editable.
    void UpdateEnabledStates() override;

    // The view of the object's id; null when there is none.
    NGView* GetView() const;

    // An iso-surface sweep is kept beside the values: its frames are not
    // stored, and the view makes them again from these.
    bool SaveExtra(TiXmlElement* element) const override;
    void LoadExtra(const TiXmlElement* element) override;
    // Hands a loaded sweep to the view, which exists only once its values
    // are applied after a workspace was read.
    void ApplyValues() override;

  private:
    bool ApplyClip(NGView* view, int id, float value);
    bool ApplyLightConfig(NGView* view, int type);
    void ApplyHeadIntensity(NGView* view, bool diffuse, float value);
    void ApplySunIntensity(NGView* view, bool diffuse, float value);
    bool ApplyFrameRate(NGView* view, float fps);
    bool ApplyEndDelay(NGView* view, bool first, float seconds);
    void ApplyScaledRealTime(NGView* view, bool on);
    bool ReadOne(NGView* view, NGPropVal* value, int* set);

    bool m_bHeadlightSync;
    bool m_bSunSync;
    NGIsoSurfaceSweep m_loadedIsoSweep;
};

#endif
