// Particle-trace settings, their manager and property groups, and the
// mass particle's forces.
#include "XJODerivedObjects.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOIdArrays.h"
#include "XJOParticleTrace.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_particle_trace
{

// Lists the IDs in index order, which is the order of adding and need not be sorted.
std::vector<int> IDs(const XJParticleTraceManager& m)
{
    std::vector<int> ids;
    for (int i = 0; i < m.GetNumParticleTraces(); ++i)
        ids.push_back(m.GetParticleTraceID(i));
    return ids;
}

TEST(ParticleTraceManager, AddTakesFreeIDsAndRefusesTakenOnes)
{
    XJParticleTraceManager m;
    // Add returns the index of the new trace, not its ID. An ID of -1 asks for a free one, and
    // here both happen to be 0.
    EXPECT_EQ(m.Add(-1), 0);
    EXPECT_EQ(m.GetParticleTraceID(0), 0);
    EXPECT_EQ(m.Add(1), 1);
    EXPECT_EQ(m.Add(3), 2);
    // IDs 0, 1 and 3 are taken, so the new trace gets the gap at 2 but sits at index 3.
    EXPECT_EQ(m.Add(-1), 3);
    EXPECT_EQ(IDs(m), (std::vector<int>{0, 1, 3, 2}));
    // The search starts at the given ID: 1, 2 and 3 are taken, so 4 is the answer, while 10 is
    // free and comes back as it is.
    EXPECT_EQ(m.GetFreeID(1), 4);
    EXPECT_EQ(m.GetFreeID(10), 10);
    // A taken ID is refused and nothing is added, as the next successful call still gets index 4.
    // With the last argument true the same ID goes through.
    EXPECT_EQ(m.Add(3, false, false), -1);
    EXPECT_EQ(m.Add(3, false, true), 4);
    EXPECT_EQ(m.GetCurrentParticleTraceID(), 3);
    EXPECT_EQ(m.GetNumParticleTraces(), 5);
}

TEST(ParticleTraceManager, NewTracesTakeTheTemplateOrTheCurrentTrace)
{
    XJParticleTraceManager m;
    // The list is empty, so there is no current trace to copy even though copying is asked for,
    // and the template supplies the values checked below.
    ASSERT_EQ(m.Add(4, true, false), 0);
    const XJParticleTrace* fresh = m.GetParticleTrace(0);
    EXPECT_TRUE(fresh->GetDescription() == "Particle trace");
    EXPECT_EQ(fresh->GetMethodType(), 0);
    EXPECT_EQ(fresh->GetMaxNumPoints(), 5000);
    EXPECT_FLOAT_EQ(fresh->GetPointOnSurfaceThreshold(), 1e-6f);
    EXPECT_EQ(fresh->GetExtrapolateNumIterations(), 20);
    EXPECT_FLOAT_EQ(fresh->GetExtrapolateRatio(), 0.2f);
    EXPECT_TRUE(fresh->GetForward() && fresh->GetBackward());

    XJParticleTrace* current = m.GetParticleTrace(0);
    current->SetMaxNumPoints(77);
    // The manager is passed because it makes the method object for the requested type.
    ASSERT_TRUE(current->SetMethodType(2, &m));
    m.GetAttributes(0)->SetDrawStyle(3);
    // Copies the current trace together with its attributes, but not its ID: only 4 is taken, so
    // the copy gets the free ID 0.
    ASSERT_EQ(m.Add(-1, true, false), 1);
    const XJParticleTrace* copied = m.GetParticleTrace(1);
    EXPECT_EQ(copied->GetID(), 0);
    EXPECT_EQ(copied->GetMaxNumPoints(), 77);
    EXPECT_EQ(copied->GetMethodType(), 2);
    // A deep copy: the two traces do not share the method.
    EXPECT_NE(copied->GetMethod(), current->GetMethod());
    EXPECT_EQ(m.GetAttributes(1)->m_iDrawStyle, 3);
    // Without copying, the template.
    ASSERT_EQ(m.Add(-1, false, false), 2);
    EXPECT_EQ(m.GetParticleTrace(2)->GetMaxNumPoints(), 5000);
}

// Remove takes an index, while the current trace is tracked by ID. If the current trace goes, the
// one that moves into its index becomes current, or the one before it if it was last. Removing
// another trace leaves the current ID alone.
TEST(ParticleTraceManager, RemovingTheCurrentTraceMovesCurrentToItsNeighbour)
{
    struct Case
    {
        int current;
        int removed;
        int expected;
    };
    // IDs 10, 11, 12 at indices 0, 1, 2.
    const Case cases[] = {{12, 2, 11}, {10, 0, 11}, {11, 1, 12}, {10, 2, 10}};
    for (const Case& c : cases)
    {
        XJParticleTraceManager m;
        m.Add(10);
        m.Add(11);
        m.Add(12);
        ASSERT_TRUE(m.SetCurrentParticleTraceID(c.current));
        m.Remove(c.removed);
        EXPECT_EQ(m.GetCurrentParticleTraceID(), c.expected) << c.current << " " << c.removed;
    }
    XJParticleTraceManager m;
    m.Add(5);
    // An unknown ID is refused and the current trace stays.
    EXPECT_FALSE(m.SetCurrentParticleTraceID(9));
    EXPECT_EQ(m.GetCurrentParticleTraceID(), 5);
    // Delete takes an ID, unlike Remove. Once the list is empty, both the current ID and the
    // current index are -1.
    EXPECT_TRUE(m.Delete(5));
    EXPECT_EQ(m.GetCurrentParticleTraceID(), -1);
    EXPECT_FALSE(m.Delete(5));
    EXPECT_EQ(m.GetCurrentIndex(), -1);
}

TEST(ParticleTraceManager, ResultIDsOfTracesAndMethods)
{
    XJParticleTraceManager m;
    m.Add(1);
    m.Add(2);
    XJParticleTrace* a = m.GetParticleTrace(0);
    XJParticleTrace* b = m.GetParticleTrace(1);
    a->SetTraceVectorID(XJResultID(7, 0));
    a->SetMapVectorID(XJResultID(8, 0));
    b->SetTraceVectorID(XJResultID(7, 0));
    b->SetMapScalarID(XJResultID(9, 1));
    // Must succeed before the casts below, which are valid only because type 2 is the mass
    // particle.
    ASSERT_TRUE(b->SetMethodType(2, &m));
    static_cast<XJMassParticle*>(b->GetMethod())->SetFluidDensityID(XJResultID(20, 0));
    static_cast<XJMassParticle*>(b->GetMethod())->SetFluidViscosityID(XJResultID(21, 0));
    XJResultIDArray ids;
    // Result 7 is used by both traces but counted once, so 7, 8 and 7 give two IDs.
    EXPECT_EQ(m.GetVectorResultIDs(ids), 2);
    EXPECT_EQ(m.GetScalarResultIDs(ids, false), 1);
    // With true the methods' own results are added: 9 from the trace, then 20 and 21 from its mass
    // particle. The array is refilled on each call, which is why 21 is found at index 2.
    EXPECT_EQ(m.GetScalarResultIDs(ids, true), 3);
    EXPECT_EQ(ids.Get(2), XJResultID(21, 0));
    // Both traces use this vector; the first index wins.
    EXPECT_EQ(m.FindByTraceVectorID(XJResultID(7, 0)), 0);
    EXPECT_EQ(m.FindByMapScalarID(XJResultID(9, 1)), 1);
    // Result 9 is set as a map scalar, and the vector search does not look there.
    EXPECT_EQ(m.FindByMapVectorID(XJResultID(9, 1)), -1);
}

TEST(ParticleTrace, SettersCountOnlyChanges)
{
    XJParticleTraceManager m;
    m.Add(1);
    XJParticleTrace* t = m.GetParticleTrace(0);
    const int before = t->GetModificationCount();
    // These four values are what a new trace already holds, so none of them may raise the count.
    t->SetMaxNumPoints(5000);
    t->SetPointOnSurfaceThreshold(1e-6f);
    t->SetForward(true);
    t->SetStartPosition(XJVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(t->GetModificationCount(), before);
    t->SetMaxNumPoints(10);
    t->SetStartPosition(XJVector(1.0f, 0.0f, 0.0f));
    // NaN compares unequal to everything, so setting it counts as a change, the third after the
    // point count and the start position.
    t->SetMaxTime(std::nanf(""));
    EXPECT_EQ(t->GetModificationCount(), before + 3);
    // A new ID is one change, the same ID none.
    t->SetID(4);
    t->SetID(4);
    // This call takes an index and an ID. The trace at index 0 already has ID 4, so nothing is
    // counted.
    m.SetParticleTraceID(0, 4);
    EXPECT_EQ(t->GetID(), 4);
    EXPECT_EQ(t->GetModificationCount(), before + 4);
    // Going back to ID 1 is the fifth change. The final count of before + 5 thus shows that the
    // refused method type added none.
    t->SetID(1);
    // The method type counts no modification; an unknown type keeps the
    // old method.
    XJParticleTraceMethod* method = t->GetMethod();
    EXPECT_FALSE(t->SetMethodType(3, &m));
    EXPECT_EQ(t->GetMethod(), method);
    EXPECT_EQ(t->GetModificationCount(), before + 5);
}

TEST(ParticleTrace, GroupsRoundTripAndBlankDescriptionsAreNamed)
{
    XJParticleTraceManager m;
    m.Add(7);
    XJParticleTrace* t = m.GetParticleTrace(0);
    XJPropertyGroupAPI in;
    // A description of blanks only is replaced by a name built from the trace ID, here 7.
    in.SetString(15001, XJString("  "), false);
    in.SetInt(15002, 1, false);
    in.SetVector(15003, XJVector(1.0f, 2.0f, 3.0f), false);
    in.SetBool(15005, 0, false);
    in.SetInt(15006, 300, false);
    in.SetResultID(15007, XJResultID(4, 0), false);
    in.SetBool(15010, 1, false);
    in.SetFloat(15014, 0.5f, false);
    // The manager is needed because value 15002 switches the method to type 1, and the manager
    // creates that method.
    ASSERT_TRUE(t->ApplyPropertyGroup(in, &m));
    EXPECT_TRUE(t->GetDescription() == "Particle Trace 7");
    EXPECT_EQ(t->GetMethodType(), 1);
    EXPECT_FALSE(t->GetBackward());
    EXPECT_TRUE(t->GetTransient());

    XJPropertyGroupAPI out;
    // The argument 3 becomes the first target ID and the trace's own ID the second; together they
    // say where the group belongs.
    ASSERT_TRUE(t->GetPropertyGroup(out, 3));
    EXPECT_EQ(out.GetGroupType(), 117);
    EXPECT_EQ(out.GetTargetID(0), 3);
    EXPECT_EQ(out.GetTargetID(1), 7);
    EXPECT_EQ(out.GetValue(0)->GetId(), 15001);
    // Values are not stored in the order of their numbers: 15015 stands at index 3, so code that
    // reads the group should look values up by ID.
    EXPECT_EQ(out.GetValue(3)->GetId(), 15015);
    XJParticleTraceManager other;
    other.Add(7);
    XJParticleTrace* copy = other.GetParticleTrace(0);
    ASSERT_TRUE(copy->ApplyPropertyGroup(out, &other));
    // These values came in through the first group, so they have survived one apply, one export
    // and a second apply.
    EXPECT_EQ(copy->GetStartPosition(), XJVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->GetMaxNumPoints(), 300);
    EXPECT_EQ(copy->GetTraceVectorID(), XJResultID(4, 0));
    EXPECT_FLOAT_EQ(copy->GetExtrapolateRatio(), 0.5f);
    EXPECT_EQ(copy->GetMethodType(), 1);

    // Attributes: every value back as it went out.
    XJParticleTraceAttributes a;
    a.m_bShowTail = true;
    a.m_color = XJColor(1, 2, 3);
    a.m_fCometMaxWidth = 2.5f;
    a.SetDrawStyle(4);
    XJPropertyGroupAPI ag;
    ASSERT_TRUE(a.GetPropertyGroup(ag, 3, 7));
    EXPECT_EQ(ag.GetGroupType(), 118);
    EXPECT_EQ(ag.GetNumValues(), 36);
    XJParticleTraceAttributes b;
    ASSERT_TRUE(b.ApplyPropertyGroup(ag));
    EXPECT_TRUE(b.m_bShowTail);
    EXPECT_EQ(b.m_color.b, 3);
    EXPECT_FLOAT_EQ(b.m_fCometMaxWidth, 2.5f);
    EXPECT_EQ(b.m_iDrawStyle, 4);
}

TEST(ParticleTraceMethod, MassGroupDerivesSizesAndRoundTrips)
{
    XJMassParticle mass;
    XJPropertyGroupAPI in;
    // Only the radius is given. Area and mass must follow from it: pi * 0.2 * 0.2 is about 0.126,
    // and the volume of about 0.0335 is multiplied by the density the particle already has.
    in.SetFloat(15756, 0.2f, false);
    ASSERT_TRUE(mass.ApplyPropertyGroup(in));
    EXPECT_FLOAT_EQ(mass.GetArea(), 3.1415927f * 0.04f);
    EXPECT_NEAR(mass.GetMass(), 4.0f / 3.0f * 3.1415927f * 0.008f * mass.GetDensity(), 1e-7f);

    mass.SetTimeStep(0.5f);
    mass.SetFluidDensityID(XJResultID(2, 0));
    mass.SetGravity(XJVector(0.0f, -1.0f, 0.0f));
    XJPropertyGroupAPI out;
    ASSERT_TRUE(mass.GetPropertyGroup(out, 1, 2));
    EXPECT_EQ(out.GetGroupType(), 124);
    // The third target ID is the method type, 2 for a mass particle.
    EXPECT_EQ(out.GetTargetID(2), 2);
    XJMassParticle back;
    ASSERT_TRUE(back.ApplyPropertyGroup(out));
    EXPECT_TRUE(back.IsEqual(mass));
    // A method of another class is unequal, whatever its settings.
    EXPECT_FALSE(back.IsEqual(XJBasicParticle()));
    // Clone returns a new object, which the reference releases at the end of the test.
    XJRef<XJParticleTraceMethod> clone(mass.Clone());
    EXPECT_TRUE(clone->IsEqual(mass));

    XJElementStepParticle steps;
    steps.SetStepsPerElement(7);
    XJPropertyGroupAPI stepGroup;
    ASSERT_TRUE(steps.GetPropertyGroup(stepGroup, 1, 2));
    XJElementStepParticle stepsBack;
    stepsBack.ApplyPropertyGroup(stepGroup);
    EXPECT_EQ(stepsBack.GetStepsPerElement(), 7);
}

TEST(ParticleTraceMethod, DragCoefficientAndForces)
{
    XJMassParticle mass;
    // At low Reynolds numbers the coefficient is 24 / Re, so 24 / 0.25 = 96.
    EXPECT_FLOAT_EQ(mass.ComputeDragCoefficient(0.25f), 96.0f);
    EXPECT_FLOAT_EQ(mass.ComputeDragCoefficient(1e7f), 0.19952623f);
    // The pieces join where they meet.
    EXPECT_NEAR(mass.ComputeDragCoefficient(9999.0f), mass.ComputeDragCoefficient(10001.0f), 1e-3f);
    // Probes 0.1 percent above and below 10^6.3, about 2.0 million, where two pieces of the curve
    // meet. A change to one piece that opens a jump there fails here.
    EXPECT_NEAR(mass.ComputeDragCoefficient(std::pow(10.0f, 6.3f) * 1.001f),
                mass.ComputeDragCoefficient(std::pow(10.0f, 6.3f) * 0.999f), 1e-2f);

    XJParticleState state;
    state.velocity.Set(1.0f, 2.0f, 3.0f);
    // Drag depends on the velocity of the fluid relative to the particle. Equal velocities give no
    // force; a fluid that is faster by 1 in x alone pushes along x and leaves y at exactly zero.
    const XJVector none = mass.ComputeDragForce(state, XJVector(1.0f, 2.0f, 3.0f), 1.0f, 1.0f);
    EXPECT_EQ(none, XJVector(0.0f, 0.0f, 0.0f));
    const XJVector pushed = mass.ComputeDragForce(state, XJVector(2.0f, 2.0f, 3.0f), 1.0f, 1.0f);
    EXPECT_GT(pushed.x, 0.0f);
    EXPECT_EQ(pushed.y, 0.0f);

    // Gravity acts on the weight the fluid does not carry.
    EXPECT_EQ(mass.ComputeGravityForce(mass.GetDensity()), XJVector(0.0f, 0.0f, 0.0f));
    EXPECT_LT(mass.ComputeGravityForce(0.0f).z, 0.0f);

    EXPECT_FALSE(mass.IsValid()); // no fluid results named
    mass.SetFluidDensityID(XJResultID(1, 0));
    mass.SetFluidViscosityID(XJResultID(2, 0));
    EXPECT_TRUE(mass.IsValid());
    // Both fluid results are named by now, so the zero density alone makes the particle invalid.
    mass.SetDensityAndRadius(0.0f, 0.1f);
    EXPECT_FALSE(mass.IsValid());
}

// A method whose settings never apply, from a manager that makes it.
class Stubborn : public XJBasicParticle
{
  public:
    bool ApplyPropertyGroup(const XJPropertyGroup&) override { return false; }
};
class StubbornManager : public XJParticleTraceManager
{
  public:
    XJParticleTraceMethod* CreateMethod(int type) override
    {
        // Only type 0 is replaced. Other types still come from the base class, which the test uses
        // to switch away from type 0 and back.
        return type == 0 ? new Stubborn : XJParticleTraceManager::CreateMethod(type);
    }
};

TEST(ParticleTrace, FrameSetReportsAMethodThatRefusesItsSettings)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    StubbornManager* manager = new StubbornManager;
    fs->SetParticleTraceManager(manager);
    ASSERT_EQ(manager->Add(4), 0);
    // A new trace already has type 0, so it goes to type 1 first; the change back then makes this
    // manager create a Stubborn.
    ASSERT_TRUE(manager->GetParticleTrace(0)->SetMethodType(1, manager));
    ASSERT_TRUE(manager->GetParticleTrace(0)->SetMethodType(0, manager));

    XJPropertyGroupAPI parent;
    XJPropertyGroupAPI* group = new XJPropertyGroupAPI;
    group->SetGroupType(124);
    // A method group is addressed by frame set ID, trace ID and method type, in that order. All
    // three match here, so the group reaches the method and the failure comes from the method
    // itself.
    group->SetTargetID(0, fs->GetID());
    group->SetTargetID(1, 4);
    group->SetTargetID(2, 0);
    ASSERT_TRUE(parent.AddGroup(group));
    EXPECT_FALSE(fs->ApplyAllPropertyGroups(parent));
    EXPECT_EQ(fs->GetErrorCode(), 1001);
    ASSERT_NE(fs->GetErrorRecord(), nullptr);
    EXPECT_NE(std::string(~fs->GetErrorRecord()->GetText())
                  .find("Error applying particle trace method settings"),
              std::string::npos);

    // Settings for an unknown trace ID make the trace.
    fs->ClearError();
    XJPropertyGroupAPI settingsParent;
    XJPropertyGroupAPI* settings = new XJPropertyGroupAPI;
    settings->SetGroupType(117);
    // No trace has ID 9 yet. The new one lands at index 1, behind the trace with ID 4, and takes
    // the maximum of 12 points from the group.
    settings->SetTargetID(0, fs->GetID());
    settings->SetTargetID(1, 9);
    settings->SetInt(15006, 12, false);
    ASSERT_TRUE(settingsParent.AddGroup(settings));
    EXPECT_TRUE(fs->ApplyAllPropertyGroups(settingsParent));
    ASSERT_EQ(manager->GetIndexOfID(9), 1);
    EXPECT_EQ(manager->GetParticleTrace(1)->GetMaxNumPoints(), 12);
}

TEST(ParticleTrace, CopyKeepsMaxTimeAndSharesOrClonesTheMethod)
{
    XJParticleTraceManager m;
    m.Add(1);
    XJParticleTrace* a = m.GetParticleTrace(0);
    a->SetMaxTime(5.0f);
    XJParticleTrace b;
    // The two maximum times differ on purpose: after the copy b still has 9, and it compares equal
    // to a all the same, so equality leaves the maximum time out.
    b.SetMaxTime(9.0f);
    b.Copy(*a, false);
    EXPECT_FLOAT_EQ(b.GetMaxTime(), 9.0f);
    EXPECT_EQ(b.GetMethod(), a->GetMethod());
    EXPECT_TRUE(b == *a);
    // The test owns the clone and deletes it at the end. Its method is a separate object, yet the
    // traces compare equal, so methods are compared by content and not by pointer.
    XJParticleTrace* deep = a->Clone(true);
    ASSERT_NE(deep, nullptr);
    EXPECT_NE(deep->GetMethod(), a->GetMethod());
    EXPECT_TRUE(*deep == *a);
    deep->SetForward(false);
    EXPECT_FALSE(*deep == *a);
    delete deep;
}

} // namespace test_particle_trace
