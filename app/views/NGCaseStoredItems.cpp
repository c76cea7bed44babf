#include "NGCaseStoredItems.h"

#include "NGGlobals.h"
#include "NGOCAnnotation.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "NGViewManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOIdArrays.h"
#include "XJOString.h"
#include "XJOViewManager.h"

#include <memory>
#include <new>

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

void NGShowNearestStates(const NGViewCase& viewCase, const XJDatabaseMetaData& known,
                         XJFrameGenerator& generator,
                         const std::function<void(const XJString&)>& warn)
{
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJIntArray saved = generator.GetStateIDs();
    bool missing = false;
    for (int i = 0; meta && i < saved.GetNumItems(); ++i)
        missing = missing || !meta->m_apStateInfo.FindByID(saved[i]);
    if (!missing)
        return;
    XJIntArray shown;
    for (int i = 0; i < saved.GetNumItems(); ++i)
    {
        int chosen = saved[i];
        if (!meta->m_apStateInfo.FindByID(chosen))
        {
            XJIntArray one;
            XJIntArray nearest;
            one.Add(chosen);
            const XJDataStateInfo* first = NGViewCase::FirstState(meta);
            if (NGViewManager::MapStates(&known, meta, one, nearest))
                chosen = nearest[0];
            else
                chosen = first ? first->m_iID : -1;
            const XJDataStateInfo* was = known.m_apStateInfo.FindByID(saved[i]);
            const XJDataStateInfo* now = meta->m_apStateInfo.FindByID(chosen);
            const XJString wasName = was && !was->m_sName.IsBlank()
                                         ? was->m_sName
                                         : XJString::Format("State %d", saved[i]);
            if (now)
                warn(XJString::Format("State \"%s\" of case \"%s\" is not in \"%s\"; the case "
                                      "shows \"%s\" instead",
                                      ~wasName, ~viewCase.GetName(), ~database->GetName(),
                                      ~now->m_sName));
            else
                warn(XJString::Format("State \"%s\" of case \"%s\" is not in \"%s\"", ~wasName,
                                      ~viewCase.GetName(), ~database->GetName()));
        }
        if (chosen >= 0 && shown.Find(chosen) < 0)
            shown.Add(chosen);
    }
    generator.SetStateIDs(shown);
}

bool NGCopyStates(const XJDatabaseMetaData& from, XJDatabaseMetaData& to)
{
    for (int i = 0; i < from.m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* state = from.m_apStateInfo[i];
        if (!state)
            continue;
        std::unique_ptr<XJDataStateInfo> info(new (std::nothrow) XJDataStateInfo);
        if (!info)
            return false;
        info->m_iID = state->m_iID;
        info->m_sName = state->m_sName;
        info->m_fReferenceValue = state->m_fReferenceValue;
        info->m_bGroup = state->m_bGroup;
        if (to.m_apStateInfo.Add(info.get()) < 0)
            return false;
        info.release();
    }
    return true;
}
