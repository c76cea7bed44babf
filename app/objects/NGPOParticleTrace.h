// The properties object of one particle trace of a view case. Unlike the
// other kinds it keeps its own copies of the trace settings and the draw
// attributes and owns the engine traces it stands for: one for a single
// seed point, one per seed point of a box. Edits change the copies, which
// are then pushed to the frame set's trace manager.
#ifndef NGPOPARTICLETRACE_H
#define NGPOPARTICLETRACE_H

#include "NGPropertiesObject.h"
#include "XJOArray.h"
#include "XJOVectorArrays.h"

#include <memory>

struct NGParticleTraceBoxParams;
class NGView;
class XJParticleTrace;
class XJParticleTraceAttributes;
class XJParticleTraceManager;

class NGPOParticleTrace : public NGPropertiesObject
{
  public:
    enum
    {
        kSinglePoint = 1,
        kRectangle = 2,
        kBox = 4
    };
    // The most engine traces one box may stand for, unless the setting
    // "Preferences/MaxParticleTraceBoxTraces" says otherwise.
    static const int kDefaultMaxBoxTraces = 100000;

    NGPOParticleTrace();
    ~NGPOParticleTrace() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    // Every value into the copies, then one push to the engine traces.
    void ApplyValues() override;
    void ApplyDependencies(NGPropVal* value) override;
    void ApplyName(int* updateFlags) override;

    // Prepares the copies from the manager's defaults, or from the engine
    // trace of the id (-1: none yet); a box also gets its box and its
    // traces. False without frame set or manager, and for a sub-type that
    // is no kind of trace.
    bool Init(int traceID);
    // Removes every engine trace of the object from the manager.
    void DeleteTraces();
    // Forgets the trace ids without touching the manager (whose traces
    // were removed by someone else).
    void ForgetTraces() { m_traceIDs.SetSize(0); }

    bool HasTraceID(int traceID) const { return m_traceIDs.Find(traceID) >= 0; }
    int GetNumTraces() const { return m_traceIDs.GetNumItems(); }
    const XJIntArray& GetTraceIDs() const { return m_traceIDs; }
    // The traces of a box, one per seed.
    void SetTraceIDs(const XJIntArray& ids) { m_traceIDs = ids; }
    const NGParticleTraceBoxParams* GetBoxParams() const { return m_pBox.get(); }
    const XJParticleTrace* GetSettings() const { return m_pSettings.get(); }
    const XJParticleTraceAttributes* GetDrawAttributes() const { return m_pDrawAttributes.get(); }

    // Push the copies to the engine traces, adding the traces still
    // missing; false without frame set, active view or manager, or when
    // a trace cannot be added.
    bool UpdateSingleTrace(bool settingsChanged, bool drawChanged);
    bool UpdateBoxTraces(bool seedsChanged, bool settingsChanged, bool drawChanged);

    // The setting's limit of engine traces per box.
    static int GetMaxBoxTraces();

  private:
    XJParticleTraceManager* GetManager() const;
    // The box cases; false (with the status) when the box is refused.
    bool ApplyBoxValue(NGPropVal* value, int* status, bool* seeds);
    // 1 applied, 0 refused (with the status), -1 no such setting.
    int ApplySettingsValue(NGPropVal* value, int* status, bool* settings, int* flags);
    bool ApplyDrawValue(NGPropVal* value);
    void ReadBoxValue(NGPropVal* value) const;
    void ReadSettingsValue(NGPropVal* value) const;
    void ReadDrawValue(NGPropVal* value) const;

    std::unique_ptr<NGParticleTraceBoxParams> m_pBox;
    XJIntArray m_traceIDs;
    // The seed points last taken from the view, copied: the view may go
    // before this object does.
    XJVectorArray m_seedPoints;
    bool m_bHaveSeedPoints;
    std::unique_ptr<XJParticleTrace> m_pSettings;
    std::unique_ptr<XJParticleTraceAttributes> m_pDrawAttributes;
};

#endif
