// The object class of kind 4096: the particle traces of a view case, from
// a single seed point or a box of seeds. One object may stand for several
// engine traces, so its sync only adds.
#ifndef NGOCPARTICLETRACE_H
#define NGOCPARTICLETRACE_H

#include "NGObjectClass.h"

class NGOCParticleTrace : public NGObjectClass
{
  public:
    NGOCParticleTrace();
    ~NGOCParticleTrace() override;
    int BuildPropInfoTable() override;
    // The seed point or the box centre from the point the pick hit: 1 when
    // applied, 0 (pick still pending) when the pick hit nothing.
    int OnPick(int propertyID, int itemType, const XJPickResult* pick,
               XJFrameSet* frameSet) override;
    // Appends one object of a single seed point for every id no object
    // holds yet; never removes one. False when an object could not be
    // made (those made before stay).
    bool SyncWithObjectIDArray(const XJIntArray& ids) override;

  protected:
    NGPropertiesObject* CreatePropertiesObject() override;
};

#endif
