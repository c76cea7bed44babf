/*
 * Creates and deletes iso-volume objects in the active view case through the same shared helpers
 * that take a text table and callbacks. What is special to iso-volumes stays here: the id lookup
 * in the engine's manager and the calls that make or remove the volume behind a properties object.
 * Each command opens its scope first, then stops early if no project is available.
 */
#include "NGCMIsovolume.h"

#include "NGCommandIds.h"
#include "NGCMDerivedObjects.h"
#include "NGPOIsovolume.h"
#include "NGViewCase.h"

#include "XJODerivedObjects.h"
#include "XJOString.h"

namespace ng_cm_isovolume
{
// The outline setting is the iso-surfaces' one: there is no other.
const ng_cm_derived::Texts kTexts = {
    8192,
    "Iso-Volume",
    "Added new isovolume \"%s\"",
    "Error adding new isovolume, out of memory",
    "Couldn't find any isovolumes matching name \"%s\"",
    "Multiple (%d) isovolumes matching name, selecting first match",
    "Isovolume \"%s\" deleted",
    "Preferences/NewIsoSurfaceShowAsOutline"};
} // namespace ng_cm_isovolume

NGCMIsovolume::NGCMIsovolume()
{
    SetClassName("NGCMIsovolume");
    // Has to stay equal to the first entry of kTexts, which tells the helpers the same kind.
    m_iObjectClassType = 8192;
}

NGCMIsovolume::~NGCMIsovolume() = default;

unsigned int NGCMIsovolume::New(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdIsovolumeNew);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(false);
    // Null when there is no case; the callback tests it again, so an id then counts as not found.
    const XJIsoVolumeManager* manager = viewCase ? viewCase->GetIsoVolumeManager() : nullptr;
    return ng_cm_derived::NewObject(
        *this, ng_cm_isovolume::kTexts, name,
        [manager](int id) { return manager && manager->GetIsoVolumeIndex(id) >= 0; },
        [](NGPropertiesObject& object, NGViewCase& owner)
        {
            // The volume is made with the fringe result taken from the case that owns the object,
            // not from the case looked up above.
            if (auto* iso = dynamic_cast<NGPOIsovolume*>(&object))
                iso->CreateIsoVolume(ng_cm_derived::CaseFringeResult(owner));
        },
        nullptr);
}

unsigned int NGCMIsovolume::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdIsovolumeDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    return ng_cm_derived::DeleteObject(*this, ng_cm_isovolume::kTexts, name, partial,
                                       [](NGPropertiesObject& object)
                                       {
                                           // Only an object that really is an iso-volume has a
                                           // volume to remove; others pass through untouched.
                                           if (auto* iso = dynamic_cast<NGPOIsovolume*>(&object))
                                               iso->DeleteIsoVolume();
                                       });
}
