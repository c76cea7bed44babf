/*
 * Keeps one process-wide set of callbacks that pass on set changes and object names; a call whose
 * callback is empty does nothing.
 */
#include "NGCaseObjectSharing.h"

namespace ng_case_object_sharing
{
NGCaseObjectSharing g_sharing;
} // namespace ng_case_object_sharing

void NGInstallCaseObjectSharing(const NGCaseObjectSharing& sharing)
{
    // Replaces the whole set, so a callback left empty in the new one is switched off.
    ng_case_object_sharing::g_sharing = sharing;
}

void NGShareSetChange(const XJFrameSet* from, int setID)
{
    if (ng_case_object_sharing::g_sharing.setChanged)
        ng_case_object_sharing::g_sharing.setChanged(from, setID);
}

void NGShareObjectName(const XJFrameSet* from, int kind, int id, const XJString& name)
{
    if (ng_case_object_sharing::g_sharing.named)
        ng_case_object_sharing::g_sharing.named(from, kind, id, name);
}
