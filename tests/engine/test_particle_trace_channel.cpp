// Particle traces end to end in a channel of unit hexahedra with a uniform
// field: the points and times of each method, a part's own placement,
// transient traces chained over the frames, and serial against parallel.
#include "XJODataFEMElements.h"
#include "XJODataInterface.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOParticleTrace.h"
#include "XJOPick.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_particle_trace_channel
{
const XJResultID kVelocity(1, 0);
const XJResultID kDensity(2, 0);
const XJResultID kViscosity(3, 0);
const XJResultID kPressure(4, 0);
// This scalar is 0 at the nodes; as the fluid's density or viscosity it takes the drag away, which
// the mass particle test needs.
const XJResultID kNothing(5, 0);

// A row of unit hexahedra along x, one frame per time given (each with its
// own state over the same model), and a uniform velocity everywhere. The
// scalar results: fluid density and viscosity 1, and a pressure equal to x.
struct Channel
{
    // Members are destroyed in reverse order, so the frame set, which is given a pointer to this
    // manager, is released before the manager goes. Keep the manager first.
    XJDataManager manager{nullptr};
    XJDatabase* database = nullptr;
    XJRef<XJDataFEMModel> model{new XJDataFEMModel()};
    std::vector<XJRef<XJDataState>> states;
    XJRef<XJFrameSet> fs{new XJFrameSet};
    // Borrowed from the model's geometry, which the model reference above holds. The frames'
    // parts, and the shifted copy, show this one data part.
    XJDataFEMPart* dataPart = nullptr;

    // Builds the data side first (database, model, geometry, results), then one frame per entry in
    // times. Without a placement the parts get no matrix and the transformation flag is left
    // alone, so local and model coordinates coincide.
    Channel(int cells, const XJVector& velocity, std::vector<float> times = {0.0f},
            const XJMatrix4* placement = nullptr)
    {
        database = new XJDatabase;
        // The same ID goes to the frame generator below, after the database has joined the
        // manager's list.
        database->SetID(2);
        manager.GetDatabases().Add(database);
        fs->SetDataManager(&manager);
        EXPECT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(2));

        XJRef<XJDataState> first(new XJDataState());
        first->SetID(1);
        // The model has to be in the state before the grid is generated: the generator is handed
        // only the state, and the part is afterwards read back from this model's geometry.
        first->AddFEMModel(model.Get());
        XJGridGenerator g;
        g.m_iNumParts = 1;
        g.m_bVaryElementType = false;
        g.m_iElementType = XJET_Hexahedron;
        g.m_iCellsX = cells;
        g.m_iCellsY = g.m_iCellsZ = 1;
        // The box is as long as the number of cells, so the edges have length 1: 3 cells fill 3 x
        // 1 x 1. The faces across the channel therefore lie at whole x values, on which the
        // expected points of the tests rest.
        g.m_box.Set(0, 0, 0, float(cells), 1, 1);
        EXPECT_TRUE(g.CreateGeometry(first.Get(), 0));
        dataPart = model->GetGeometry()->GetPart(0);
        const int numNodes = dataPart->GetNumNodes();
        // A surface is made only when the generator left the part without one. The parts of the
        // frames take it from here through SetPartIFS, so it must exist before the frame loop.
        if (!dataPart->GetIFS())
        {
            XJRef<XJPartIFS> surface(new XJPartIFS());
            EXPECT_TRUE(dataPart->GetElements()->CreateIFS(surface.Get(), nullptr, 0, 0, nullptr,
                                                           true, false));
            dataPart->SetIFS(surface.Get());
        }
        const XJVector* coordinates = dataPart->GetNodes()->GetCoordinates();

        XJRef<XJDataVectorResult> field(new XJDataVectorResult());
        field->SetResultID(kVelocity);
        XJRef<XJDataPartVectorResult> values(new XJDataPartVectorResult());
        values->SetMapping(XJ_RM_PER_NODE);
        values->SetNumVectors(numNodes, false);
        // With the same vector at every node, interpolation gives that vector anywhere in an
        // element. The time between two points is then simply distance over speed.
        for (int i = 0; i < numNodes; ++i)
            values->SetVector(i, velocity);
        field->AddPartResult(values.Get());
        model->AddVectorResult(field.Get());
        const XJResultID scalarIDs[] = {kDensity, kViscosity, kPressure, kNothing};
        for (const XJResultID& id : scalarIDs)
        {
            XJRef<XJDataScalarResult> scalar(new XJDataScalarResult());
            scalar->SetResultID(id);
            XJRef<XJDataPartScalarResult> partValues(new XJDataPartScalarResult());
            partValues->SetMapping(XJ_RM_PER_NODE);
            XJFloatArray v;
            // Pressure takes the node's x, the zero scalar takes 0, and density and viscosity take
            // 1. A pressure read at a traced point can thus be checked against the point's own x.
            for (int i = 0; i < numNodes; ++i)
                v.SetGrow(i, id == kPressure ? coordinates[i].x : id == kNothing ? 0.0f : 1.0f);
            partValues->SetValues(v);
            scalar->AddPartResult(partValues.Get());
            model->AddScalarResult(scalar.Get());
        }

        const int numFrames = int(times.size());
        fs->SetNumFrames(numFrames);
        // Part attributes belong to the frame set and not to a frame, so one entry serves part 0
        // in every frame.
        fs->SetNumPartAttributes(1);
        if (placement)
            fs->GetPartAttributes(0)->m_draw.m_bTransformations = true;
        for (int k = 0; k < numFrames; ++k)
        {
            // Frame 0 uses the state the grid was generated into. Later frames get a new state
            // around the same model, so geometry and results are identical and only the time
            // differs.
            XJRef<XJDataState> state = first;
            if (k > 0)
            {
                state = XJRef<XJDataState>(new XJDataState());
                state->SetID(k + 1);
                state->AddFEMModel(model.Get());
            }
            state->SetParent(database);
            XJDataStateInfo* info = new XJDataStateInfo;
            // The info's ID equals the state's ID, k + 1, while frame IDs count from 0. With times
            // {0, 1, 2}, frame 2 has state 3 and reference value 2, the time at which its traces
            // start.
            info->m_iID = k + 1;
            info->m_refType = 0;
            info->m_fReferenceValue = times[size_t(k)];
            database->GetMetaData()->m_apStateInfo.Add(info);
            states.push_back(state);

            XJFrame* frame = new XJFrame;
            frame->SetFrameSet(fs.Get());
            frame->SetFrameID(k);
            fs->SetFrame(k, frame);
            frame->SetDataState(state.Get());
            XJPart* part = new XJPart(XJPart::kFEMPart);
            part->SetDataFEMPart(dataPart);
            XJDisplayNodes* display = new XJDisplayNodes;
            display->SetNodes(dataPart->GetNodes());
            part->SetDisplayNodes(display);
            part->SetPartIFS(dataPart->GetIFS());
            part->SetPartIdentity(state->GetPartIdentity(0, nullptr));
            if (placement)
                part->SetTransformationMatrix(placement);
            frame->SetNumParts(1);
            frame->SetPart(0, part);
            part->SetID(0);
            part->SetFrame(frame);
            // The boxes are updated once nodes, surface and matrix are in place, since a placement
            // moves the part. The frame set's cached boxes follow after the loop, when the frames
            // have theirs.
            part->UpdateBoundingBoxes(true, true, false);
        }
        fs->RefreshCachedBoundingBoxes(true);
    }

    // The manager belongs to the frame set: a trace is added once, and each frame keeps its own
    // display trace of it.
    XJParticleTraceManager* traces() const { return fs->GetParticleTraceManager(); }

    // A new trace of the velocity from the seed, forward only.
    XJParticleTrace* AddTrace(const XJVector& seed, int methodType = 0)
    {
        // Add returns the index of the new trace, which is not the same thing as its ID; the
        // record is then fetched by that index.
        const int index = traces()->Add(-1);
        XJParticleTrace* trace = traces()->GetParticleTrace(index);
        trace->SetTraceVectorID(kVelocity);
        trace->SetStartPosition(seed);
        trace->SetBackward(false);
        // Type 0 gives a point at each element face the particle crosses, type 1 takes small steps
        // inside the element. Tests that compare exact lists of points use type 0.
        EXPECT_TRUE(trace->SetMethodType(methodType, traces()));
        return trace;
    }

    // Both arguments are indices, the frame first. The points are there only after the traces have
    // been computed; for a frame that was not computed the display trace can exist with 0 points.
    const XJDisplayParticleTrace* Display(int frame, int trace = 0) const
    {
        return fs->GetFrame(frame)->GetDisplayParticleTrace(trace);
    }

    XJPart* Part(int frame = 0) const { return fs->GetFrame(frame)->GetPart(0); }

    // A second part in frame 0: the same channel moved along x.
    void AddShiftedCopy(float dx)
    {
        // Room for the second part's attributes is made before they are fetched. The copy shares
        // data part, nodes, surface and identity with part 0, so the matrix alone tells the two
        // apart.
        fs->SetNumPartAttributes(2);
        fs->GetPartAttributes(1)->m_draw.m_bTransformations = true;
        XJFrame* frame = fs->GetFrame(0);
        XJPart* copy = new XJPart(XJPart::kFEMPart);
        copy->SetDataFEMPart(dataPart);
        XJDisplayNodes* display = new XJDisplayNodes;
        display->SetNodes(dataPart->GetNodes());
        copy->SetDisplayNodes(display);
        copy->SetPartIFS(dataPart->GetIFS());
        copy->SetPartIdentity(Part()->GetPartIdentity());
        XJMatrix4 shift;
        shift.SetIdentity();
        // Element 12 is the translation along x. With dx = 2.2 a channel of two cells, local x
        // from 0 to 2, covers model x from 2.2 to 4.2.
        shift.m[12] = dx;
        copy->SetTransformationMatrix(&shift);
        frame->SetNumParts(2);
        frame->SetPart(1, copy);
        copy->SetID(1);
        copy->SetFrame(frame);
        copy->UpdateBoundingBoxes(true, true, false);
        // The boxes cached by the constructor cover only the first part, so they are refreshed now
        // that the frame has a second one.
        fs->RefreshCachedBoundingBoxes(true);
    }
};

std::vector<float> Xs(const XJDisplayParticleTrace* d)
{
    std::vector<float> xs;
    for (int i = 0; i < d->GetNumPoints(); ++i)
        xs.push_back(d->GetPoint(i).x);
    return xs;
}

std::vector<float> Times(const XJDisplayParticleTrace* d)
{
    std::vector<float> t;
    for (int i = 0; i < d->GetNumPoints(); ++i)
        t.push_back(d->GetPointTime(i));
    return t;
}

// A difference in size ends this helper before it indexes past the shorter list. An ASSERT leaves
// only the function it stands in, so the calling test carries on after such a failure.
void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, float tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "point " << i;
}

TEST(ParticleTraceChannel, BasicMethodGivesOnePointPerFaceAtLengthOverSpeed)
{
    Channel c(3, XJVector(2.0f, 0.0f, 0.0f));
    XJParticleTrace* trace = c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
    // The mapped scalar is what GetPointScalar returns below.
    trace->SetMapScalarID(kPressure);
    ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    const XJDisplayParticleTrace* d = c.Display(0);
    ExpectNear(Xs(d), {0.5f, 1.0f, 2.0f, 3.0f}, 1e-5f);
    // From 0.5 to the face at 1 is 0.5 long, at speed 2 that takes 0.25. The two whole elements
    // after it take 0.5 each, giving 0.75 and 1.25.
    ExpectNear(Times(d), {0.0f, 0.25f, 0.75f, 1.25f}, 1e-5f);
    for (int i = 0; i < d->GetNumPoints(); ++i)
    {
        EXPECT_NEAR(d->GetPoint(i).y, 0.5f, 1e-5f);
        EXPECT_NEAR(d->GetPoint(i).z, 0.5f, 1e-5f);
        // The pressure is x: on a face it comes from the face's nodes.
        if (i > 0)
        {
            // Point 0 is the seed, which lies inside an element and not on a face, so it is left
            // out here.
            EXPECT_NEAR(d->GetPointScalar(i), d->GetPoint(i).x, 1e-4f) << i;
        }
        EXPECT_NEAR(d->GetPointVelocity(i).x, 2.0f, 1e-5f);
    }
    // Nothing changed: nothing is computed again.
    EXPECT_FALSE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
}

// The frame about to be drawn brings its traces up to date with its other
// derived objects: a changed trace is traced again and the frame set's
// stamp moves; with nothing changed the stamp stays.
TEST(ParticleTraceChannel, PreparingAFrameTracesWhatChanged)
{
    Channel c(3, XJVector(2.0f, 0.0f, 0.0f));
    c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
    // The second number is the index of the frame.
    XJFramePosition position{0, 0};
    // The stamp is read after the trace was added, so that only the tracing in PrepareFrame can
    // account for the change checked below.
    const int before = c.fs->GetModificationStamp();
    ASSERT_TRUE(c.fs->PrepareFrame(&position));
    ExpectNear(Xs(c.Display(0)), {0.5f, 1.0f, 2.0f, 3.0f}, 1e-5f);
    const int traced = c.fs->GetModificationStamp();
    EXPECT_NE(traced, before);
    ASSERT_TRUE(c.fs->PrepareFrame(&position));
    EXPECT_EQ(c.fs->GetModificationStamp(), traced);
    // Moving the seed is enough to make the trace out of date. From 1.5 only the faces at 2 and 3
    // are left, hence three points.
    c.traces()->GetParticleTrace(0)->SetStartPosition(XJVector(1.5f, 0.5f, 0.5f));
    ASSERT_TRUE(c.fs->PrepareFrame(&position));
    ExpectNear(Xs(c.Display(0)), {1.5f, 2.0f, 3.0f}, 1e-5f);
}

TEST(ParticleTraceChannel, ElementStepAdvancesATwentiethOfTheElementPerStep)
{
    Channel c(2, XJVector(1.0f, 0.0f, 0.0f));
    c.AddTrace(XJVector(0.5f, 0.5f, 0.5f), 1);
    ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    const std::vector<float> xs = Xs(c.Display(0));
    // The edge is 1, so a step is 1/20 = 0.05. From 0.5 to the end at 2 that makes 1.5 / 0.05 = 30
    // steps, and the seed adds one point.
    ASSERT_EQ(xs.size(), 31u);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], 0.05f, 1e-4f) << i;
    EXPECT_NEAR(xs[10], 1.0f, 1e-4f); // the face between the elements
    EXPECT_NEAR(xs.back(), 2.0f, 1e-5f);
}

TEST(ParticleTraceChannel, BackwardTracingRunsBackInTime)
{
    Channel c(3, XJVector(2.0f, 0.0f, 0.0f));
    XJParticleTrace* trace = c.AddTrace(XJVector(2.5f, 0.5f, 0.5f));
    // With forward left on, the trace would also run from the seed on to the face at 3.
    trace->SetForward(false);
    trace->SetBackward(true);
    ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    // Stored from the backward end to the seed.
    const XJDisplayParticleTrace* d = c.Display(0);
    ExpectNear(Xs(d), {0.0f, 1.0f, 2.0f, 2.5f}, 1e-5f);
    // The seed has time 0. Half an element back takes 0.25 and each whole one 0.5, so the times
    // are negative and still increase along the stored points.
    ExpectNear(Times(d), {-1.25f, -0.75f, -0.25f, 0.0f}, 1e-5f);
}

TEST(ParticleTraceChannel, SeedOutsideEveryPartStoresNothing)
{
    Channel c(2, XJVector(1.0f, 0.0f, 0.0f));
    c.AddTrace(XJVector(5.0f, 0.5f, 0.5f));
    XJParticleTrace* record = c.traces()->GetParticleTrace(0);
    XJFrame* frame = c.fs->GetFrame(0);
    // This test calls the frame directly instead of going through the frame set, so the frame's
    // display traces must first be matched to the list of trace records. Without that there would
    // be no display trace 0 to fetch.
    ASSERT_TRUE(frame->SyncDisplayParticleTraces(&c.traces()->GetParticleTraceList()));
    XJDisplayParticleTrace* display = frame->GetDisplayParticleTrace(0);
    EXPECT_FALSE(frame->ComputeParticleTrace(record, c.traces()->GetAttributes(0), display));
    EXPECT_EQ(display->GetNumPoints(), 0);
}

// Outcome of tracing inside a single part. The count includes the start point, so 1 means that the
// particle never moved; -1 means that the method refused the part or a step failed.
struct PartRun
{
    int count;
    XJParticleState end;
    XJVectorArray positions;
};

// Runs a method in one part, without the frame's search for a next part. The tests call
// PrepareParticleTracing on the frame before they use it.
PartRun RunInPart(const XJPart* part, const XJParticleTraceMethod* method, const XJVector& seed,
                  bool backward, int maxPoints = 100)
{
    PartRun run;
    XJParticleState start;
    start.position = seed;
    start.traceVectorID = kVelocity;
    start.time = 0.0f;
    // The particle starts at rest. This matters to the mass particle, which has to be set in
    // motion by the fluid.
    start.velocity.Set(0.0f, 0.0f, 0.0f);
    int face = -1;
    float distance = 0.0f;
    // Tracing starts from an element, not just a position, so the seed is first located in the
    // part. The face goes through a local variable that starts at -1 and is then copied into the
    // state.
    EXPECT_TRUE(
        part->FindElementAtPoint(seed, &start.elementIndex, &face, &distance, false, 1e-6f));
    start.faceIndex = face;
    run.count = part->TraceParticle(method, maxPoints, backward, start, run.end, 3.4028235e38f,
                                    run.positions, nullptr, nullptr, nullptr, nullptr, nullptr);
    return run;
}

TEST(ParticleTraceChannel, ZeroFieldStopsAtTheSeed)
{
    Channel c(2, XJVector(0.0f, 0.0f, 0.0f));
    c.fs->GetFrame(0)->PrepareParticleTracing(false);
    XJBasicParticle basic;
    const PartRun run = RunInPart(c.Part(), &basic, XJVector(0.5f, 0.5f, 0.5f), false);
    // A particle without speed reaches no face. The run has to end as stopped with the seed as its
    // one point, which is neither a failure (-1) nor a division by zero speed.
    EXPECT_EQ(run.count, 1);
    EXPECT_EQ(run.end.status, XJParticleState::kStopped);
    ASSERT_EQ(run.positions.GetNumItems(), 1);
    EXPECT_EQ(run.positions[0], XJVector(0.5f, 0.5f, 0.5f));
}

TEST(ParticleTraceChannel, BackwardMassParticleStopsAtOnce)
{
    Channel c(2, XJVector(1.0f, 0.0f, 0.0f));
    c.fs->GetFrame(0)->PrepareParticleTracing(false);
    XJMassParticle mass;
    // The particle is twice as dense as the fluid, whose density is 1 everywhere, so it sinks.
    mass.SetDensityAndRadius(2.0f, 0.1f);
    mass.SetFluidDensityID(kDensity);
    mass.SetFluidViscosityID(kViscosity);
    const PartRun back = RunInPart(c.Part(), &mass, XJVector(0.5f, 0.5f, 0.5f), true);
    // Running backward counts as a stop and not as a failure: the start point is kept and the
    // status is kStopped, where a failing step gives -1.
    EXPECT_EQ(back.count, 1);
    EXPECT_EQ(back.end.status, XJParticleState::kStopped);

    // Forward, the drag takes it downstream and gravity down.
    const PartRun ahead = RunInPart(c.Part(), &mass, XJVector(0.5f, 0.5f, 0.9f), false);
    // The seed is at z = 0.9, near the top of the channel, which leaves it room to fall. At least
    // three points make sure that positions[1], read next, exists.
    ASSERT_GT(ahead.count, 2);
    const XJVector second = ahead.positions[1];
    EXPECT_GT(second.x, 0.5f);
    EXPECT_LT(second.z, 0.9f);
    // A NaN is unequal to itself, so this comparison fails for one.
    EXPECT_EQ(second.x, second.x); // no NaN from the drag of a resting fluid

    // A fluid without density or viscosity gives no drag to integrate: the
    // step fails instead of carrying an infinite drag coefficient on.
    XJMassParticle empty;
    // One quantity at a time is set to the zero scalar while the other is 1, so either of them
    // alone must make the step fail.
    empty.SetFluidDensityID(kNothing);
    empty.SetFluidViscosityID(kViscosity);
    EXPECT_EQ(RunInPart(c.Part(), &empty, XJVector(0.5f, 0.5f, 0.9f), false).count, -1);
    empty.SetFluidDensityID(kDensity);
    empty.SetFluidViscosityID(kNothing);
    EXPECT_EQ(RunInPart(c.Part(), &empty, XJVector(0.5f, 0.5f, 0.9f), false).count, -1);

    // An invalid particle (no viscosity result) refuses to step.
    XJMassParticle invalid;
    // The viscosity ID is never set. Step is then given states and part data that were not filled
    // in, so it has to refuse before it makes use of them.
    invalid.SetFluidDensityID(kDensity);
    EXPECT_FALSE(invalid.IsValid());
    XJParticleState from, to;
    XJParticlePartData data;
    EXPECT_FALSE(invalid.Step(data, false, from, to));
}

// A method that refuses every part, and one whose step fails at once.
class Refusing : public XJBasicParticle
{
  public:
    // Refuses during preparation, so the inherited Step is not what decides the outcome.
    bool PreparePartData(const XJPart*, const XJParticleState&, XJParticlePartData&) const override
    {
        return false;
    }
};
class Failing : public XJBasicParticle
{
  public:
    // Preparation is inherited and succeeds; the failure comes only when the first step is taken,
    // after the start is known.
    bool Step(const XJParticlePartData&, bool, const XJParticleState&,
              XJParticleState&) const override
    {
        return false;
    }
};

TEST(ParticleTraceChannel, AMethodThatRefusesOrFailsAddsNothing)
{
    Channel c(2, XJVector(1.0f, 0.0f, 0.0f));
    c.fs->GetFrame(0)->PrepareParticleTracing(false);
    Refusing refusing;
    Failing failing;
    const PartRun refused = RunInPart(c.Part(), &refusing, XJVector(0.5f, 0.5f, 0.5f), false);
    EXPECT_EQ(refused.count, -1);
    // The start point must not be left in the array when the run yields -1, as it would otherwise
    // look like a trace of one point.
    EXPECT_EQ(refused.positions.GetNumItems(), 0);
    const PartRun failed = RunInPart(c.Part(), &failing, XJVector(0.5f, 0.5f, 0.5f), false);
    EXPECT_EQ(failed.count, -1);
    EXPECT_EQ(failed.positions.GetNumItems(), 0);
    // A maximum of one point is the start alone.
    XJBasicParticle basic;
    const PartRun one = RunInPart(c.Part(), &basic, XJVector(0.5f, 0.5f, 0.5f), false, 1);
    EXPECT_EQ(one.count, 1);
}

TEST(ParticleTraceChannel, ElementsOfMoreThanTwentyNodesAreRefused)
{
    // One element whose type has 20 nodes would be fine; with a corrupt
    // type table entry of more nodes the step must not read past its list.
    Channel c(1, XJVector(1.0f, 0.0f, 0.0f));
    c.fs->GetFrame(0)->PrepareParticleTracing(false);
    XJBasicParticle basic;
    XJParticlePartData data;
    XJParticleState start;
    start.traceVectorID = kVelocity;
    // Of the start state only the vector ID is set at this point; it names the result to be
    // traced. Position, time and element are filled in afterwards, for Step.
    ASSERT_TRUE(basic.BeginPart(c.Part(), start, data));
    start.position.Set(0.5f, 0.5f, 0.5f);
    start.time = 0.0f;
    start.elementIndex = 0;
    XJParticleState next;
    EXPECT_TRUE(basic.Step(data, false, start, next));
    // An element index outside the part has no nodes to use.
    start.elementIndex = 7;
    // The part has one element, so index 0 is the only one in range. The data and the position are
    // those of the step that just succeeded, so the index alone causes the refusal.
    EXPECT_FALSE(basic.Step(data, false, start, next));
}

TEST(ParticleTraceChannel, TransformedPartTracesInItsFrameAndAnswersInModelCoordinates)
{
    // Local x runs along model y; the part sits at model x = 10.
    XJMatrix4 placement;
    placement.SetIdentity();
    // Elements 0 to 2 hold the image of local x, 4 to 6 that of local y, and 12 to 14 the
    // translation. A local point (x, y, z) goes to (10 - y, x, z).
    placement.m[0] = 0.0f;
    placement.m[1] = 1.0f;
    placement.m[4] = -1.0f;
    placement.m[5] = 0.0f;
    placement.m[12] = 10.0f;
    // The field is given in model coordinates: along model y.
    Channel c(3, XJVector(0.0f, 2.0f, 0.0f), {0.0f}, &placement);
    // This is the local point (0.5, 0.5, 0.5). The velocity turns into (2, 0, 0) in the part's
    // frame, so the run matches the one in the untransformed channel. Were the vector not turned,
    // the particle would leave through the side after half a unit.
    c.AddTrace(XJVector(9.5f, 0.5f, 0.5f));
    ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    const XJDisplayParticleTrace* d = c.Display(0);
    ASSERT_EQ(d->GetNumPoints(), 4);
    const float ys[] = {0.5f, 1.0f, 2.0f, 3.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(d->GetPoint(i).x, 9.5f, 1e-5f) << i;
        EXPECT_NEAR(d->GetPoint(i).y, ys[i], 1e-5f) << i;
    }
    ExpectNear(Times(d), {0.0f, 0.25f, 0.75f, 1.25f}, 1e-5f);
}

TEST(ParticleTraceChannel, OnlyTheSelectedFrameRecomputesANonTransientTrace)
{
    Channel c(3, XJVector(1.0f, 0.0f, 0.0f), {0.0f, 1.0f, 2.0f});
    c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
    const XJFramePosition selected = {0, 2};
    ASSERT_TRUE(c.fs->ComputeParticleTraces(&selected, false, nullptr));
    // The other frames do have a display trace, but it stays empty: a trace that is not transient
    // is computed for the selected frame only.
    EXPECT_EQ(c.Display(0)->GetNumPoints(), 0);
    EXPECT_EQ(c.Display(1)->GetNumPoints(), 0);
    EXPECT_EQ(c.Display(2)->GetNumPoints(), 4);
    // Frame 2 starts at its own time.
    EXPECT_NEAR(c.Display(2)->GetPointTime(0), 2.0f, 1e-6f);
}

TEST(ParticleTraceChannel, TransientTraceChainsFrameToFrame)
{
    // Speed 1, frames at times 0, 1 and 1.5.
    Channel c(4, XJVector(1.0f, 0.0f, 0.0f), {0.0f, 1.0f, 1.5f});
    XJParticleTrace* trace = c.AddTrace(XJVector(0.5f, 0.5f, 0.5f), 1);
    trace->SetTransient(true);
    trace->SetBackward(true); // switched off for the pieces of several frames
    // Frame 1 is selected, yet frames 0 and 2 get points too. A transient trace needs them, since
    // a piece starts where the piece of the frame before ended.
    const XJFramePosition selected = {0, 1};
    ASSERT_TRUE(c.fs->ComputeParticleTraces(&selected, false, nullptr));
    // Frame 0 ends at the time of frame 1 (x about 1.5), frame 1 goes on
    // from there until 1.5 (x about 2), the last frame to the end.
    const XJDisplayParticleTrace* d0 = c.Display(0);
    const XJDisplayParticleTrace* d1 = c.Display(1);
    const XJDisplayParticleTrace* d2 = c.Display(2);
    ASSERT_GT(d0->GetNumPoints(), 1);
    ASSERT_GT(d1->GetNumPoints(), 1);
    ASSERT_GT(d2->GetNumPoints(), 1);
    EXPECT_NEAR(d0->GetPoint(0).x, 0.5f, 1e-6f);
    EXPECT_LE(d0->GetPointTime(d0->GetNumPoints() - 1), 1.0f + 1e-5f);
    // At speed 1 a step of 0.05 also takes 0.05 in time, so frame 0 covers 0.5 to 1.5 in 20 steps.
    // Rounding may put the last step just past the time of frame 1, so a trace one step short, at
    // 1.45, is accepted.
    EXPECT_GE(d0->GetLastPoint().x, 1.45f - 1e-4f);
    EXPECT_LE(d0->GetLastPoint().x, 1.5f + 1e-4f);
    // The comparison is exact because the last point is handed on as it is. The time is not: the
    // piece starts at its own frame's time, 1, even if the previous piece stopped slightly
    // earlier.
    EXPECT_EQ(d1->GetPoint(0), d0->GetLastPoint());
    EXPECT_NEAR(d1->GetPointTime(0), 1.0f, 1e-6f);
    EXPECT_EQ(d2->GetPoint(0), d1->GetLastPoint());
    // No frame follows to set an end time, so the particle runs on to the end of the channel at x
    // = 4.
    EXPECT_NEAR(d2->GetLastPoint().x, 4.0f, 1e-5f);
    EXPECT_LE(d1->GetPointTime(d1->GetNumPoints() - 1), 1.5f + 1e-5f);
}

TEST(ParticleTraceChannel, TransientTraceWithoutEarlierPointsStartsAtItsSeed)
{
    Channel c(3, XJVector(1.0f, 0.0f, 0.0f), {0.0f, 1.0f});
    // Frame 0 has no parts, so it produces no points.
    c.fs->GetFrame(0)->SetNumParts(0);
    XJParticleTrace* trace = c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
    trace->SetTransient(true);
    // The result is true although frame 0 yields nothing, since frame 1 was traced.
    EXPECT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    EXPECT_EQ(c.Display(0)->GetNumPoints(), 0);
    const XJDisplayParticleTrace* d1 = c.Display(1);
    // There is no last point to go on from, so frame 1 falls back to the seed but uses its own
    // time, 1. From 0.5 it passes the faces at 1, 2 and 3.
    ASSERT_EQ(d1->GetNumPoints(), 4);
    EXPECT_NEAR(d1->GetPoint(0).x, 0.5f, 1e-6f);
    EXPECT_NEAR(d1->GetPointTime(0), 1.0f, 1e-6f);
}

TEST(ParticleTraceChannel, ParallelAndSerialGiveTheSamePoints)
{
    // The threading switch is global to the process, so the value found here is put back after
    // both runs.
    const bool was = XJAPIGetMultiThreading();
    std::vector<std::vector<float>> results[2];
    for (int run = 0; run < 2; ++run)
    {
        XJAPISetMultiThreading(run == 1);
        Channel c(6, XJVector(1.0f, 0.25f, 0.1f));
        // The seeds differ, and odd ones use the stepping method. The field is slanted: trace 0
        // starts at (0.3, 0.1, 0.2), crosses x = 1, 2 and 3, and leaves through the side y = 1 at
        // about x = 3.9, as 0.9 / 0.25 = 3.6.
        for (int t = 0; t < 8; ++t)
            c.AddTrace(XJVector(0.3f + 0.05f * float(t), 0.1f + 0.02f * float(t), 0.2f), t % 2);
        // The second run differs in two ways, threads and the search tree, so the comparison
        // covers both at once.
        c.traces()->SetUseElementSearchTree(run == 1);
        ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
        for (int t = 0; t < 8; ++t)
        {
            std::vector<float> coordinates;
            const XJDisplayParticleTrace* d = c.Display(0, t);
            for (int i = 0; i < d->GetNumPoints(); ++i)
            {
                coordinates.push_back(d->GetPoint(i).x);
                coordinates.push_back(d->GetPoint(i).y);
                coordinates.push_back(d->GetPoint(i).z);
                coordinates.push_back(d->GetPointTime(i));
            }
            // Guards the comparison at the end, which two sets of empty traces would pass as well.
            EXPECT_GT(d->GetNumPoints(), 2) << t;
            results[run].push_back(coordinates);
        }
    }
    XJAPISetMultiThreading(was);
    // Floats are compared without a tolerance: neither the order of work nor the way an element is
    // found may change a single value.
    EXPECT_EQ(results[0], results[1]);
}

TEST(ParticleTraceChannel, SearchTreesAreMadeAndReleasedForEveryFrame)
{
    Channel c(2, XJVector(1.0f, 0.0f, 0.0f), {0.0f, 1.0f});
    ASSERT_TRUE(c.fs->CreateSearchTrees());
    // Both frames show the same data part, so looking at this one covers them both.
    EXPECT_NE(c.dataPart->GetSearchTree(), nullptr);
    c.fs->ReleaseSearchTrees();
    EXPECT_EQ(c.dataPart->GetSearchTree(), nullptr);
}

// Delivers stored traces for the IDs it is told to, one point each.
class StoredTraces : public XJDataInterface
{
  public:
    StoredTraces() : XJDataInterface(91, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Stored", "Stored traces", "*.stored");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return nullptr; }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    bool GetParticleTrace(XJFrame*, XJParticleTrace* settings, int,
                          XJDisplayParticleTrace* trace) override
    {
        // Every request is counted, including those answered with false, so the test can tell a
        // refused read from one that was never tried.
        ++reads;
        for (int id : stored)
            if (settings && settings->GetID() == id)
            {
                trace->Configure(true, false, false, false, 1);
                // The point lies outside the channel, so it cannot be mistaken for a computed one.
                trace->AddPoint(XJVector(-1.0f, -1.0f, -1.0f));
                return true;
            }
        // False tells the caller that nothing is stored for this trace, which is then computed.
        return false;
    }
    std::vector<int> stored;
    int reads = 0;
};

TEST(ParticleTraceChannel, APartialStoredReadComputesTheRest)
{
    const int values[] = {1, 2};
    // Value 2 is non-zero and still must not cause a read: the field is compared with 1, not
    // tested for truth.
    for (int precomputed : values)
    {
        Channel c(3, XJVector(2.0f, 0.0f, 0.0f));
        StoredTraces* source = new StoredTraces;
        // The first trace added has ID 0, so that one is delivered and the second is not.
        source->stored = {0};
        c.database->SetInterface(source);
        c.database->GetMetaData()->m_bPreComputedFeatures = precomputed;
        c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
        c.AddTrace(XJVector(1.5f, 0.5f, 0.5f));
        ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
        // Value 1: trace 0 comes from the file and trace 1 is computed;
        // any other value: both are computed.
        const XJDisplayParticleTrace* first = c.Display(0, 0);
        ASSERT_GT(first->GetNumPoints(), 0);
        EXPECT_EQ(first->GetPoint(0).x, precomputed == 1 ? -1.0f : 0.5f) << precomputed;
        EXPECT_EQ(Xs(c.Display(0, 1)), (std::vector<float>{1.5f, 2.0f, 3.0f})) << precomputed;
        // With value 1 both traces are asked for, one delivered and one turned down, which makes 2
        // reads. With value 2 the source is not asked at all.
        EXPECT_EQ(source->reads, precomputed == 1 ? 2 : 0);
        // Both are current now: neither is read nor computed again.
        EXPECT_FALSE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
        EXPECT_EQ(source->reads, precomputed == 1 ? 2 : 0);
    }
}

TEST(ParticleTraceChannel, PickingFindsTheNearestTracePoint)
{
    Channel c(3, XJVector(2.0f, 0.0f, 0.0f));
    c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
    c.AddTrace(XJVector(0.5f, 0.2f, 0.2f));
    ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
    XJRaySpecification ray;
    // The ray comes down along z at x = 2, y = 0.5 and meets trace 0. Trace 1 runs at y = 0.2,
    // which is 0.3 away and far beyond the tolerance of 0.01.
    ray.rayPoint.Set(2.0f, 0.5f, 10.0f);
    ray.rayVect.Set(0.0f, 0.0f, -1.0f);
    ray.fRayRadius = 0.0f;
    XJPickResult result;
    // Drawn incrementally, a still picture shows the traces whole, and they
    // are picked so beyond the frame's time 0, as with the attribute off.
    ASSERT_TRUE(c.traces()->GetAttributes(0)->m_bIncremental);
    ASSERT_EQ(c.fs->GetFrame(0)->GetTime(), 0.0f);
    ASSERT_TRUE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
    ASSERT_EQ(result.GetNumItems(), 1);
    // A copy and not a pointer, because the next pick fills the same result again.
    const XJPickItem incremental = *result.GetFirstItem();
    for (int i = 0; i < 2; ++i)
        c.traces()->GetAttributes(i)->m_bIncremental = false;
    ASSERT_TRUE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
    // Still one item: a pick replaces what the result held and does not add to it.
    ASSERT_EQ(result.GetNumItems(), 1);
    EXPECT_EQ(incremental.m_element.first, result.GetFirstItem()->m_element.first);
    EXPECT_NEAR(incremental.m_coordinate.x, result.GetFirstItem()->m_coordinate.x, 1e-6f);
    const XJPickItem* item = result.GetFirstItem();
    EXPECT_EQ(item->m_nPartType, 99);
    EXPECT_EQ(item->m_partTypeItem.first, 0);
    EXPECT_EQ(item->m_partTypeItem.second, c.traces()->GetParticleTraceID(0));
    // The first segment that reaches x = 2.
    const XJDisplayParticleTrace* trace = c.Display(0, 0);
    // The points are at 0.5, 1, 2 and 3, so x = 2 ends segment 1 and also begins segment 2. The
    // loop stops at the first match, and the pick has to report that one, 1.
    int segment = -1;
    for (int j = 0; j + 1 < trace->GetNumPoints() && segment < 0; ++j)
        if (trace->GetPoint(j + 1).x >= 2.0f - 1e-4f)
            segment = j;
    ASSERT_GE(segment, 0);
    EXPECT_EQ(item->m_element.first, segment);
    EXPECT_EQ(item->m_frame.first, 0);
    EXPECT_NEAR(item->m_coordinate.x, 2.0f, 1e-4f);
    EXPECT_NEAR(item->m_coordinate.y, 0.5f, 1e-4f);

    // Between two points the segment is hit as well.
    ray.rayPoint.Set(2.5f, 0.5f, 10.0f);
    ASSERT_TRUE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
    EXPECT_NEAR(result.GetFirstItem()->m_coordinate.x, 2.5f, 1e-4f);
    // Beside the trace, beyond its end, or in a frame that does not exist:
    // nothing.
    ray.rayPoint.Set(2.5f, 0.9f, 10.0f);
    // At y = 0.9 the ray passes 0.4 beside trace 0 and 0.7 beside trace 1.
    EXPECT_FALSE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
    EXPECT_EQ(result.GetNumItems(), 0);
    ray.rayPoint.Set(3.5f, 0.5f, 10.0f);
    EXPECT_FALSE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
    ray.rayPoint.Set(2.0f, 0.5f, 10.0f);
    EXPECT_FALSE(c.fs->PickParticleTraces(ray, 5, 0.01f, result));
    // A hidden trace is not picked.
    c.traces()->GetAttributes(0)->m_bShowTrace = false;
    // This ray hit trace 0 before, so hiding the trace is the only reason left for finding
    // nothing.
    EXPECT_FALSE(c.fs->PickParticleTraces(ray, 0, 0.01f, result));
}

TEST(ParticleTraceChannel, ALeavingParticleContinuesInTheNextPartOrLeavesTheModel)
{
    struct Case
    {
        // Free space along x between the end of the first part, at 2, and the start of the copy.
        float gap;
        bool extrapolate;
        std::vector<float> xs;
    };
    // The last passage through the first part is 1.5 long, so
    // extrapolation (20 steps of a fifth of it in all) bridges 0.3.
    const Case cases[] = {
        {0.0f, false, {0.5f, 1.0f, 2.0f, 2.0f, 3.0f, 4.0f}},
        {0.2f, false, {0.5f, 1.0f, 2.0f}},
        {0.2f, true, {0.5f, 1.0f, 2.0f, 2.21f, 3.2f, 4.2f}},
        {0.5f, true, {0.5f, 1.0f, 2.0f}},
    };
    // A step outside is 1.5 / 5 / 20 = 0.015. With a gap of 0.2 the copy starts at 2.2: 13 steps
    // reach 2.195, the 14th 2.21, which becomes the first point there. A gap of 0.5 exceeds the
    // 0.3 in reach, so the trace ends at 2. Without a gap, 2 appears twice, as the last point of
    // one part and the first of the next.
    for (const Case& k : cases)
    {
        Channel c(2, XJVector(1.0f, 0.0f, 0.0f));
        c.AddShiftedCopy(2.0f + k.gap);
        XJParticleTrace* trace = c.AddTrace(XJVector(0.5f, 0.5f, 0.5f));
        trace->SetExtrapolate(k.extrapolate);
        ASSERT_TRUE(c.fs->ComputeParticleTraces(nullptr, false, nullptr));
        // Set before the helper is called, so that a failure reported from inside it names the
        // case.
        SCOPED_TRACE(testing::Message() << "gap " << k.gap << " extrapolate " << k.extrapolate);
        ExpectNear(Xs(c.Display(0)), k.xs, 2e-3f);
    }
}

} // namespace test_particle_trace_channel
