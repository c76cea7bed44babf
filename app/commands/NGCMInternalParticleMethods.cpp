/*
 * Creates the test tracing methods and carries their added fields through copies, property groups
 * and steps. The factories and Clone allocate without throwing, so a null result can also mean
 * that memory ran out. Clone fills its new object through Copy, which, like the property group
 * overrides, lets the basic particle do its part before handling the added fields. Step gathers
 * running totals in the method object until Reset clears them.
 */
#include "NGCMInternalParticleMethods.h"

#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"

#include <cmath>
#include <new>

XJParticleTraceMethod* XJParticleTraceManagerEx::CreateMethod(int type)
{
    return type == 0 ? new (std::nothrow) XJBasicParticleEx : nullptr;
}

XJParticleTraceMethod* MyPTManager::CreateMethod(int)
{
    return new (std::nothrow) MyPTMethod;
}

XJParticleTraceMethod* XJBasicParticleEx::Clone() const
{
    XJBasicParticleEx* copy = new (std::nothrow) XJBasicParticleEx;
    if (copy)
        copy->Copy(*this);
    return copy;
}

void XJBasicParticleEx::Copy(const XJParticleTraceMethod& other)
{
    XJBasicParticle::Copy(other);
    // The cast gives null for any other kind of method, and the extras here then keep their
    // values.
    if (const auto* ex = dynamic_cast<const XJBasicParticleEx*>(&other))
    {
        m_iExtra = ex->m_iExtra;
        m_fExtra = ex->m_fExtra;
    }
}

bool XJBasicParticleEx::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    XJBasicParticle::ApplyPropertyGroup(group);
    // An extra whose id is absent from the group keeps its value; if an id occurs twice, the later
    // value wins.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (value && value->GetId() == kExtraIntProperty)
            m_iExtra = value->GetInt();
        else if (value && value->GetId() == kExtraFloatProperty)
            m_fExtra = value->GetFloat();
    }
    return true;
}

bool XJBasicParticleEx::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                         int traceID) const
{
    XJBasicParticle::GetPropertyGroup(group, frameSetID, traceID);
    group.SetInt(kExtraIntProperty, m_iExtra, false);
    group.SetFloat(kExtraFloatProperty, m_fExtra, false);
    return true;
}

bool MyPTMethod::Step(const XJParticlePartData& data, bool backward,
                      const XJParticleState& current, XJParticleState& next) const
{
    // Counted before the base decides, so a rejected step raises the count but not the length.
    ++m_iSteps;
    const bool accepted = XJBasicParticle::Step(data, backward, current, next);
    if (accepted)
    {
        const XJVector d = next.position - current.position;
        // Straight-line distance between the two points: a move of (3, 4, 0) adds 5.
        m_fPathLength += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Undefined values (the largest float) are left out.
        if (!(next.mappedScalar > 2.99e38f))
            m_fAccumulated += next.mappedScalar;
    }
    return accepted;
}

XJParticleTraceMethod* MyPTMethod::Clone() const
{
    MyPTMethod* copy = new (std::nothrow) MyPTMethod;
    if (copy)
        copy->Copy(*this);
    return copy;
}

void MyPTMethod::Copy(const XJParticleTraceMethod& other)
{
    XJBasicParticle::Copy(other);
    // The sum of values is left untouched: 0 in a fresh clone, the old sum in a target already
    // used.
    if (const auto* mine = dynamic_cast<const MyPTMethod*>(&other))
    {
        m_iSteps = mine->m_iSteps;
        m_fPathLength = mine->m_fPathLength;
    }
}

void MyPTMethod::Reset(int)
{
    m_iSteps = 0;
    m_fPathLength = 0.0f;
    m_fAccumulated = 0.0f;
}
