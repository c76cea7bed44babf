/*
 * Switches view options on and off and passes on the choice of a viewport layout. The four
 * switches work alike: they fetch the view manager or the active view, work out the new state with
 * Toggled, set it, and log the result. The layout work itself is done by a function that another
 * part registers, held in one static pointer for all modules.
 */
#include "NGCMView.h"

#include "NGCommandHandler.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOCommandHandlerBase.h"
#include "XJOViewManager.h"

namespace ng_cm_view
{
enum
{
    kSyncnav = 100035,
    kSpin = 100041,
    kViewportcfg = 100049,
    kObjsel = 100050,
    kContinouspicking = 100051
};

void (*s_layoutHandler)(int) = nullptr;

// 255 means no value was given and flips the present state: 255 with current true gives false. Any
// other value is taken as it is, nonzero for on.
bool Toggled(XJTristate value, bool current)
{
    return value == 255 ? !current : value != 0;
}
} // namespace ng_cm_view

NGCMView::NGCMView()
{
    SetClassName("NGCMView");
    m_iObjectClassType = 256;
}

NGCMView::~NGCMView() = default;

void NGCMView::SetViewportLayoutHandler(void (*handler)(int))
{
    ng_cm_view::s_layoutHandler = handler;
}

unsigned int NGCMView::Syncnav(XJTristate on)
{
    NGCommandScope scope(this, ng_cm_view::kSyncnav);
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!views)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, views->IsViewLinkingOn());
    views->SetViewLinking(value);
    // Brings the linked views into line with the active one at once; without an active view only
    // the option is set.
    if (value)
        if (NGView* active = dynamic_cast<NGView*>(GetActiveView(true)))
            views->SyncLinkedViews(active);
    // The state reached is logged, not the request, so a replayed bare toggle ends in the same
    // state wherever it starts.
    LogCommandOnOff(value);
    PrintInfo("Synchronous Navigation %s", value ? "enabled." : "disabled");
    return XJCommandHandlerBase::kStatusSuccess;
}

unsigned int NGCMView::Objsel(XJTristate on)
{
    NGCommandScope scope(this, ng_cm_view::kObjsel);
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!views)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, views->IsObjectSelection());
    views->SetObjectSelection(value);
    LogCommandOnOff(value);
    return PrintInfo("Object selection %s", value ? "enabled" : "disabled");
}

unsigned int NGCMView::Continouspicking(XJTristate on)
{
    NGCommandScope scope(this, ng_cm_view::kContinouspicking);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, view->IsContinousPicking());
    view->SetContinousPicking(value);
    LogCommandOnOff(value);
    return PrintInfo("Continuous picking is %s", value ? "enabled" : "disabled");
}

unsigned int NGCMView::Spin(XJTristate on)
{
    NGCommandScope scope(this, ng_cm_view::kSpin);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, view->IsSpinning());
    view->SetSpin(value);
    LogCommandOnOff(value);
    return PrintInfo("Spin %s", value ? "enabled." : "disabled");
}

// Blanks around the text and its case do not matter: " 3H " becomes "3h" and gives 6. The codes
// have gaps, 5 and 7 being used by no text here.
int NGCMView::ViewportLayoutCode(const XJString& text)
{
    XJString key(text);
    key.Trim();
    key.MakeLower();
    const struct
    {
        const char* text;
        int code;
    } codes[] = {{"1", 1}, {"2v", 2}, {"2h", 3}, {"3v", 4}, {"3h", 6}, {"4", 8}};
    for (const auto& c : codes)
        if (key == XJString(c.text))
            return c.code;
    return 0;
}

unsigned int NGCMView::Viewportcfg(const XJString& text)
{
    NGCommandScope scope(this, ng_cm_view::kViewportcfg);
    const int code = ViewportLayoutCode(text);
    // With no handler registered the layout step is passed over, and the redraw below still runs.
    if (code > 0 && ng_cm_view::s_layoutHandler)
        ng_cm_view::s_layoutHandler(code);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    LogCommandFormatted("%s", ~text);
    return PrintInfo("Setting viewport configuration to %s", ~text);
}
