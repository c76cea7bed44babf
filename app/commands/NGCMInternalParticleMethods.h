// Test variants of the engine's particle tracing that the internal commands
// keep for developers: two managers whose method factory hands out test
// methods, a basic particle that carries two extra parameters through
// copies and property groups, and one that measures the path it traces.
// No command makes the managers; a frame set gets one only when code
// installs it.
#ifndef NGCMINTERNALPARTICLEMETHODS_H
#define NGCMINTERNALPARTICLEMETHODS_H

#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"

// Hands out an XJBasicParticleEx for the basic (massless) type 0, nothing
// for any other type.
class XJParticleTraceManagerEx : public XJParticleTraceManager
{
  public:
    ~XJParticleTraceManagerEx() override = default;
    XJParticleTraceMethod* CreateMethod(int type) override;
};

// Hands out a MyPTMethod for every type, the mass particle's included.
class MyPTManager : public XJParticleTraceManager
{
  public:
    ~MyPTManager() override = default;
    XJParticleTraceMethod* CreateMethod(int type) override;
};

// A basic particle with an extra int (property 15901) and an extra float
// (15902). Equality stays the base's: the extras do not count.
class XJBasicParticleEx : public XJBasicParticle
{
  public:
    enum
    {
        kExtraIntProperty = 15901,
        kExtraFloatProperty = 15902
    };

    XJBasicParticleEx() = default;
    ~XJBasicParticleEx() override = default;

    XJParticleTraceMethod* Clone() const override;
    // The base parameters, and the extras when the other is one of these.
    void Copy(const XJParticleTraceMethod& other) override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const override;

    int GetExtraInt() const { return m_iExtra; }
    void SetExtraInt(int value) { m_iExtra = value; }
    float GetExtraFloat() const { return m_fExtra; }
    void SetExtraFloat(float value) { m_fExtra = value; }

  private:
    int m_iExtra = 0;
    float m_fExtra = 0.0f;
};

// A basic particle that counts its steps and sums the length of its path
// and the values of the points it reached since the trace began.
class MyPTMethod : public XJBasicParticle
{
  public:
    MyPTMethod() = default;
    ~MyPTMethod() override = default;

    // Every step counts; an accepted one adds its length and, unless it is
    // undefined, the new point's value.
    bool Step(const XJParticlePartData& data, bool backward, const XJParticleState& current,
              XJParticleState& next) const override;
    // Keeps the count and the length, not the sum of values.
    XJParticleTraceMethod* Clone() const override;
    void Copy(const XJParticleTraceMethod& other) override;
    // The start of a trace: everything back to 0.
    void Reset(int) override;

    int GetNumSteps() const { return m_iSteps; }
    float GetPathLength() const { return m_fPathLength; }
    float GetAccumulatedValue() const { return m_fAccumulated; }

  private:
    // A method serves its trace's steps, which count into it.
    mutable int m_iSteps = 0;
    mutable float m_fPathLength = 0.0f;
    mutable float m_fAccumulated = 0.0f;
};

#endif
