/*
 * Passes the deletion or change of an object on to the views whose case is the given frame set.
 * Both static entry points give a lambda to one shared loop over the view manager's views.
 */
#include "NGPropertiesView.h"

#include "XJOFrameSet.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "NGGlobals.h"

NGPropertiesView* NGPropertiesView::Of(XJView* view)
{
    // Null as well for a null view, since dynamic_cast of a null pointer gives null.
    return dynamic_cast<NGPropertiesView*>(view);
}

namespace ng_properties_view
{
// Each view's side that shows the frame set as its case.
template <class Visit> void ForViewsOfCase(const XJFrameSet* frameSet, Visit visit)
{
    XJViewManager* views = NGGetViewManager();
    for (int i = 0; frameSet && views && i < views->GetNumViews(); ++i)
    {
        XJView* view = views->GetView(i);
        NGPropertiesView* shown = NGPropertiesView::Of(view);
        // Only frame set 0 counts as the case: a view holding this one at index 1 is passed over.
        if (shown && view->GetNumFrameSets() > 0 && view->GetFrameSet(0) == frameSet)
            visit(*shown);
    }
}
} // namespace ng_properties_view

void NGPropertiesView::ObjectDeletedInSweeps(const XJFrameSet* frameSet, int kind, int id,
                                             const char* name)
{
    ng_properties_view::ForViewsOfCase(frameSet, [&](NGPropertiesView& view)
                                       { view.SweepObjectDeleted(kind, id, name); });
}

void NGPropertiesView::ObjectChangedInSweeps(const XJFrameSet* frameSet, int kind, int id)
{
    ng_properties_view::ForViewsOfCase(frameSet, [&](NGPropertiesView& view)
                                       { view.SweepObjectChanged(kind, id); });
}
