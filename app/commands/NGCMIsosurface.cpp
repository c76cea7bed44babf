/*
 * Creates and deletes iso-surface objects in the active view case by giving shared helpers a text
 * table and small callbacks. The callbacks hold the work special to iso-surfaces: looking up an id
 * in the engine's manager, and building or removing the surface behind a properties object. Both
 * commands open a command scope first and go no further without a project.
 */
#include "NGCMIsosurface.h"

#include "NGCommandIds.h"
#include "NGCMDerivedObjects.h"
#include "NGPOIsosurface.h"
#include "NGViewCase.h"

#include "XJODerivedObjects.h"
#include "XJOString.h"

namespace ng_cm_isosurface
{
// The entries are matched by position, so their order has to follow the members of Texts. The 64
// is the object kind the constructor also stores, so the two change together.
const ng_cm_derived::Texts kTexts = {
    64,
    "Iso-Surface",
    "Added new isosurface \"%s\"",
    "Error adding new isosurface, out of memory",
    "Couldn't find any isosurfaces matching name \"%s\"",
    "Multiple (%d) isosurfaces matching name, selecting first match",
    "Isosurface \"%s\" deleted",
    "Preferences/NewIsoSurfaceShowAsOutline"};
} // namespace ng_cm_isosurface

NGCMIsosurface::NGCMIsosurface()
{
    SetClassName("NGCMIsosurface");
    m_iObjectClassType = 64;
}

NGCMIsosurface::~NGCMIsosurface() = default;

unsigned int NGCMIsosurface::New(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdIsosurfaceNew);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(false);
    // Without a case or a manager this stays null, and the id check below then answers false for
    // every id.
    const XJIsoSurfaceManager* manager = viewCase ? viewCase->GetIsoSurfaceManager() : nullptr;
    return ng_cm_derived::NewObject(
        *this, ng_cm_isosurface::kTexts, name,
        [manager](int id) { return manager && manager->GetIsoSurfaceIndex(id) >= 0; },
        [](NGPropertiesObject& object, NGViewCase& owner)
        {
            // An object of another class fails the cast and is left without a surface.
            if (auto* iso = dynamic_cast<NGPOIsosurface*>(&object))
                iso->CreateIsoSurface(ng_cm_derived::CaseFringeResult(owner));
        },
        nullptr);
}

unsigned int NGCMIsosurface::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdIsosurfaceDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    return ng_cm_derived::DeleteObject(*this, ng_cm_isosurface::kTexts, name, partial,
                                       [](NGPropertiesObject& object)
                                       {
                                           if (auto* iso = dynamic_cast<NGPOIsosurface*>(&object))
                                               iso->DeleteIsoSurface();
                                       });
}
