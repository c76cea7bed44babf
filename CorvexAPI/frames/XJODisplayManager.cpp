/*
 * Swaps in an owned frame-set manager and gathers, over its frame sets, the scalar and vector
 * result IDs shown for one database.
 */
#include "XJODisplayManager.h"

#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOIdArrays.h"

void XJDisplayManager::SetFrameSetManager(XJFrameSetManager* manager)
{
    // Setting the manager already held must do nothing, or the delete below would leave a dangling
    // pointer.
    if (manager == m_pFrameSetManager)
        return;
    delete m_pFrameSetManager;
    m_pFrameSetManager = manager;
}

void XJDisplayManager::GetShownResults(int databaseID, XJResultIDArray& scalars,
                                       XJResultIDArray& vectors) const
{
    const XJFrameSetManager* frameSets = m_pFrameSetManager;
    for (int i = 0; frameSets && i < frameSets->m_apFrameSets.GetNumItems(); ++i)
    {
        const XJFrameSet* frameSet = frameSets->m_apFrameSets[i];
        if (!frameSet || frameSet->GetFrameGenerator()->GetDatabaseID() != databaseID)
            continue;
        XJResultIDArray ids;
        frameSet->GetAllScalarResultIDs(ids);
        // AddUnique lists a result once even when several frame sets show it.
        scalars.AddUnique(ids);
        frameSet->GetAllVectorResultIDs(ids);
        vectors.AddUnique(ids);
    }
}

