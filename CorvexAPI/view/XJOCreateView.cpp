/*
 * Makes the render context first, then the view, and registers the view last, so that each failing
 * step returns null after freeing what was built before it.
 */
#include "XJOCreateView.h"

#include "XJOGlobals.h"
#include "XJORenderContextUnix.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <memory>
#include <new>

XJView* XJAPICreateView(Window window, XVisualInfo* visual, int viewID, bool doubleBuffered)
{
    std::unique_ptr<XJRenderContextUnix> context(new (std::nothrow) XJRenderContextUnix);
    if (!context || !context->Create(window, visual, doubleBuffered, false))
    {
        XJDebugError("XJAPICreateView()", "XJOGlobals", 278, "%s", "Error creating render context");
        return nullptr;
    }
    XJViewManager* views = XJAPIGetViewManager();
    XJView* view = new (std::nothrow) XJView(viewID);
    if (!view)
    {
        XJAllocationError("XJAPICreateView()", "XJOGlobals", __LINE__);
        return nullptr;
    }
    // The view's draw context deletes the render context with it.
    context->SetFlag(true);
    // From here the view holds the render context, so deleting a view that the manager refuses
    // takes both away.
    view->SetRenderContext(context.release());
    if (!views || views->AddView(view) < 0)
    {
        delete view;
        return nullptr;
    }
    return view;
}
