// The property group in which engine settings travel: typed values keyed by
// API property ids, a group type that names the property class, and the
// target ids that name the object the settings belong to (a view, a frame
// set, a result of a frame set, a part...). Groups nest, so all settings of
// a view and its frame sets go as one tree.
#ifndef XJOPROPERTYGROUPAPI_H
#define XJOPROPERTYGROUPAPI_H

#include "XJOArray.h"
#include "XJOProperties.h"

class XJPropertyGroupAPI : public XJPropertyGroup
{
  public:
    // A target id that has not been set.
    enum
    {
        kUnsetTargetID = 2147483646
    };

    XJPropertyGroupAPI();
    ~XJPropertyGroupAPI() override;

    int GetGroupType() const { return GetType(); }
    // Sets the type and makes its target ids, all unset; false when they
    // cannot be allocated (the type is set all the same).
    bool SetGroupType(int type);
    // The number of target ids of a group type; -1 for a type that has none.
    static int GetTypeTargetCount(int type);

    // Indices outside the target ids are ignored on writing and read as
    // unset.
    void SetTargetID(int index, int id);
    int GetTargetID(int index) const;
    int GetNumTargetIDs() const { return m_targetIDs.GetNumItems(); }
    XJIntArray& GetTargetIDs() { return m_targetIDs; }
    const XJIntArray& GetTargetIDs() const { return m_targetIDs; }
    // Resizes the target ids; new ones are unset. False (and no target ids)
    // for a count below 1 or a failed allocation.
    bool SetNumTargetIDs(int count);
    void CopyTargetIDs(const XJIntArray& ids);
    // CopyFrom leaves the target ids alone; this copies them too.
    virtual bool CopyWithTargetIDs(const XJPropertyGroupAPI& other);

    // True when the group has the target ids its type needs and all are set.
    bool IsComplete() const;

    // Gives a sub-group without an id the next free id of this group, then
    // appends it with a reference.
    bool AddGroup(XJPropertyGroup* subGroup);
    // A new sub-group of the id and type, without target ids; null when it
    // cannot be made or added.
    XJPropertyGroupAPI* AddCreateGroup(int id, int type);
    XJPropertyGroup* SubGroupAt(int index) const { return GetSubGroup(index); }

  private:
    XJIntArray m_targetIDs;
};

#endif
