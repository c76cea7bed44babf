// The object classes of one view case: its scalars, vectors, displacement,
// parts, sets, cut planes, iso-surfaces, iso-volumes, particle traces and
// annotations, kept in step with the case's engine objects in either
// direction, and the selection of cut planes and iso objects pushed to the
// engine as outline meshes.
#ifndef NGVIEWCASEOCMANAGER_H
#define NGVIEWCASEOCMANAGER_H

#include "NGObjectClassManager.h"

class NGViewCase;
class XJIntArray;
class XJString;

class NGViewCaseOCManager : public NGObjectClassManager
{
  public:
    NGViewCaseOCManager();
    ~NGViewCaseOCManager() override;

    void SetViewCase(NGViewCase* viewCase) { m_pViewCase = viewCase; }
    NGViewCase* GetViewCase() const { return m_pViewCase; }
    XJFrameSet* GetFrameSet() const override;
    // The case's pages: 1 scalar, 2 vector (the result id), 16 set (its id).
    XJString GetInfoPage(int kind, const XJResultID& id) const override;

    // The ten kinds in their order; true only when every one was added
    // (each is tried).
    bool CreateObjectClasses();

    // rebuild: the engine is the source; else the objects are.
    bool SyncScalars(bool rebuild);
    bool SyncVectors(bool rebuild);
    bool SyncDisplacement(bool rebuild);
    bool SyncParts(bool rebuild);
    bool SyncSets(bool rebuild);
    bool SyncIsoSurfaces(bool rebuild);
    bool SyncIsoVolumes(bool rebuild);
    bool SyncCutPlanes(bool rebuild);
    bool SyncParticleTraces(bool rebuild);
    bool SyncAnnotations(bool rebuild);
    bool SyncObjectClasses(bool rebuild, bool results, bool objects);

    void SyncSelectionToEngine(int mask) override;

    // The parts and sets are the database's, whichever case names them:
    // what one case makes, deletes, renames or changes of them, every
    // other case of its database shows at once.
    // A set made, deleted, emptied or given items other than before: the
    // other cases' set objects follow the database's list, and a case that
    // draws the set draws it anew.
    static void ShareSetChange(const XJFrameSet* from, int setID);
    // A part or set renamed in one case has the name in the others too.
    static void ShareObjectName(const XJFrameSet* from, int kind, int id, const XJString& name);

  private:
    // A kind whose class does not exist has nothing to keep in step.
    bool SyncResultClass(int kind, const XJIntArray& ids, int resultKind, bool rebuild);
    bool SyncByIDs(int kind, const XJIntArray& ids);
    bool ApplyAll(int kind, int expectedCount);

    NGViewCase* m_pViewCase; // not owned
};

#endif
