#include "NGCaseStoredItems.h"

#include "NGGlobals.h"
#include "NGOCAnnotation.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOViewManager.h"

int NGFindAnnotationsAgain(NGViewCase& viewCase)
{
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    auto* annotations = dynamic_cast<NGOCAnnotation*>(
        classes ? classes->FindByType(NGPropertiesObject::kAnnotation) : nullptr);
    if (!annotations)
        return 0;
    const int gone = annotations->FindAnchorsAgain();
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawViewsShowingFrameSet(viewCase.GetID(), false);
    return gone;
}
