// The one place that knows every kind of object class: the base class and
// its manager only declare NGCreateObjectClass (NGObjectClass.h), so that
// neither is tied to the kinds that derive from it. It sits with the plots,
// the lowest module that holds every kind (the plots' and curves' own).
#include "NGObjectClass.h"

#include "NGOCAnnotation.h"
#include "NGOCCurve.h"
#include "NGOCCutplane.h"
#include "NGOCDisplacement.h"
#include "NGOCIsosurface.h"
#include "NGOCIsovolume.h"
#include "NGOCPart.h"
#include "NGOCParticleTrace.h"
#include "NGOCPlot.h"
#include "NGOCScalar.h"
#include "NGOCSet.h"
#include "NGOCVector.h"
#include "NGOCView.h"
#include "NGOCViewcase.h"
#include "NGObjectClassManager.h"

#include <new>

NGObjectClass* NGCreateObjectClass(int kind, NGObjectClassManager* manager,
                                   NGPropertiesObject* parent)
{
    NGObjectClass* made = nullptr;
    switch (kind)
    {
    case 1:
        made = new (std::nothrow) NGOCScalar;
        break;
    case 2:
        made = new (std::nothrow) NGOCVector;
        break;
    case 4:
        made = new (std::nothrow) NGOCDisplacement;
        break;
    case 8:
        made = new (std::nothrow) NGOCPart;
        break;
    case 16:
        made = new (std::nothrow) NGOCSet;
        break;
    case 32:
        made = new (std::nothrow) NGOCCutplane;
        break;
    case 64:
        made = new (std::nothrow) NGOCIsosurface;
        break;
    case 128:
        made = new (std::nothrow) NGOCAnnotation;
        break;
    case 4096:
        made = new (std::nothrow) NGOCParticleTrace;
        break;
    case 8192:
        made = new (std::nothrow) NGOCIsovolume;
        break;
    case 256:
        made = new (std::nothrow) NGOCView;
        break;
    case 512:
        made = new (std::nothrow) NGOCViewcase;
        break;
    case 1024:
        made = new (std::nothrow) NGOCPlot;
        break;
    case 2048:
        made = new (std::nothrow) NGOCCurve;
        break;
    default:
        break;
    }
    if (!made)
        return nullptr;
    made->SetParentObject(parent);
    if (made->Init(manager, manager ? manager->GetFrameSet() : nullptr) != 1)
    {
        delete made;
        return nullptr;
    }
    return made;
}
