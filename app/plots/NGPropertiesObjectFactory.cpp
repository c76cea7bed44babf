// The one place that knows every kind of properties object: the base class
// only declares CreateForClassType, so that it is not tied to the kinds
// that derive from it. It sits with the plots, the lowest module that holds
// every kind (the plots' and curves' own).
#include "NGPropertiesObject.h"

#include "NGPOAnnotation.h"
#include "NGPOCurve.h"
#include "NGPOCutplane.h"
#include "NGPODisplacement.h"
#include "NGPOIsosurface.h"
#include "NGPOIsovolume.h"
#include "NGPOParticleTrace.h"
#include "NGPOPart.h"
#include "NGPOPlot.h"
#include "NGPOScalar.h"
#include "NGPOSet.h"
#include "NGPOVector.h"
#include "NGPOView.h"
#include "NGPOViewcase.h"

#include <new>

NGPropertiesObject* NGPropertiesObject::CreateForClassType(int classType)
{
    // The kinds join here as they are built; until then a class type has
    // none.
    switch (classType)
    {
    case kScalar:
        return new (std::nothrow) NGPOScalar;
    case kVector:
        return new (std::nothrow) NGPOVector;
    case kDisplacement:
        return new (std::nothrow) NGPODisplacement;
    case kPart:
        return new (std::nothrow) NGPOPart;
    case kSet:
        return new (std::nothrow) NGPOSet;
    case kView:
        return new (std::nothrow) NGPOView;
    case kViewcase:
        return new (std::nothrow) NGPOViewcase;
    case kCutplane:
        return new (std::nothrow) NGPOCutplane;
    case kIsosurface:
        return new (std::nothrow) NGPOIsosurface;
    case kIsovolume:
        return new (std::nothrow) NGPOIsovolume;
    case kParticleTrace:
        return new (std::nothrow) NGPOParticleTrace;
    case kAnnotation:
        return new (std::nothrow) NGPOAnnotation;
    case kPlot:
        return new (std::nothrow) NGPOPlot;
    case kCurve:
        // Subtype 1 as every new object: the curve's kind is set when the
        // plot makes one, or by the project it is loaded from.
        return new (std::nothrow) NGPOCurve(1);
    default:
        return nullptr;
    }
}
