/*
 * Ends an apply or a read for the object kinds. Both report an unchanged value in the status word
 * and otherwise run the rules of a value whose info has m_bDrives set; an apply also hands on its
 * update flags and redraws.
 */
#include "NGPropertiesObject.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"

#include "XJOFrameSet.h"
#include "XJOViewManager.h"

void NGPropertiesObject::RedrawCase()
{
    XJViewManager* views = NGGetViewManager();
    XJFrameSet* frameSet = GetFrameSet();
    if (views && frameSet)
        views->RedrawViewsShowingFrameSet(frameSet->GetID(), false);
}

bool NGPropertiesObject::FinishApply(NGPropVal* value, bool changed, int flags, int* status,
                                     int* updateFlags)
{
    if (!changed)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    // Or-ed in, so one word can gather the flags of several applies.
    if (updateFlags)
        *updateFlags |= flags;
    if (value && value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    RedrawCase();
    return true;
}

bool NGPropertiesObject::FinishRead(NGPropVal* value, int setterStatus, int* status)
{
    // Tested as a bit: other bits of setterStatus do not reach status.
    if (setterStatus & NGPropVal::kUnchanged)
        SetStatusWord(status, NGPropVal::kUnchanged);
    else if (value && value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    return true;
}
