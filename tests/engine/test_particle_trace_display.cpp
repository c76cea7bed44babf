// A frame's display particle trace: its points and times, the time range
// kept up to date, and the tubes and ribbons made from the points.
#include "XJOColorLegend.h"
#include "XJODerivedObjects.h"
#include "XJONumericArrays.h"
#include "XJOParticleTrace.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_particle_trace_display
{

// A trace along x with the given times, one unit per point.
void Fill(XJDisplayParticleTrace& trace, const std::vector<float>& times)
{
    // A failed ASSERT leaves Fill only, and the calling test runs on with a half-filled trace. The
    // macro also needs a function that returns void, so Fill cannot return a status without
    // changing its checks.
    ASSERT_TRUE(trace.Configure(true, false, false, false, int(times.size()), true));
    for (size_t i = 0; i < times.size(); ++i)
    {
        // AddPoint hands back the index of the new point, and SetTime needs that index, so the
        // point must exist before its time is set.
        const int index = trace.AddPoint(XJVector(float(i), 0.0f, 0.0f));
        ASSERT_EQ(index, int(i));
        trace.SetTime(index, times[i]);
    }
}

TEST(DisplayParticleTrace, TimeIndex)
{
    XJDisplayParticleTrace trace;
    Fill(trace, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    // Between two times the lower index wins, so 2.5 gives 2, while an exact hit gives its own
    // index, the last time included. Times before 0 or after 4 give -1 and are not clamped to the
    // nearest end.
    const struct
    {
        float t;
        int index;
    } cases[] = {{-0.5f, -1}, {0.0f, 0}, {2.5f, 2}, {3.0f, 3}, {4.0f, 4}, {4.5f, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(trace.GetTimeIndex(c.t), c.index) << c.t;
    XJDisplayParticleTrace empty;
    // Without points there is no time to match, so the lookup gives -1, and the end time below
    // falls back to 0.
    EXPECT_EQ(empty.GetTimeIndex(1.0f), -1);
    EXPECT_FLOAT_EQ(trace.GetEndTime(), 4.0f);
    EXPECT_FLOAT_EQ(empty.GetEndTime(), 0.0f);
}

TEST(DisplayParticleTrace, TimeRangeFollowsTheTimes)
{
    XJDisplayParticleTrace trace;
    Fill(trace, {0.0f, 1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(trace.GetTimeRange().min, 0.0f);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().max, 3.0f);
    // The range remembers which point holds each extreme, so a change to that point can be told
    // from a change to another one.
    EXPECT_EQ(trace.GetTimeRange().maxID, 3);
    // Lowering the maximum makes the next largest the maximum.
    trace.SetTime(3, 0.5f);
    // The times are now 0, 1, 2, 0.5, so the maximum moves back to point 2. Widening the old range
    // by the new value alone would have left 3 standing.
    EXPECT_FLOAT_EQ(trace.GetTimeRange().max, 2.0f);
    EXPECT_EQ(trace.GetTimeRange().maxID, 2);
    // The new minimum sits in the middle of the trace: the times need not ascend for the range to
    // be right.
    trace.SetTime(1, -1.0f);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().min, -1.0f);
    EXPECT_EQ(trace.GetTimeRange().minID, 1);

    // A count mismatch changes nothing; a good set recomputes the range.
    XJVectorArray points;
    XJFloatArray times, scalars;
    // Ten points and ten times but only nine scalars: the missing tenth scalar is the mismatch
    // that the first Set must refuse.
    for (int i = 0; i < 10; ++i)
    {
        points.SetGrow(i, XJVector(float(i), 1.0f, 0.0f));
        times.SetGrow(i, float(10 + i));
        if (i < 9)
            scalars.SetGrow(i, float(i));
    }
    EXPECT_FALSE(trace.Set(points, &times, &scalars, nullptr));
    // The trace still has the four points from Fill and their maximum of 2, so Set has to check
    // the counts before it overwrites anything.
    EXPECT_EQ(trace.GetNumPoints(), 4);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().max, 2.0f);
    // A null array means the trace has no such values and is not a mismatch. The range then comes
    // from the new times 10 to 19, with nothing left of the old -1 to 2.
    ASSERT_TRUE(trace.Set(points, &times, nullptr, nullptr));
    EXPECT_EQ(trace.GetNumPoints(), 10);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().min, 10.0f);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().max, 19.0f);
    EXPECT_FALSE(trace.HasScalars());
}

// Attributes for drawing in 3D with an absolute feature size of 0.1, so that the expected radius
// does not hang on the scene size passed to the compute. Style 1 makes tubes, 2 spheres and 3
// ribbons.
XJParticleTraceAttributes Tubes(int style = 1, int sides = 12)
{
    XJParticleTraceAttributes a;
    a.m_bDraw3DPrimitives = true;
    a.m_iDrawStyle = style;
    a.m_iNumTubeSides = sides;
    a.m_bRelativeFeatureSize = false;
    a.m_fFeatureSize = 0.1f;
    return a;
}

TEST(DisplayParticleTrace, TubeRingsAndQuads)
{
    // A tube ring has one vertex per side and a segment one quad per side. A ribbon ring has 8
    // vertices and 4 quads per segment even though 12 sides are asked for, so the side count does
    // not reach ribbons.
    const struct
    {
        int style;
        int points;
        int ringSize;
        int quadsPerSegment;
    } cases[] = {{1, 2, 12, 12}, {1, 5, 12, 12}, {3, 5, 8, 4}, {1, 1, 12, 0}};
    for (const auto& c : cases)
    {
        XJDisplayParticleTrace trace;
        std::vector<float> times;
        for (int i = 0; i < c.points; ++i)
            times.push_back(float(i));
        Fill(trace, times);
        ASSERT_TRUE(trace.ComputeTessellatedGeometry(Tubes(c.style), nullptr, nullptr, 10.0f));
        const XJDisplayParticleTraceGeometry* g = trace.GetGeometry();
        // The geometry exists even for the trace of one point; it is merely empty. A null pointer
        // therefore does not stand for "no rings" here.
        ASSERT_NE(g, nullptr);
        // A ring needs a direction, which a single point lacks. Five points give 5 rings: as a
        // tube 60 vertices and 48 quads, as a ribbon 40 vertices and 16 quads.
        const int rings = c.points >= 2 ? c.points : 0;
        EXPECT_EQ(g->GetNumRings(), rings) << c.style << " " << c.points;
        EXPECT_EQ(int(g->m_vertices.size()), rings * c.ringSize);
        // Quads join neighbouring rings, one segment fewer than there are rings. The test for zero
        // rings keeps the expected count from turning negative.
        EXPECT_EQ(g->GetNumQuads(), rings > 0 ? (rings - 1) * c.quadsPerSegment : 0);
        // Every quad index names a vertex.
        for (int index : g->m_indices)
            EXPECT_LT(index, int(g->m_vertices.size()));
    }
}

TEST(DisplayParticleTrace, TubeVerticesLieAtTheRadius)
{
    XJDisplayParticleTrace trace;
    Fill(trace, {0.0f, 1.0f, 2.0f});
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(Tubes(), nullptr, nullptr, 10.0f));
    const XJDisplayParticleTraceGeometry* g = trace.GetGeometry();
    ASSERT_NE(g, nullptr);
    for (int k = 0; k < 12; ++k)
    {
        // Vertices are stored ring by ring, so 12 to 23 form the ring of the middle point at (1,
        // 0, 0). The trace runs along x, so the ring keeps x at 1 and its distance from the axis
        // lies in y and z alone.
        const XJVector& v = g->m_vertices[size_t(12 + k)];
        EXPECT_NEAR(v.x, 1.0f, 1e-5f);
        EXPECT_NEAR(std::sqrt(v.y * v.y + v.z * v.z), 0.1f, 1e-5f);
        // Normals run parallel to the vertices, with the same index for both, and have unit length
        // whatever the radius.
        EXPECT_NEAR(g->m_normals[size_t(12 + k)].GetLength(), 1.0f, 1e-5f);
    }
}

TEST(DisplayParticleTrace, DoubledPointGetsNoRing)
{
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(trace.Configure(true, false, false, false, 4));
    // Points 1 and 2 coincide, so the segment between them has no direction from which a ring
    // could be placed.
    const XJVector points[] = {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 0, 0),
                               XJVector(2, 0, 0)};
    for (const XJVector& p : points)
        trace.AddPoint(p);
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(Tubes(), nullptr, nullptr, 10.0f));
    const XJDisplayParticleTraceGeometry* g = trace.GetGeometry();
    ASSERT_NE(g, nullptr);
    // Four points give three rings, so the ring count may not be taken from the point count, nor a
    // ring's place from its point index; m_firstVertex gives the place.
    EXPECT_EQ(g->GetNumRings(), 3);
    // The first of the two equal points has no ring of its own.
    EXPECT_EQ(g->m_firstVertex[1], g->m_firstVertex[2]);
}

TEST(DisplayParticleTrace, HalfTurnUsesTheBisectorZ)
{
    // Opposite directions cancel when added and leave no vector to normalise, so a fixed z axis
    // has to stand in for the bisector.
    EXPECT_EQ(XJDisplayParticleTraceGeometry::Bisector(XJVector(1, 0, 0), XJVector(-1, 0, 0)),
              XJVector(0.0f, 0.0f, 1.0f));
    // The ordinary case for comparison: x and y add up to (1, 1, 0), whose unit vector has
    // 1/sqrt(2) = 0.7071 in both places.
    const XJVector b =
        XJDisplayParticleTraceGeometry::Bisector(XJVector(1, 0, 0), XJVector(0, 1, 0));
    EXPECT_NEAR(b.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(b.y, 0.70710678f, 1e-6f);
    // A trace turning back on itself still gets a full ring at the turn.
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(trace.Configure(true, false, false, false, 3));
    trace.AddPoint(XJVector(0, 0, 0));
    trace.AddPoint(XJVector(1, 0, 0));
    // The last point equals the first, but not its neighbour, so it still gets a ring; only a
    // point repeated directly after itself loses one.
    trace.AddPoint(XJVector(0, 0, 0));
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(Tubes(), nullptr, nullptr, 10.0f));
    const XJDisplayParticleTraceGeometry* g = trace.GetGeometry();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNumRings(), 3);
    // The ring stands at right angles to the bisector, here the z axis, and vertices 12 to 23
    // belong to the turning point.
    for (int k = 0; k < 12; ++k)
    {
        // The ring at the turn lies in the plane z = 0 around (1, 0, 0).
        EXPECT_NEAR(g->m_vertices[size_t(12 + k)].z, 0.0f, 1e-5f);
    }
}

TEST(DisplayParticleTrace, NeedsGeometryUpdate)
{
    const float scene = 10.0f;
    XJDisplayParticleTrace trace;
    Fill(trace, {0.0f, 1.0f, 2.0f});
    XJParticleTraceAttributes plain;
    EXPECT_FALSE(trace.NeedsGeometryUpdate(plain, scene)); // lines, no geometry
    XJParticleTraceAttributes tubes = Tubes();
    // Tubes are wanted and no geometry has been made yet, so an update is due whatever the sizes
    // are.
    EXPECT_TRUE(trace.NeedsGeometryUpdate(tubes, scene));
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(tubes, nullptr, nullptr, scene));
    EXPECT_FALSE(trace.NeedsGeometryUpdate(tubes, scene));

    // Each variant differs from the computed attributes in one member, so a wrong answer below
    // points to the member that was overlooked.
    XJParticleTraceAttributes bigger = tubes;
    bigger.m_fFeatureSize = 0.2f;
    XJParticleTraceAttributes ribbons = tubes;
    ribbons.m_iDrawStyle = 3;
    XJParticleTraceAttributes spheres = tubes;
    spheres.m_iDrawStyle = 2;
    XJParticleTraceAttributes flat = tubes;
    // Here the drawing no longer wants tubes, yet the answer is still true, because the rings that
    // exist have to be dropped.
    flat.m_bDraw3DPrimitives = false;
    XJParticleTraceAttributes relative = tubes;
    relative.m_bRelativeFeatureSize = true;
    const struct
    {
        const XJParticleTraceAttributes* attributes;
        float scene;
        bool expected;
    } cases[] = {{&tubes, scene, false},       {&bigger, scene, true}, {&ribbons, scene, true},
                 {&spheres, scene, true},      {&flat, scene, true},   {&relative, scene, true},
                 {&tubes, 2.0f * scene, false}};
    // The last case doubles the scene and still needs no update: with an absolute feature size the
    // radius does not follow the scene.
    for (const auto& c : cases)
        EXPECT_EQ(trace.NeedsGeometryUpdate(*c.attributes, c.scene), c.expected)
            << c.attributes->m_iDrawStyle << " " << c.attributes->m_fFeatureSize;
    // Spheres need no rings: the update drops them.
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(spheres, nullptr, nullptr, scene));
    // The compute reported success and yet left no geometry, so a caller must test the pointer and
    // not rely on the return value.
    EXPECT_EQ(trace.GetGeometry(), nullptr);
    // A relative size depends on the scene: feature size 0.1 in a scene of 100 gives a radius of
    // 0.06, not 0.1.
    EXPECT_FLOAT_EQ(XJDisplayParticleTrace::GetFeatureRadius(relative, 100.0f), 0.1f * 0.6f);
}

} // namespace test_particle_trace_display

namespace test_particle_trace_display
{

TEST(ParticleTraceDrawing, ArrowTexels)
{
    // The buffer starts at 7, a value that no case expects, so a texel the function fails to write
    // shows up, also where the background should be 0.
    std::vector<uint8_t> texels(64 * 64, 7);
    XJParticleTraceMakeArrowTexels(texels.data());
    // Texels are stored by row, 64 to a row. Along row 11 the layers can be read from the middle
    // outward: column 11 holds 255, then 208, 112 and 16 at columns 10, 9 and 8. The last entries
    // lie outside the arrow and hold 0.
    const struct
    {
        int row;
        int column;
        int value;
    } cases[] = {
        // Each layer's row widens by a texel every second row down from
        // its top; an outer layer shows only where inner ones left room.
        {52, 31, 255}, {52, 32, 160}, {53, 31, 208}, {11, 31, 255}, {11, 11, 255},
        {11, 10, 208}, {11, 9, 112},  {11, 8, 16},   {6, 6, 16},    {6, 5, 0},
        {5, 31, 0},    {58, 31, 0},   {30, 60, 0},
    };
    // The cast to int makes a failure print a number; a uint8_t would be printed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(int(texels[size_t(c.row * 64 + c.column)]), c.value) << c.row << " " << c.column;
    // Symmetric about column 31.
    for (int row = 0; row < 64; ++row)
        for (int d = 1; d < 29; ++d)
            EXPECT_EQ(texels[size_t(row * 64 + 31 - d)], texels[size_t(row * 64 + 31 + d)])
                << row << " " << d;
}

TEST(ParticleTraceDrawing, TimelineSamples)
{
    std::vector<float> all;
    // A hundred points over 0 to 9.9 lie 9.9 / 99 = 0.1 apart, since the spacing divides by the
    // intervals and not by the points.
    EXPECT_EQ(XJParticleTraceTimelineSamples(0.0f, 9.9f, 100, 1, 0, 100.0f, all), 100);
    for (size_t s = 1; s < all.size(); ++s)
        EXPECT_NEAR(all[s] - all[s - 1], 0.1f, 1e-5f);
    std::vector<float> tenth;
    // Every tenth point gives 0, 1, up to 9, which is ten samples; the end at 9.9 is added as the
    // eleventh, although it is off the stride.
    EXPECT_EQ(XJParticleTraceTimelineSamples(0.0f, 9.9f, 100, 10, 0, 100.0f, tenth), 11);
    EXPECT_NEAR(tenth[1], 1.0f, 1e-5f);
    EXPECT_NEAR(tenth.back(), 9.9f, 1e-5f);
    std::vector<float> shifted;
    // A shift of 3 starts the stride at point 3, so the first sample is at 3 * 0.1 = 0.3.
    XJParticleTraceTimelineSamples(0.0f, 9.9f, 100, 10, 3, 100.0f, shifted);
    EXPECT_NEAR(shifted.front(), 0.3f, 1e-5f);
    std::vector<float> early;
    // Samples after 2.05 are left out, leaving 0, 1 and 2. The end at 9.9 is not added when it
    // lies beyond that limit.
    EXPECT_EQ(XJParticleTraceTimelineSamples(0.0f, 9.9f, 100, 10, 0, 2.05f, early), 3);
    std::vector<float> none;
    // A single point has no interval, and its spacing would be 1 / 0, so the result is no samples
    // at all.
    EXPECT_EQ(XJParticleTraceTimelineSamples(0.0f, 1.0f, 1, 1, 0, 5.0f, none), 0);
}

TEST(ParticleTraceDrawing, CometTailFadesAndNarrowsTowardTheHead)
{
    // Half a time unit behind the head, alpha has dropped by half, from 0.9 to 0.45, and the width
    // has grown to 1 + 0.5 * 1.5 = 1.75. A full unit behind, alpha is 0 and the width 2.5.
    const struct
    {
        float pointTime;
        float alpha;
        float width;
    } cases[] = {{5.0f, 0.9f, 1.0f}, {4.5f, 0.45f, 1.75f}, {4.0f, 0.0f, 2.5f}};
    for (const auto& c : cases)
    {
        // No case expects a negative result, so -1 exposes an output that was never written.
        float alpha = -1.0f, width = -1.0f;
        XJParticleTraceCometTail(5.0f, c.pointTime, 4.0f, 1.0f, 1.0f, 1.5f, &alpha, &width);
        EXPECT_NEAR(alpha, c.alpha, 1e-6f) << c.pointTime;
        EXPECT_NEAR(width, c.width, 1e-6f) << c.pointTime;
    }
}

// The ranges answer only for the result the trace maps; an undefined vector
// has no length to count.
TEST(DisplayParticleTrace, MappedRangesAnswerForTheMappedResultOnly)
{
    XJParticleTrace record;
    // The scalar and vector results get different IDs, so that a range call that looks at the
    // wrong one of the two fails below.
    record.SetMappedScalarResultID(XJResultID(4, 0));
    record.SetMappedVectorResultID(XJResultID(7, 1));
    XJDisplayParticleTrace trace;
    trace.SetParticleTrace(record);
    ASSERT_TRUE(trace.Configure(false, true, true, false, 3));
    const float scalars[] = {2.0f, -1.0f, 5.0f};
    // The lengths are 5, undefined and 1. Were the middle vector counted, its huge x would take
    // over the maximum.
    const XJVector vectors[] = {XJVector(3, 4, 0), XJVector(3.4028235e38f, 0, 0), XJVector(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(trace.AddPoint(XJVector(float(i), 0, 0)), i);
        trace.SetPointScalar(i, scalars[i]);
        trace.SetPointVector(i, vectors[i]);
    }
    XJFloatRangeIds range;
    ASSERT_TRUE(trace.GetMapScalarRange(XJResultID(4, 0), range));
    EXPECT_FLOAT_EQ(range.min, -1.0f);
    EXPECT_EQ(range.minID, 1);
    EXPECT_FLOAT_EQ(range.max, 5.0f);
    EXPECT_EQ(range.maxID, 2);
    // Only the second part of the ID differs, and that is enough to refuse: both parts must match.
    EXPECT_FALSE(trace.GetMapScalarRange(XJResultID(4, 1), range));
    // The refused call also clears the range, which still held the answer of the previous call, so
    // a caller cannot go on with old numbers.
    EXPECT_FALSE(range.IsValid());

    ASSERT_TRUE(trace.GetMapVectorLengthRange(XJResultID(7, 1), range));
    EXPECT_FLOAT_EQ(range.min, 1.0f);
    EXPECT_EQ(range.minID, 2);
    EXPECT_FLOAT_EQ(range.max, 5.0f);
    EXPECT_EQ(range.maxID, 0);
    // This ID is mapped, but for scalars; the vector range does not accept it.
    EXPECT_FALSE(trace.GetMapVectorLengthRange(XJResultID(4, 0), range));

    XJDisplayParticleTrace plain;
    // A new trace maps no result, and asking with the ID (-1, -1) must not pass for a match.
    EXPECT_FALSE(plain.GetMapScalarRange(XJResultID(-1, -1), range));
}

// The legend a trace was coloured by belongs to the frame set, which may
// free it before the trace is computed again: a trace made anew names no
// legend until its compute takes the legend of the time, so tubes made
// after a failed compute are not coloured by a freed legend.
TEST(DisplayParticleTrace, ATraceMadeAnewForgetsTheLegendOfItsLastCompute)
{
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(trace.Configure(false, true, false, false, 2));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(trace.AddPoint(XJVector(float(i), 0, 0)), i);
        trace.SetPointScalar(i, float(i));
    }
    // A raw pointer, because the legend has to die in the middle of the test while the trace still
    // names it.
    auto* legend = new XJColorLegend;
    trace.SetColorLegend(legend);
    ASSERT_TRUE(trace.UpdateColorIndices(legend));
    ASSERT_EQ(trace.GetColorIndices().size(), 2u);
    delete legend;

    // The trace now points to freed memory, so Configure may only forget the legend and must not
    // look into it.
    ASSERT_TRUE(trace.Configure(false, true, false, false, 2));
    EXPECT_EQ(trace.GetColorLegend(), nullptr);
    // The indices go together with the legend, since they have a meaning only for the colours of
    // the legend they were made with.
    EXPECT_TRUE(trace.GetColorIndices().empty());
}

// Quads and bytes of the tube geometry: four bytes per float or int of its
// arrays; nothing without geometry.
TEST(DisplayParticleTrace, GeometryStatisticsCountQuadsAndBytes)
{
    XJDisplayParticleTrace trace;
    Fill(trace, {0.0f, 1.0f, 2.0f});
    // Starting at -1 shows that both outputs are set to 0 when there is no geometry, and not left
    // as they were.
    int quads = -1, bytes = -1;
    trace.GetGeometryStatistics(quads, bytes);
    EXPECT_EQ(quads, 0);
    EXPECT_EQ(bytes, 0);
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(Tubes(), nullptr, nullptr, 10.0f));
    const XJDisplayParticleTraceGeometry* g = trace.GetGeometry();
    ASSERT_NE(g, nullptr);
    trace.GetGeometryStatistics(quads, bytes);
    // Two segments of a twelve-sided tube.
    EXPECT_EQ(quads, 24);
    // Vertices and normals count three floats each, the other arrays one word per entry. With
    // three rings of 12 the first two alone make 3 * (36 + 36) = 216 words.
    const size_t words = 3 * (g->m_vertices.size() + g->m_normals.size()) + g->m_lastIndex.size() +
                         g->m_firstVertex.size() + g->m_texCoords.size() + g->m_indices.size();
    EXPECT_EQ(bytes, int(4 * words));
}

} // namespace test_particle_trace_display
