// The test variants of the particle-tracing classes that the internal
// command module keeps: two managers whose method factory hands out test
// methods, a basic particle carrying two extra parameters through property
// groups, and one that measures the path it traces.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "particle_block.h"

#include "NGCMInternalParticleMethods.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOParticleTrace.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include "corvex_test_env.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace test_particle_methods
{

TEST(ParticleTestMethods, TheManagersHandOutTheirOwnMethods)
{
    XJParticleTraceManagerEx ex;
    MyPTManager mine;
    struct Case
    {
        int type;
        bool exMakes;
    } const cases[] = {{0, true}, {1, false}, {2, false}, {7, false}};
    for (const Case& c : cases)
    {
        XJRef<XJParticleTraceMethod> fromEx(ex.CreateMethod(c.type));
        EXPECT_EQ(fromEx.Get() != nullptr, c.exMakes) << c.type;
        if (fromEx)
        {
            EXPECT_NE(dynamic_cast<XJBasicParticleEx*>(fromEx.Get()), nullptr);
        }
        // Even the mass-particle type gives the path-measuring method.
        XJRef<XJParticleTraceMethod> fromMine(mine.CreateMethod(c.type));
        EXPECT_NE(dynamic_cast<MyPTMethod*>(fromMine.Get()), nullptr) << c.type;
    }
    // A trace given a method type by the manager takes its method.
    ASSERT_EQ(mine.Add(-1), 0);
    ASSERT_TRUE(mine.GetParticleTrace(0)->SetMethodType(2, &mine));
    EXPECT_NE(dynamic_cast<MyPTMethod*>(mine.GetParticleTrace(0)->GetMethod()), nullptr);
    ASSERT_EQ(ex.Add(-1), 0);
    EXPECT_FALSE(ex.GetParticleTrace(0)->SetMethodType(1, &ex));
}

TEST(ParticleTestMethods, ExtraParametersGoThroughGroupsAndCopies)
{
    XJRef<XJBasicParticleEx> method(new XJBasicParticleEx);
    EXPECT_EQ(method->GetExtraInt(), 0);
    EXPECT_FLOAT_EQ(method->GetExtraFloat(), 0.0f);
    method->SetInterpolationNorm(2);
    method->SetExtraInt(12);
    method->SetExtraFloat(0.75f);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(method->GetPropertyGroup(group, 3, 4));
    ASSERT_NE(group.FindValue(15751), nullptr);
    EXPECT_EQ(group.FindValue(15751)->GetInt(), 2);
    ASSERT_NE(group.FindValue(15901), nullptr);
    EXPECT_EQ(group.FindValue(15901)->GetInt(), 12);
    ASSERT_NE(group.FindValue(15902), nullptr);
    EXPECT_FLOAT_EQ(group.FindValue(15902)->GetFloat(), 0.75f);

    XJRef<XJBasicParticleEx> back(new XJBasicParticleEx);
    EXPECT_TRUE(back->ApplyPropertyGroup(group));
    EXPECT_EQ(back->GetInterpolationNorm(), 2);
    EXPECT_EQ(back->GetExtraInt(), 12);
    EXPECT_FLOAT_EQ(back->GetExtraFloat(), 0.75f);

    XJRef<XJParticleTraceMethod> clone(method->Clone());
    auto* cloned = dynamic_cast<XJBasicParticleEx*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetExtraInt(), 12);
    // Equality looks at the base parameters only.
    back->SetExtraInt(99);
    EXPECT_TRUE(back->IsEqual(*method));

    // From a method of another class only the base parameters come.
    XJRef<XJBasicParticleEx> other(new XJBasicParticleEx);
    XJBasicParticle plain;
    plain.SetInterpolationNorm(2);
    other->SetExtraInt(5);
    other->Copy(plain);
    EXPECT_EQ(other->GetInterpolationNorm(), 2);
    EXPECT_EQ(other->GetExtraInt(), 5);
}

// Steps through the block's one element, whose velocity is (0.6, 0.8, 0).
class ParticleTestMethodSteps : public app_test_env::CommandTest
{
  protected:
    XJPart* OpenBlock(bool withPressure)
    {
        const std::string path = folder.Path("block.xjf");
        std::ofstream(path) << particle_block::BlockText(withPressure, "0.6 0.8 0");
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database block") != 256)
            return nullptr;
        // A trace of the velocity and the fringes of the pressure load them
        // into the frame.
        if (Run("particletrace new S") != 256 ||
            (withPressure && Run("result fringes Pressure") != 256))
            return nullptr;
        NGView* view = static_cast<NGView*>(NGGetActiveView());
        viewCase = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
        if (!viewCase)
            return nullptr;
        XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
        return frame && frame->GetNumParts() > 0 ? frame->GetPart(0) : nullptr;
    }
    // A state at p in the element, tracing the velocity.
    XJParticleState At(const XJVector& p, bool withPressure) const
    {
        XJParticleState state;
        state.traceVectorID = viewCase->GetFirstVectorResultID();
        if (withPressure)
            state.mappedScalarID = viewCase->GetFrameGenerator()->GetFringeResultID();
        state.position = p;
        state.time = 0.0f;
        state.elementIndex = 0;
        return state;
    }

    corvex_test::TempFolder folder{"methods"};
    NGViewCase* viewCase = nullptr;
};

TEST_F(ParticleTestMethodSteps, AStepAddsItsLengthAndAcceptedValues)
{
    XJPart* part = OpenBlock(true);
    ASSERT_NE(part, nullptr) << Messages();
    MyPTMethod method;
    XJParticlePartData data;
    const XJParticleState start = At(XJVector(7.0f, 2.0f, 5.0f), true);
    ASSERT_TRUE(method.BeginPart(part, start, data));
    XJParticleState next;
    ASSERT_TRUE(method.Step(data, false, start, next));
    // (7, 2, 5) to the face x = 10 at (10, 6, 5): a step of (3, 4, 0).
    EXPECT_NEAR(next.position.x, 10.0f, 1e-4);
    EXPECT_NEAR(next.position.y, 6.0f, 1e-4);
    EXPECT_EQ(method.GetNumSteps(), 1);
    EXPECT_NEAR(method.GetPathLength(), 5.0f, 1e-4);
    // The pressure there is x.
    EXPECT_NEAR(method.GetAccumulatedValue(), 10.0f, 1e-3);

    // A refused step counts, and nothing else.
    XJParticleState outside = start;
    outside.elementIndex = 7;
    EXPECT_FALSE(method.Step(data, false, outside, next));
    EXPECT_EQ(method.GetNumSteps(), 2);
    EXPECT_NEAR(method.GetPathLength(), 5.0f, 1e-4);
    EXPECT_NEAR(method.GetAccumulatedValue(), 10.0f, 1e-3);

    // The clone keeps the count and the length, not the values; copies
    // take the same.
    XJRef<XJParticleTraceMethod> clone(method.Clone());
    auto* cloned = dynamic_cast<MyPTMethod*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetNumSteps(), 2);
    EXPECT_NEAR(cloned->GetPathLength(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(cloned->GetAccumulatedValue(), 0.0f);

    // A new trace starts from nothing.
    method.Reset(0);
    EXPECT_EQ(method.GetNumSteps(), 0);
    EXPECT_FLOAT_EQ(method.GetPathLength(), 0.0f);
    EXPECT_FLOAT_EQ(method.GetAccumulatedValue(), 0.0f);
}

TEST_F(ParticleTestMethodSteps, AnUndefinedPointValueLeavesTheSumAlone)
{
    XJPart* part = OpenBlock(false);
    ASSERT_NE(part, nullptr) << Messages();
    MyPTMethod method;
    XJParticlePartData data;
    // No mapped scalar: the point's value stays the largest float.
    const XJParticleState start = At(XJVector(7.0f, 2.0f, 5.0f), false);
    ASSERT_TRUE(method.BeginPart(part, start, data));
    XJParticleState next;
    ASSERT_TRUE(method.Step(data, false, start, next));
    EXPECT_FLOAT_EQ(next.mappedScalar, 3.4028235e38f);
    EXPECT_NEAR(method.GetPathLength(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(method.GetAccumulatedValue(), 0.0f);
}

} // namespace test_particle_methods
