#include "NGPropertiesView.h"

#include "XJOFrameSet.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "NGGlobals.h"

NGPropertiesView* NGPropertiesView::Of(XJView* view)
{
    return dynamic_cast<NGPropertiesView*>(view);
}

void NGPropertiesView::EndSweepsOfCase(const XJFrameSet* frameSet, int kind, const char* name)
{
    XJViewManager* views = NGGetViewManager();
    for (int i = 0; frameSet && views && i < views->GetNumViews(); ++i)
    {
        XJView* view = views->GetView(i);
        NGPropertiesView* shown = Of(view);
        if (shown && view->GetNumFrameSets() > 0 && view->GetFrameSet(0) == frameSet)
            shown->EndSweep(kind, name);
    }
}
