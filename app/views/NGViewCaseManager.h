// The application's frame-set manager: the one container of the project's
// view cases, attached to the engine's display manager in place of the
// engine's own, so the engine reaches every case through it.
#ifndef NGVIEWCASEMANAGER_H
#define NGVIEWCASEMANAGER_H

#include "XJOFrameSetManager.h"

class NGViewCase;
class XJIntArray;

class NGViewCaseManager : public XJFrameSetManager
{
  public:
    explicit NGViewCaseManager(XJDisplayManager* displayManager);
    ~NGViewCaseManager() override;

    // The case's index; -1 when the list cannot grow, and then the case is
    // neither retained nor owned by this manager.
    int AddViewCase(NGViewCase* viewCase);
    // Drops the first case with the id and releases this manager's
    // reference; false when no case has it.
    bool RemoveViewCase(int id);
    // Without ids: whether some case shows the database. With ids: they are
    // emptied, then get the ids of every such case in manager order.
    bool FindViewCasesOfDatabase(int databaseID, XJIntArray* ids) const;
    // The ids of all cases in manager order; false when the array cannot
    // be sized.
    bool GetViewCaseIDs(XJIntArray& ids) const;
    int GetNumViewCases() const { return m_apFrameSets.GetNumItems(); }
    // Null for an index outside the list or a frame set that is no case.
    NGViewCase* GetViewCase(int index) const;
};

#endif
