/*
 * Turns five display options of the active view case on or off. Each public method passes a fixed
 * index to Switch, which picks the command id, the case's setter and the message by it, so the two
 * tables and the switch statement must keep the same order. The setter runs before the redraw and
 * the log, and a missing project or case ends the command before anything is set.
 */
#include "NGCMScalar.h"

#include "NGCommandIds.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOCommandHandlerBase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"

NGCMScalar::NGCMScalar()
{
    SetClassName("NGCMScalar");
    // Its commands act on the objects of kind 1 (scalars).
    m_iObjectClassType = 1;
}

NGCMScalar::~NGCMScalar() = default;

// The index goes straight into both tables and must be 0 to 4.
unsigned int NGCMScalar::Switch(int which, XJTristate on)
{
    static const int ids[] = {kNGCmdScalarNodeaverage, kNGCmdScalarShowminmax,
                              kNGCmdScalarShowminmaxfromvisitems, kNGCmdScalarColorcontoursbyscalar,
                              kNGCmdScalarAnnotatecontourlines};
    static const char* const messages[] = {
        "Node average %s  for scalar results", "Show min/max %s for scalar results",
        "Show min/max on visible items %s for scalar results",
        "Color Contours by Scalar %s for scalar results", "Annotate contour lines %s"};
    NGCommandScope scope(this, ids[which]);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusNotStarted;
    // Nothing is toggled here: 0 is off and any other value on, whatever the case held before.
    const bool value = on != 0;
    switch (which)
    {
    case 0:
        viewCase->SetShowNodeAvgResults(value);
        // Averaged values come from the generator; whether it succeeds
        // shows in the views, not here.
        if (XJFrameGenerator* generator = viewCase->GetFrameGenerator())
            generator->GenerateDisplayModel(nullptr, -1, true, false);
        if (NGUILink* link = GetUILink())
            link->ObjectPropertyChanged(1, 451);
        break;
    case 1:
        viewCase->SetShowScalarMinMax(value);
        break;
    case 2:
        viewCase->SetShowScalarMinMaxFromVisibleItems(value);
        break;
    case 3:
        viewCase->SetColorContoursByScalar(value);
        break;
    // Index 4 lands here, and it alone updates the colour legends.
    default:
        viewCase->SetAnnotateContourLines(value);
        viewCase->UpdateColorLegends();
        break;
    }
    RedrawViewsOfActiveCase(false);
    LogCommandOnOff(value);
    // Index 1 with off prints "Show min/max disabled for scalar results".
    return PrintInfo(messages[which], value ? "enabled" : "disabled");
}

unsigned int NGCMScalar::Nodeaverage(XJTristate on)
{
    return Switch(0, on);
}

unsigned int NGCMScalar::Showminmax(XJTristate on)
{
    return Switch(1, on);
}

unsigned int NGCMScalar::Showminmaxfromvisitems(XJTristate on)
{
    return Switch(2, on);
}

unsigned int NGCMScalar::Colorcontoursbyscalar(XJTristate on)
{
    return Switch(3, on);
}

unsigned int NGCMScalar::Annotatecontourlines(XJTristate on)
{
    return Switch(4, on);
}
