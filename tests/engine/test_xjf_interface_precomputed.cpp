// Derived objects an XJF file stores already computed: the text block of
// an item names, per state, the blocks the interface builds display parts
// and grids from.
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTextureBlock.h"

#include "XJFQuadModel.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_xjf_interface_precomputed
{
using namespace XJFTestFiles;

// A model of one quad (blocks 1 and 2) so that the file opens.
bool WriteModel(XJFParser& parser)
{
    return XJFQuadModel::WriteQuadModel(parser);
}

// Two triangles over four nodes at height z, as node and face-set block id.
bool WriteSurface(XJFParser& parser, int id, float z)
{
    // The node block and the face set share one id, so a single number in a text, such as 7, names
    // the whole surface. The height z is what lets a test tell two surfaces apart after they are
    // read back.
    XJFNodeBlock nodes(&parser, id);
    const float xyz[12] = {0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z};
    XJFIndexedFaceSetBlock faces(&parser, id);
    faces.SetNodeBlockID(id);
    faces.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIndices);
    // Indices into the four nodes, counted from 0. The polygons begin at positions 0 and 3 of this
    // list, so the first is nodes 0, 1, 2 and the second is nodes 0, 2, 3, sharing the diagonal.
    // Tests rely on the resulting counts: four values fit the nodes, two would fit the polygons.
    const int refs[6] = {0, 1, 2, 0, 2, 3};
    const int starts[2] = {0, 3};
    return nodes.SetNodes(xyz, 4, nullptr) && nodes.WriteBlock() &&
           faces.SetPolygons(refs, 6, starts, 2) && faces.WriteBlock();
}

// Stores one float per item in the order given. The same helper serves for scalars, contour
// values, grid flags and trace times, since all of them are one-dimensional result blocks told
// apart only by the field of the text that names them.
bool WriteValues(XJFParser& parser, int id, std::vector<float> values)
{
    XJFResultBlock block(&parser, id);
    block.SetDimension(1);
    // The mapping kept in the block is the same for every caller. What a part reports comes from
    // the text instead: block 20 reads back per node in one state and per polygon in another.
    block.SetMapping(0);
    block.SetMapToBlockID(1);
    bool ok = block.Allocate(int(values.size()), false, true);
    // The first failing step clears ok, which ends the loop and skips the write, so a partly
    // filled block is never written.
    for (size_t i = 0; ok && i < values.size(); ++i)
        ok = block.SetResult(int(i), -1, values[i]);
    return ok && block.WriteBlock();
}

// The x component grows by one per item, so each vector shows its position in the block: with v =
// (0, 0, 1), item 3 is (3, 0, 1).
bool WriteVectors(XJFParser& parser, int id, int count, const XJVector& v)
{
    XJFResultBlock block(&parser, id);
    block.SetDimension(3);
    block.SetMapping(0);
    block.SetMapToBlockID(1);
    bool ok = block.Allocate(count, false, true);
    for (int i = 0; ok && i < count; ++i)
        ok = block.SetResult(i, XJVector(v.x + float(i), v.y, v.z), -1);
    return ok && block.WriteBlock();
}

// A text refers to other blocks by number only, and writing it succeeds even when no block has
// that number. The failure test depends on this to name blocks that are absent.
bool WriteText(XJFParser& parser, int id, const char* text)
{
    XJFInternalStringBlock block(&parser, id);
    block.SetText(text);
    return block.WriteBlock();
}

// A file of the form with the model, the blocks the test writes and the
// texts; the interface opens it.
struct File
{
    // EXPECT_TRUE is used because the ASSERT macros return from the function, which a constructor
    // does not allow. A failed setup is therefore reported, but the test goes on to its own
    // checks.
    explicit File(Form form) : writer(form) { EXPECT_TRUE(writer.created && WriteModel(writer.parser)); }
    bool Open()
    {
        // The writer is closed before the interface opens the same path; if closing fails, the
        // open is not tried and the test sees false. All blocks must be written before this call.
        return writer.Close() && xjf.Open(OneFile(writer.path), nullptr);
    }
    // Declared before the interface, so it is destroyed after it.
    Writer writer;
    XJDataXJFInterface xjf{nullptr};
};

// Gives an empty vector both for a missing result and for a result without values. A test that
// must tell these apart checks the result object itself first.
std::vector<float> Values(const XJDataPartScalarResult* data)
{
    const XJFloatArray* values = data ? data->GetValues() : nullptr;
    return values ? std::vector<float>(values->GetData(), values->GetData() + values->GetNumItems())
                  : std::vector<float>();
}

TEST(XjfIfPrecomputed, CutPlanePartsAndGridComeBackPerState)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        File f(form);
        XJFParser& p = f.writer.parser;
        // Different heights show which block a part was built from: z is 2 for block 7 and 3 for
        // block 8.
        ASSERT_TRUE(WriteSurface(p, 7, 2.0f) && WriteSurface(p, 8, 3.0f));
        ASSERT_TRUE(WriteValues(p, 20, {1, 2, 3, 4}) && WriteValues(p, 21, {5, 6, 7, 8}) &&
                    WriteVectors(p, 22, 4, XJVector(0, 0, 1)));
        // The grid of state 3: 2 x 3 points, their flags and scalars.
        XJFNodeBlock grid(&p, 12);
        // The first grid index runs fastest: the points are (0,0), (1,0), (0,1), (1,1), (0,2),
        // (1,2). Point 5 is thus i = 1, j = 2, with y = 2.
        const float xyz[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0};
        ASSERT_TRUE(grid.SetNodes(xyz, 6, nullptr) && grid.WriteBlock());
        ASSERT_TRUE(WriteValues(p, 13, {1, 0, 1, 1, 1, 0}) &&
                    WriteValues(p, 14, {10, 11, 12, 13, 14, 15}));
        // A second cut plane in the same file, with the same state number 1 but surface 8. A
        // lookup that ignored the item's ID could pick up this entry instead of that of plane 5.
        ASSERT_TRUE(WriteText(p, 100000, "%CUTPLANE 4 1\n1 1 8,-1,-1,-1 \n"));
        // The heading gives the item's ID and its number of state lines, here 5 and 3. A state
        // line holds the state, the number of parts and one comma list per part: surface, scalar,
        // contour and vector block, then the mapping, with -1 for a block left out. State 3 has
        // two parts, the list from 7 and the bare 8. After GRID: come the point block, the two
        // point counts, and the flag, scalar and vector blocks.
        ASSERT_TRUE(WriteText(p, 100001, "%CUTPLANE 5 3\n"
                                         "1 1 7,20,-1,-1,6 \n"
                                         "3 2 7,20,21,22,1 8 GRID: 12,2,3,13,14,-1\n"
                                         "4 0 \n"));
        ASSERT_TRUE(f.Open()) << Description(f.xjf);

        XJCutPlane settings;
        settings.SetID(5);
        settings.SetNormal(XJVector(0, 0, 2));
        // These IDs differ from the block numbers 20 to 22 on purpose of the checks below: the
        // text locates the values, while the settings supply the result IDs that the part carries.
        settings.SetMappedScalarResultID(XJResultID(31, -1));
        settings.SetContourLinesResultID(XJResultID(32, -1));
        settings.SetMappedVectorResultID(XJResultID(33, 2));

        XJDisplayCutPlane display;
        // State 3 selects the line of the text; 9 is the ID the parts are given, unrelated to any
        // block number.
        ASSERT_TRUE(f.xjf.GetCutPlane(nullptr, &settings, 3, 9, &display)) << Description(f.xjf);
        ASSERT_EQ(display.GetNumParts(), 2);
        const XJPart* part = display.GetPart(0);
        EXPECT_EQ(part->GetPartKind(), XJPart::kCutPlane);
        EXPECT_EQ(part->GetID(), 9);
        ASSERT_NE(part->GetPartIFS(), nullptr);
        EXPECT_EQ(part->GetPartIFS()->GetNumPolygons(), 2);
        EXPECT_EQ(part->GetDisplayNodes()->GetNumNodes(), 4);
        EXPECT_FLOAT_EQ(part->GetDisplayNodes()->GetNodes()->GetCoordinates()[2].z, 2.0f);
        // The plane's own normal on every polygon, not one from the nodes.
        ASSERT_EQ(part->GetDisplayNodes()->GetNumPolygonNormals(), 2);
        ASSERT_NE(part->GetScalarResult(), nullptr);
        EXPECT_EQ(part->GetScalarResult()->GetResultID(), XJResultID(31, -1));
        const XJDataPartScalarResult* scalar = part->GetScalarResult()->GetDataPartResult();
        EXPECT_EQ(scalar->GetMapping(), XJ_RM_PER_NODE);
        EXPECT_EQ(Values(scalar), std::vector<float>({1, 2, 3, 4}));
        ASSERT_NE(part->GetContourLines(), nullptr);
        EXPECT_EQ(part->GetContourLines()->GetResultID(), XJResultID(32, -1));
        EXPECT_EQ(Values(part->GetContourLines()->GetDataPartResult()),
                  std::vector<float>({5, 6, 7, 8}));
        ASSERT_EQ(part->GetNumVectorResults(), 1);
        EXPECT_EQ(part->GetVectorResult(0)->GetResultID(), XJResultID(33, 2));
        const XJVectorArray* vectors = part->GetVectorResult(0)->GetDataPartResult()->GetVectors();
        ASSERT_NE(vectors, nullptr);
        ASSERT_EQ(vectors->GetNumItems(), 4);
        // Item 3 was written with x = 0 + 3, so this also checks that the order of the vectors is
        // kept.
        EXPECT_FLOAT_EQ((*vectors)[3].x, 3.0f);
        // An entry without a fifth field and without results.
        const XJPart* second = display.GetPart(1);
        EXPECT_EQ(second->GetScalarResult(), nullptr);
        EXPECT_EQ(second->GetNumVectorResults(), 0);
        EXPECT_FLOAT_EQ(second->GetDisplayNodes()->GetNodes()->GetCoordinates()[0].z, 3.0f);

        const XJCutPlaneGrid* g = display.GetGrid();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_iNumI, 2);
        EXPECT_EQ(g->m_iNumJ, 3);
        EXPECT_FLOAT_EQ(g->m_pPoints[5].y, 2.0f);
        // The flags are stored as floats 1, 0, 1, 1, 1, 0 and come back as booleans, one per grid
        // point.
        const std::vector<bool> valid(g->m_pValid, g->m_pValid + 6);
        EXPECT_EQ(valid, std::vector<bool>({true, false, true, true, true, false}));
        ASSERT_NE(g->m_pScalars, nullptr);
        EXPECT_FLOAT_EQ(g->m_pScalars[4], 14.0f);
        EXPECT_EQ(g->m_pVectors, nullptr);

        // State 1 uses mapping 6 (per polygon): four values do not fit two
        // polygons, so the part carries the result without values.
        XJDisplayCutPlane first;
        ASSERT_TRUE(f.xjf.GetCutPlane(nullptr, &settings, 1, 0, &first));
        ASSERT_EQ(first.GetNumParts(), 1);
        const XJDataPartScalarResult* perPolygon =
            first.GetPart(0)->GetScalarResult()->GetDataPartResult();
        // Reads the same block 20 as state 3 did, so the mapping can only have come from the last
        // field of the entry, 6 here and 1 there. It also shows that the result object exists,
        // which the empty list below cannot show by itself.
        EXPECT_EQ(perPolygon->GetMapping(), XJ_RM_PER_POLYGON);
        EXPECT_TRUE(Values(perPolygon).empty());
        EXPECT_EQ(first.GetGrid(), nullptr);

        // A state line without parts succeeds empty; a state or an item
        // the file does not hold gives false and no error.
        XJDisplayCutPlane empty;
        EXPECT_TRUE(f.xjf.GetCutPlane(nullptr, &settings, 4, 0, &empty));
        EXPECT_EQ(empty.GetNumParts(), 0);
        XJDisplayCutPlane none;
        EXPECT_FALSE(f.xjf.GetCutPlane(nullptr, &settings, 2, 0, &none));
        settings.SetID(6);
        EXPECT_FALSE(f.xjf.GetCutPlane(nullptr, &settings, 3, 0, &none));
        EXPECT_EQ(f.xjf.GetErrorCode(), 0);
        // The same display went through both failed lookups, so neither of them added a part.
        EXPECT_EQ(none.GetNumParts(), 0);
    }
}

TEST(XjfIfPrecomputed, IsoAndCutSurfacesTakeTheirKindAndPlacement)
{
    File f(kBinary);
    XJFParser& p = f.writer.parser;
    ASSERT_TRUE(WriteSurface(p, 7, 2.0f) && WriteValues(p, 20, {1, 2, 3, 4}));
    // Both texts use item 3 and state 8, so only the keyword separates the iso surface from the
    // cut surface. Only the iso surface names a scalar block.
    ASSERT_TRUE(WriteText(p, 100000, "%ISOSURFACE 3 1\n8 1 7,20,-1,-1 \n"));
    ASSERT_TRUE(WriteText(p, 100001, "%CUTSURFACE 3 1\n8 1 7,-1,-1,-1 \n"));
    ASSERT_TRUE(f.Open()) << Description(f.xjf);

    XJIsoSurface iso;
    iso.SetID(3);
    XJDisplayIsoSurface isoDisplay;
    ASSERT_TRUE(f.xjf.GetIsoSurface(nullptr, &iso, 8, 2, &isoDisplay)) << Description(f.xjf);
    ASSERT_EQ(isoDisplay.GetNumParts(), 1);
    EXPECT_EQ(isoDisplay.GetPart(0)->GetPartKind(), XJPart::kIsoSurface);
    EXPECT_EQ(Values(isoDisplay.GetPart(0)->GetScalarResult()->GetDataPartResult()),
              std::vector<float>({1, 2, 3, 4}));
    // Normals from the surface itself.
    EXPECT_EQ(isoDisplay.GetPart(0)->GetDisplayNodes()->GetNumPolygonNormals(), 2);

    XJCutSurface cut;
    cut.SetID(3);
    XJDisplayCutSurface cutDisplay;
    ASSERT_TRUE(f.xjf.GetCutSurface(nullptr, &cut, 8, 0, &cutDisplay));
    ASSERT_EQ(cutDisplay.GetNumParts(), 1);
    EXPECT_EQ(cutDisplay.GetPart(0)->GetPartKind(), XJPart::kCutSurface);
    // The settings have no matrix at this point, and none is made up for the part.
    EXPECT_EQ(cutDisplay.GetPart(0)->GetTransformationMatrix(), nullptr);

    XJMatrix4 moved;
    moved.SetIdentity();
    moved.m[12] = 5.0f;
    // Only the settings change; the file and the state stay the same. The matrix on the part must
    // therefore come from the settings, and element 12 shows that it is this one and not a plain
    // identity.
    cut.SetTransformationMatrix(moved);
    XJDisplayCutSurface placed;
    ASSERT_TRUE(f.xjf.GetCutSurface(nullptr, &cut, 8, 0, &placed));
    const XJMatrix4* matrix = placed.GetPart(0)->GetTransformationMatrix();
    ASSERT_NE(matrix, nullptr);
    EXPECT_FLOAT_EQ(matrix->m[12], 5.0f);
}

TEST(XjfIfPrecomputed, ParticleTracePointsAndValues)
{
    File f(kText);
    XJFParser& p = f.writer.parser;
    // Three blocks of three items each: positions (0,1,0), (1,1,0), (2,1,0), then times, then
    // scalars. The lists in the text name them in that order.
    ASSERT_TRUE(WriteVectors(p, 30, 3, XJVector(0, 1, 0)) && WriteValues(p, 31, {0, 0.5f, 1}) &&
                WriteValues(p, 32, {7, 8, 9}));
    ASSERT_TRUE(WriteValues(p, 40, {1, 2, 3}));
    // Each line is one state of trace 2. State 2 names positions alone, and state 3 puts the
    // scalar block 40 where the positions belong.
    ASSERT_TRUE(WriteText(p, 100000, "%PARTICLETRACE 2 3\n"
                                     "1 30,31,32,-1,-1\n"
                                     "2 30,-1,-1,-1,-1\n"
                                     "3 40,-1,-1,-1,-1\n"));
    ASSERT_TRUE(f.Open()) << Description(f.xjf);
    XJParticleTrace settings;
    settings.SetID(2);
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(f.xjf.GetParticleTrace(nullptr, &settings, 1, &trace)) << Description(f.xjf);
    ASSERT_EQ(trace.GetNumPoints(), 3);
    EXPECT_FLOAT_EQ(trace.GetPoint(2).x, 2.0f);
    ASSERT_TRUE(trace.HasTimes() && trace.HasScalars());
    EXPECT_FALSE(trace.HasVectors());
    EXPECT_FLOAT_EQ(trace.GetPointTime(1), 0.5f);
    EXPECT_FLOAT_EQ(trace.GetPointScalar(2), 9.0f);

    XJDisplayParticleTrace bare;
    ASSERT_TRUE(f.xjf.GetParticleTrace(nullptr, &settings, 2, &bare));
    EXPECT_EQ(bare.GetNumPoints(), 3);
    // A -1 in the time field leaves the times out without failing the trace.
    EXPECT_FALSE(bare.HasTimes());

    // Positions must be vectors.
    XJDisplayParticleTrace flat;
    EXPECT_FALSE(f.xjf.GetParticleTrace(nullptr, &settings, 3, &flat));
    EXPECT_EQ(f.xjf.GetErrorCode(), 1007);
}

// Blocks a text names that are not there, or that do not fit what the
// text says: the error names what is missing, parts made before stay, and
// nothing is read from outside a block.
TEST(XjfIfPrecomputed, MissingAndMismatchedBlocksFailWithTheirTexts)
{
    File f(kBinary);
    XJFParser& p = f.writer.parser;
    ASSERT_TRUE(WriteSurface(p, 7, 2.0f));
    // Face set 9 points past its three nodes.
    {
        XJFNodeBlock nodes(&p, 9);
        const float xyz[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
        XJFIndexedFaceSetBlock faces(&p, 9);
        faces.SetNodeBlockID(9);
        // With three nodes the valid indices are 0 to 2, so 5 lies outside. The blocks can still
        // be written; the error appears when the surface is asked for.
        const int refs[3] = {0, 1, 5};
        const int starts[1] = {0};
        ASSERT_TRUE(nodes.SetNodes(xyz, 3, nullptr) && nodes.WriteBlock() &&
                    faces.SetPolygons(refs, 3, starts, 1) && faces.WriteBlock());
    }
    ASSERT_TRUE(WriteValues(p, 13, {1, 1, 1, 1}));
    // Each state fails in one place. State 1 has a good part before the missing surface 11; states
    // 2, 4 and 5 use the good surface 7 but name an absent scalar, vector or contour block; state
    // 3 uses the bad face set 9.
    ASSERT_TRUE(WriteText(p, 100000, "%ISOSURFACE 1 5\n"
                                     "1 2 7,-1,-1,-1 11,-1,-1,-1 \n"
                                     "2 1 7,50,-1,-1 \n"
                                     "3 1 9,-1,-1,-1 \n"
                                     "4 1 7,-1,-1,51 \n"
                                     "5 1 7,-1,52,-1 \n"));
    // Surface 7 lends its four nodes as grid points, and block 13 has four flags. A 2 x 2 grid
    // fits both, so states 2 and 3 get past the size check and fail only on the absent blocks 60
    // and 61; state 1 asks for 2 x 3.
    ASSERT_TRUE(WriteText(p, 100001, "%CUTPLANE 1 3\n"
                                     "1 0  GRID: 7,2,3,13,-1,-1\n"
                                     "2 0  GRID: 7,2,2,60,-1,-1\n"
                                     "3 0  GRID: 7,2,2,13,-1,61\n"));
    ASSERT_TRUE(WriteText(p, 100002, "%PARTICLETRACE 1 2\n1 70,-1,-1,-1,-1\n2 13,71,-1,-1,-1\n"));
    ASSERT_TRUE(f.Open()) << Description(f.xjf);

    const struct
    {
        int state;
        int code;
        const char* text;
        // Parts still in the display after the failure. Only state 1 keeps one, its first entry.
        // Where a result block is missing, the part being built is not added, even though its
        // surface was found.
        int partsKept;
    } isoCases[] = {
        {1, 1210, "Could not find IFS or node block for iso surface", 1},
        {2, 1210, "Could not find scalar results block for iso surface", 0},
        {3, 1105, "refers to node 5 of 3", 0},
        {4, 1210, "Could not find vector results block for iso surface", 0},
        {5, 1210, "Could not find contour results block for iso surface", 0},
    };
    XJIsoSurface iso;
    iso.SetID(1);
    for (const auto& c : isoCases)
    {
        SCOPED_TRACE(c.state);
        // Starts each case without the previous error, so that the code and text checked below
        // belong to this state.
        f.xjf.ClearError();
        XJDisplayIsoSurface display;
        EXPECT_FALSE(f.xjf.GetIsoSurface(nullptr, &iso, c.state, 0, &display));
        EXPECT_EQ(f.xjf.GetErrorCode(), c.code);
        EXPECT_TRUE(Contains(Description(f.xjf), c.text)) << Description(f.xjf);
        EXPECT_EQ(display.GetNumParts(), c.partsKept);
    }

    const struct
    {
        int state;
        int code;
        const char* text;
    } gridCases[] = {
        // Six points asked of a node block of four.
        {1, 1007, "Grid of 2 x 3 points"},
        {2, 1210, "Could not find node and computed blocks for cutplane grid"},
        {3, 1210, "Could not find vector results block for cutplane grid"},
    };
    XJCutPlane plane;
    plane.SetID(1);
    for (const auto& c : gridCases)
    {
        SCOPED_TRACE(c.state);
        f.xjf.ClearError();
        XJDisplayCutPlane display;
        EXPECT_FALSE(f.xjf.GetCutPlane(nullptr, &plane, c.state, 0, &display));
        EXPECT_EQ(f.xjf.GetErrorCode(), c.code);
        EXPECT_TRUE(Contains(Description(f.xjf), c.text)) << Description(f.xjf);
        // A grid that fails on its last block, as in state 3, is not handed over half filled.
        EXPECT_EQ(display.GetGrid(), nullptr);
    }

    XJParticleTrace trace;
    trace.SetID(1);
    XJDisplayParticleTrace display;
    f.xjf.ClearError();
    EXPECT_FALSE(f.xjf.GetParticleTrace(nullptr, &trace, 1, &display));
    EXPECT_TRUE(Contains(Description(f.xjf), "Could not find particle trace position block"));
    f.xjf.ClearError();
    EXPECT_FALSE(f.xjf.GetParticleTrace(nullptr, &trace, 2, &display));
    // Block 13 exists but holds scalars, so it is refused as positions with the same code as in
    // the trace test above, although the time block 71 is absent too.
    EXPECT_EQ(f.xjf.GetErrorCode(), 1007);
}

} // namespace test_xjf_interface_precomputed
