// The properties object of one particle trace of a view case: the ids of
// the engine traces it stands for (one for a single seed point, one per
// seed of a box). Its values stay in the object; pushing them to the
// frame set's trace manager comes with the trace settings it will copy.
#ifndef NGPOPARTICLETRACE_H
#define NGPOPARTICLETRACE_H

#include "NGPropertiesObject.h"
#include "XJOArray.h"

class NGPOParticleTrace : public NGPropertiesObject
{
  public:
    enum
    {
        kSinglePoint = 1,
        kRectangle = 2,
        kBox = 4
    };

    NGPOParticleTrace() : NGPropertiesObject(4096) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }

    // Takes over the engine trace of the id (-1: none yet); false for a
    // sub-type that is no kind of trace.
    bool Init(int traceID)
    {
        const int subType = GetClassSubType();
        if (subType != kSinglePoint && subType != kRectangle && subType != kBox)
            return false;
        if (traceID >= 0)
        {
            m_traceIDs.Remove(0, m_traceIDs.GetNumItems());
            m_traceIDs.Add(traceID);
        }
        return true;
    }
    bool HasTraceID(int traceID) const { return m_traceIDs.Find(traceID) >= 0; }
    int GetNumTraces() const { return m_traceIDs.GetNumItems(); }
    const XJIntArray& GetTraceIDs() const { return m_traceIDs; }
    // The traces of a box, one per seed.
    void SetTraceIDs(const XJIntArray& ids) { m_traceIDs = ids; }

  private:
    XJIntArray m_traceIDs;
};

#endif
