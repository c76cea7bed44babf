// The XJF data interface on a model with every kind of state data: state
// records, visibility, transformations, element results at positions, sets,
// beam sections and element properties. Files are written with the block
// writers (text, binary or compressed) and read back through the interface
// or the data manager.
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSectionBlocks.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJOXJFVisibilityBlocks.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_interface_more
{

namespace XjfIfMore
{
// Nodes are addressed by index up to 23, by the last beam of element block 4, so this must stay at
// 24 or more. The per-node results are sized from it too, which keeps one value per node when it
// changes.
const int kNumNodes = 30;

using XJFTestFiles::Form;
using XJFTestFiles::kBinary;
using XJFTestFiles::kCompressed;
using XJFTestFiles::kText;
using XJFTestFiles::OneFile;
using XJFTestFiles::TempPath;

// The defaults give a text file with everything in it that reads without error, apart from the
// results and sets that are wrong on purpose. A test changes just the option its case depends on.
struct Options
{
    Form form = kText;
    // With the records, the model has states 1 to 3. Without them, the states come from the step
    // blocks and run from 1 to 4, so a test that asks for state 4 has to turn this off.
    bool stateInfo = true;
    bool scalar = true;
    // Goes into visibility block 40 and sets what a value above one half does there: with 1 it
    // hides the element, with 0 it shows it.
    int defaultVisible = 1;
    // Has to equal the 20 beams of element block 3. Any other number still writes and opens, but
    // loading the geometry then fails.
    int numProperties = 20;
};

// Returns a new step whose face sets and element blocks keep the order given here. That order
// becomes the order of the parts, which the tests address by index.
XJFGeometryStep* GeoStep(int number, std::vector<int> faceSets, std::vector<int> elements)
{
    XJFGeometryStep* step = new XJFGeometryStep;
    step->m_iStepNumber = number;
    // Step and state share one number, so a state number in a test can be read directly as the
    // step number in the file.
    step->m_iState = number;
    for (int id : faceSets)
        step->m_ifsBlockIDs.Add(id);
    for (int id : elements)
        step->m_elementBlockIDs.Add(id);
    return step;
}

// Returns a new step for any block made of result steps. An empty list is valid and gives a step
// that names no result blocks, as in step 3 of result 50.
XJFResultStep* ResultStep(int number, std::vector<int> blocks)
{
    XJFResultStep* step = new XJFResultStep;
    step->m_iStepNumber = number;
    step->m_iState = number;
    for (int id : blocks)
        step->m_resultBlockIDs.Add(id);
    return step;
}

// Hands each step over to the block. A step that AddStep accepts belongs to the block from then
// on, so the caller must not delete it or use it again.
template <class B> bool AddSteps(B& block, std::vector<XJFResultStep*> steps)
{
    bool ok = true;
    for (XJFResultStep* step : steps)
    {
        if (!block.AddStep(step))
        {
            // The block refused this step, so it is still owned here. The loop then goes on
            // instead of returning, since the steps behind it also have to be either taken over or
            // freed.
            delete step;
            ok = false;
        }
    }
    return ok;
}

// Fills the four fields every record here needs. Group, parent and reference type keep the
// defaults of the record, and the test of the merged records relies on them: it expects no group
// and parent -1 for "first".
XJFStateInfoItem* StateRecord(int id, int step, const char* name, float value)
{
    XJFStateInfoItem* record = new XJFStateInfoItem;
    record->m_iStateID = id;
    record->m_iStep = step;
    record->m_sName = name;
    record->m_fRefValue = value;
    return record;
}

// A file matrix (row vectors, element (r, c) at 4r + c): rotation rows 0..2
// and translation row 3.
std::vector<float> FileMatrix(const float rows[3][3], float tx, float ty, float tz)
{
    // Starting from zeros leaves the fourth column (elements 3, 7 and 11) at 0, as a plain
    // rotation with translation needs. The loops below fill just the upper left 3 by 3.
    std::vector<float> m(16, 0.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[static_cast<size_t>(4 * r + c)] = rows[r][c];
    // Row 3 starts at 4 * 3 = 12, so the translation takes elements 12 to 14 and the closing 1 is
    // element 15.
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    m[15] = 1.0f;
    return m;
}

// The identity, for matrices that just translate. With row vectors, kQuarterTurn below takes (1,
// 0, 0) to its first row, (0, 1, 0).
const float kNoTurn[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// x to y, y to -x.
const float kQuarterTurn[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};

// Writes one *RESULTS block with a single number per item. Without ids the values go by position;
// with ids there must be one for each value, because just the number of values is passed on. For
// example, {1.0f} with {11} gives the value to element 11 and to nothing else.
bool WriteResults(XJFParser& writer, int id, int mapping, int target, std::vector<float> values,
                  std::vector<int> ids = {})
{
    XJFResultBlock block(&writer, id);
    block.SetDimension(1);
    block.SetMapping(mapping);
    // The target is a block ID whose kind depends on the mapping: 2 means node block 2 for a
    // per-node result and element block 2 for a per-element one.
    block.SetMapToBlockID(target);
    return block.SetResults(values.data(), static_cast<int>(values.size()),
                            ids.empty() ? nullptr : ids.data()) &&
           block.WriteBlock();
}

// Node block 2 (node j at x = j); face set 1 (part 10, one triangle);
// element block 2 (part 20, quads with IDs 10 and 11); element block 3
// (part 30, 20 beams with IDs 100..119, one IORH record for all, a
// direction and a property each); element block 4 (part 40, three beams,
// two cross-section records). Geometry step 1 holds them all, so parts
// 0..3 are face set 1 and element blocks 2, 3 and 4.
bool WriteModel(const std::string& path, const Options& o)
{
    // Every later call is chained with "ok &&", so the first failure skips the remaining writes
    // while the function still reaches the close at its end.
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // Compression is a second flag on top of the binary one: kText passes (false, false), kBinary
    // (true, false) and kCompressed (true, true).
    if (!writer.CreateOutputFile(o.form != kText, o.form == kCompressed))
        return false;
    bool ok = true;
    {
        XJFNodeBlock nodes(&writer, 2);
        std::vector<float> xyz(static_cast<size_t>(kNumNodes) * 3, 0.0f);
        // Sets x alone; y and z stay 0 from the vector's fill, so all nodes lie on the x axis. No
        // node IDs are given, and the blocks below refer to nodes by index.
        for (int j = 0; j < kNumNodes; ++j)
            xyz[static_cast<size_t>(j) * 3] = static_cast<float>(j);
        ok = ok && nodes.SetNodes(xyz.data(), kNumNodes, nullptr) && nodes.WriteBlock();
    }
    {
        XJFIndexedFaceSetBlock ifs(&writer, 1);
        ifs.SetNodeBlockID(2);
        ifs.SetPartID(10);
        ifs.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIndices);
        // Three node indices and one start offset make a single triangle. The 3 passed to
        // SetPolygons counts the references and the 1 counts the polygons.
        const int refs[3] = {0, 1, 2};
        const int starts[1] = {0};
        ok = ok && ifs.SetPolygons(refs, 3, starts, 1) && ifs.WriteBlock();
    }
    {
        XJFElementBlock quads(&writer, 2);
        quads.SetNodeBlockID(2);
        quads.SetPartID(20);
        quads.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        // Two quads of four node indices each; they share nodes 2 and 3.
        const int nodes[8] = {0, 1, 2, 3, 2, 3, 4, 5};
        const int ids[2] = {10, 11};
        // The two -1 arguments mean no cross-section block and no direction block. The beam blocks
        // pass real block IDs there, and the quads are expected to load without an expansion
        // manager.
        ok = ok && quads.AddElements(XJET_Quad, nodes, 2, ids, -1, -1) && quads.WriteBlock();
    }
    {
        XJFElementBlock beams(&writer, 3);
        beams.SetNodeBlockID(2);
        beams.SetPartID(30);
        beams.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        int nodes[40];
        int ids[20];
        for (int j = 0; j < 20; ++j)
        {
            // Beam j runs from node j to node j + 1, so beam 19, with ID 119, ends at node 20.
            nodes[2 * j] = j;
            nodes[2 * j + 1] = j + 1;
            ids[j] = 100 + j;
        }
        // 5 and 6 are the IDs of the cross-section and direction blocks written further down. The
        // references stand in the file before the blocks they name, so they can't be resolved
        // while this block is being written.
        ok = ok && beams.AddElements(XJET_Beam, nodes, 20, ids, 5, 6) && beams.WriteBlock();
    }
    {
        XJFElementBlock beams(&writer, 4);
        beams.SetNodeBlockID(2);
        beams.SetPartID(40);
        beams.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        const int nodes[6] = {20, 21, 21, 22, 22, 23};
        const int ids[3] = {200, 201, 202};
        // Sections come from block 8, and -1 leaves these beams without directions. Block 8 has
        // two records for three beams, so the last beam goes without one.
        ok = ok && beams.AddElements(XJET_Beam, nodes, 3, ids, 8, -1) && beams.WriteBlock();
    }
    {
        XJFCrossections sections(&writer, 5);
        XJFloatArray values;
        // The order matters, because the values are read back by position: the first is expected
        // as parameter 0 (2.0) and the last as parameter 5 (0.2).
        for (float v : {2.0f, 1.0f, 0.1f, 0.05f, 1.5f, 0.2f})
            values.SetGrow(values.GetNumItems(), v);
        // One record for 20 beams stands for all of them. Its first two eccentricities differ, (0,
        // 0, 1) and (0, 0, 2), so the test can tell the two beam ends apart, and the unequal
        // offsets do the same for y and z.
        ok = ok && sections.SetNumCrossSections(1) && sections.SetType(XJF_SECTION_IORH, 0) &&
             sections.SetParameters(values, 0) &&
             sections.SetEccentricities(XJVector(0, 0, 1), XJVector(0, 0, 2), XJVector(0, 0, 0),
                                        0) &&
             sections.SetOffsets(0, 0.1f, 0.2f) && sections.WriteBlock();
    }
    {
        XJFCrossections sections(&writer, 8);
        XJFloatArray pipe;
        pipe.SetGrow(0, 3.0f);
        pipe.SetGrow(1, 0.5f);
        // Record 0 is a pipe and record 1 an empty entry. Together with the third beam, which has
        // no record, this covers three cases: a section, an entry without a section and no entry
        // at all.
        ok = ok && sections.SetNumCrossSections(2) && sections.SetType(XJF_SECTION_PIPE, 0) &&
             sections.SetParameters(pipe, 0) && sections.SetType(XJF_SECTION_NONE, 1) &&
             sections.WriteBlock();
    }
    {
        XJFDirections directions(&writer, 6);
        ok = ok && directions.SetNumDirections(20);
        // Directions alternate, y for even beams and z for odd ones, so a list shifted by one beam
        // would be noticed. The loop stops at the first failure and leaves ok false.
        for (int j = 0; j < 20 && ok; ++j)
            ok = directions.SetDirection(j % 2 ? XJVector(0, 0, 1) : XJVector(0, 1, 0), j);
        ok = ok && directions.WriteBlock();
    }
    {
        XJFElementPropertiesBlock properties(&writer, 7);
        properties.SetElementBlockID(3);
        XJIntArray ids;
        // Beam j gets property 500 + j, so the default of 20 ends at 519. The count comes from the
        // options to let a test write a list that doesn't fit the block.
        for (int j = 0; j < o.numProperties; ++j)
            ids.Add(500 + j);
        ok = ok && properties.SetPropertyIDs(ids) && properties.WriteBlock();
    }
    {
        XJFCorvexGeometryBlock geo(&writer, 1);
        // The single geometry step, at state 1. Its lists give part 0 (face set 1) and parts 1 to
        // 3 (element blocks 2, 3 and 4).
        ok = ok && geo.AddStep(GeoStep(1, {1}, {2, 3, 4})) && geo.WriteBlock();
    }
    if (o.stateInfo)
    {
        XJFCorvexStateInfoBlock first(&writer, 1);
        XJFCorvexStateInfoBlock later(&writer, 2);
        // Has the same state ID and step as "second" in the first block, but stands in a later
        // block. That makes it a merge case: the reader should end up with three states, not four.
        XJFStateInfoItem* again = StateRecord(2, 2, "second again", 1.5f);
        // Three fields that the first record for state 2 left at their defaults. They show that
        // the later record replaces more than the name and the reference value.
        again->m_iRefType = 1;
        again->m_bGroup = true;
        again->m_iParentID = 1;
        ok = ok && first.AddState(StateRecord(1, 1, "first", 0.0f)) &&
             first.AddState(StateRecord(2, 2, "second", 1.0f)) &&
             first.AddState(StateRecord(3, 3, "third", 2.0f)) && first.WriteBlock() &&
             later.AddState(again) && later.WriteBlock();
    }
    if (o.scalar)
    {
        // Result 4, per node, steps 1..3: node j of step s has 1000 s + j.
        XJFCorvexScalarBlock scalar(&writer, 4);
        // The steps name blocks 101 to 103, which are written just after, as 100 + s. Both places
        // have to change together.
        ok = ok &&
             AddSteps(scalar, {ResultStep(1, {101}), ResultStep(2, {102}), ResultStep(3, {103})}) &&
             scalar.WriteBlock();
        for (int s = 1; s <= 3; ++s)
        {
            std::vector<float> values(kNumNodes);
            // For example, node 5 has 2005 in step 2, so a value found in the wrong step or at the
            // wrong node can be traced back from the number.
            for (int j = 0; j < kNumNodes; ++j)
                values[static_cast<size_t>(j)] = static_cast<float>(1000 * s + j);
            ok = ok && WriteResults(writer, 100 + s, XJF_MAP_PER_NODE, 2, values);
        }
    }
    {
        // Step 1: 0 and 1 for quads 10 and 11, beside a per-node block of
        // ones on node block 2 (same ID as the quads' block) and a vector
        // block on the quads, both to be passed over. Step 2: the per-node
        // block only. Step 3: nothing. Step 4: by ID, quad 11 only.
        XJFCorvexVisibilityBlock visibility(&writer, 40);
        visibility.SetName("Hidden parts");
        visibility.SetDefaultVisible(o.defaultVisible);
        XJIntArray step1, step2, step3, step4;
        step1.Add(401);
        step1.Add(402);
        step1.Add(403);
        step2.Add(402);
        step4.Add(404);
        // SetStep takes a zero-based slot and then the step number, so slot 0 holds step 1.
        // Allocate has to make the four slots first. The last argument comes back as the reference
        // value of the state when there are no state records.
        ok = ok && visibility.Allocate(4) && visibility.SetStep(0, 1, "v1", step1, 0.1f) &&
             visibility.SetStep(1, 2, "v2", step2, 0.2f) &&
             visibility.SetStep(2, 3, "v3", step3, 0.3f) &&
             visibility.SetStep(3, 4, "v4", step4, 0.4f) && visibility.WriteBlock();
        ok = ok && WriteResults(writer, 401, XJF_MAP_PER_ELEMENT, 2, {0.0f, 1.0f});
        // Ones throughout, so taking this block for element values would show: quad 10 would get 1
        // as well, and with default 1 the flags would read "00" instead of "10". In step 2 it
        // would create flags where none are expected.
        ok = ok &&
             WriteResults(writer, 402, XJF_MAP_PER_NODE, 2, std::vector<float>(kNumNodes, 1.0f));
        {
            // Right target and right mapping, but three components instead of one. The dimension
            // is what has to keep it from being used as visibility.
            XJFResultBlock vectors(&writer, 403);
            vectors.SetDimension(3);
            vectors.SetMapping(XJF_MAP_PER_ELEMENT);
            vectors.SetMapToBlockID(2);
            XJVectorArray v;
            v.SetGrow(0, XJVector(1, 1, 1));
            v.SetGrow(1, XJVector(1, 1, 1));
            ok = ok && vectors.SetResults(v, nullptr) && vectors.WriteBlock();
        }
        // One value for a block of two elements, placed by ID. Read by position it would go to
        // quad 10 and swap the expected flags.
        ok = ok && WriteResults(writer, 404, XJF_MAP_PER_ELEMENT, 2, {1.0f}, {11});

        // A step naming a *RESULTS block the file does not have.
        XJFCorvexVisibilityBlock broken(&writer, 41);
        XJIntArray missing;
        missing.Add(999);
        // A missing block does not stop the file from being written or opened. It counts when
        // result 41 is asked for, so all other tests can share this model.
        ok = ok && broken.Allocate(1) && broken.SetStep(0, 1, "", missing, 0.0f) &&
             broken.WriteBlock();
    }
    {
        // Result 50: step 1 moves every part; step 2 turns the quads as
        // well; step 3 has no blocks; step 4 lifts the face set alone.
        XJFCorvexTransformationBlock motion(&writer, 50);
        motion.SetName("Motion");
        // The order inside a step matters: 501 applies to every part, and 502 or 503 behind it
        // then replaces the matrix of its own target.
        ok = ok &&
             AddSteps(motion, {ResultStep(1, {501}), ResultStep(2, {501, 502}), ResultStep(3, {}),
                               ResultStep(4, {501, 503})}) &&
             motion.WriteBlock();
        // Gets no target, which is what makes it apply to all parts. The other two name an element
        // block and a face set.
        XJFTransformationResultBlock all(&writer, 501);
        XJFTransformationResultBlock quads(&writer, 502);
        XJFTransformationResultBlock surface(&writer, 503);
        quads.SetElementBlockID(2);
        surface.SetIFSBlockID(1);
        // Traced for the point (1, 0, 0): 501 gives (2, 2, 3); 502 turns it to (0, 1, 0) and adds
        // 10, giving (10, 1, 0); 503 gives (1, 0, 5).
        ok = ok && all.SetMatrix(FileMatrix(kNoTurn, 1, 2, 3).data()) && all.WriteBlock() &&
             quads.SetMatrix(FileMatrix(kQuarterTurn, 10, 0, 0).data()) && quads.WriteBlock() &&
             surface.SetMatrix(FileMatrix(kNoTurn, 0, 0, 5).data()) && surface.WriteBlock();
        XJFCorvexTransformationBlock broken(&writer, 51);
        ok = ok && AddSteps(broken, {ResultStep(1, {999})}) && broken.WriteBlock();
    }
    {
        // Result 60: step 2 values along the beams, step 3 an arrow in quad 11.
        XJFCorvexPositionResultBlock gauges(&writer, 60);
        gauges.SetName("Gauges");
        // There is no step for state 1 on purpose, so a request before the first step of a result
        // can be tested.
        ok = ok && AddSteps(gauges, {ResultStep(2, {601}), ResultStep(3, {602})}) &&
             gauges.WriteBlock();
        XJFPositionResultBlock along(&writer, 601);
        along.SetDimension(1);
        along.SetElementBlockID(3);
        // Entries name their element by ID, so the second argument of SetScalarValue below is 100
        // or 101, not an index into the block.
        along.SetMapKind(XJFPositionResultBlock::MAP_ID);
        along.SetGlobalPositions(false);
        // Four entries: 101 twice, 100 once, and 999, which the block doesn't have and which has
        // to be dropped. Entry 0 is for beam 101 and entry 1 for beam 100, so a reader that went
        // by position would mix them up.
        ok = ok && along.Allocate(4, true, -1) && along.SetPosition(0, 0.5f, 0, 0) &&
             along.SetScalarValue(0, 101, 7.0f) && along.SetPosition(1, 0.25f, 0, 0) &&
             along.SetScalarValue(1, 100, 8.0f) && along.SetPosition(2, 0, 0, 0) &&
             along.SetScalarValue(2, 999, 1.0f) && along.SetPosition(3, 0.75f, 0, 0) &&
             along.SetScalarValue(3, 101, 9.0f) && along.WriteBlock();
        XJFPositionResultBlock arrows(&writer, 602);
        arrows.SetDimension(3);
        arrows.SetElementBlockID(2);
        arrows.SetMapKind(XJFPositionResultBlock::MAP_ID);
        // Positions are global while the vectors are local, the opposite choice for each, so a
        // reader that mixed up the two flags would fail the test.
        arrows.SetGlobalPositions(true);
        arrows.SetGlobalResults(false);
        arrows.SetVectorColor(255, 0, 0);
        arrows.SetScalingFactor(2.0f);
        // The one arrow belongs to element 11, the second quad; quad 10 must stay without an
        // entry.
        ok = ok && arrows.Allocate(1, true, -1) && arrows.SetPosition(0, 1, 1, 0) &&
             arrows.SetVectorValue(0, XJVector(0, 0, 2), 11) && arrows.SetArrowType(0, 2) &&
             arrows.WriteBlock();
    }
    {
        struct SetDef
        {
            int id;
            const char* name;
            // Says how the numbers in items are meant: element IDs when true, zero-based indices
            // into the element block when false.
            bool byID;
            // Pairs of an element block ID and the numbers of elements in that block; a set can
            // span several blocks.
            std::vector<std::pair<int, std::vector<int>>> items;
        };
        // Two good sets and two bad ones. "Mixed" lists block 3 before block 2 and 11 before 10,
        // and "Indexed" has 19 before 0, so the sorted order expected on reading can't come from
        // the file. "Broken" has an ID, and "OutOfRange" an index, that element block 2 doesn't
        // have.
        const SetDef sets[] = {
            {1, "Broken", true, {{2, {10, 11, 99}}}},
            {2, "Mixed", true, {{3, {105}}, {2, {11, 10}}}},
            {3, "Indexed", false, {{3, {19, 0}}}},
            {4, "OutOfRange", false, {{2, {2}}}},
        };
        for (const SetDef& def : sets)
        {
            // The definition's ID serves as both block ID and set ID, so the tests can ask for a
            // set by the number in the table.
            XJFSetBlock set(&writer, def.id);
            set.SetSetID(def.id);
            set.SetName(def.name);
            set.SetMapItemIDs(def.byID);
            ok = ok && set.SetItemType(XJFSetBlock::kElementSet);
            for (const auto& items : def.items)
                ok = ok && set.AddItems(items.second.data(), static_cast<int>(items.second.size()),
                                        items.first);
            ok = ok && set.WriteBlock();
        }
    }
    // The close comes first in the expression so that it runs even when ok is already false. With
    // the operands swapped, a failed write would leave the file open here.
    return writer.CloseOutputFile() && ok;
}

// Adds raw text behind a finished model, which is how tests get blocks the writers don't produce.
// The text must be whole blocks, and the model has to be in the text form.
bool AppendText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    object.GetError(error);
    // The operator ~ gives the characters of the library's string. They are copied into a
    // std::string because the local error object is gone once the function returns.
    return std::string(~error.GetText());
}

// The file of a model and an interface opened on it; the geometry of
// state 1 is loaded when asked.
struct Opened
{
    // Writes the model, appends the extra text and opens the interface, each step only if the one
    // before it succeeded. The outcome goes into flags because a fatal gtest assertion can't be
    // used in a constructor; each test therefore asserts opened first.
    explicit Opened(const Options& o, const std::string& extra = std::string(),
                    XJCorvexAPIInstance* instance = nullptr)
        : path(TempPath("m.xjf")), xjf(instance)
    {
        // The geometry object exists from the start but stays empty until LoadGeometry fills it.
        geometry.Reset(new XJDataFEMGeometry);
        written = WriteModel(path, o) && (extra.empty() || AppendText(path, extra));
        opened = written && xjf.Open(OneFile(path), nullptr);
    }
    // Runs before the members are destroyed, so the name is removed while xjf still exists. POSIX
    // systems allow this even for a file that is open.
    ~Opened() { std::remove(path.c_str()); }
    // Fills the shared geometry object that Spec later passes along. Results are placed part by
    // part, so a test calls this before it asks for any.
    bool LoadGeometry(int stateID = 1)
    {
        XJFEMGeometrySpec spec;
        spec.m_iStateID = stateID;
        spec.m_iGeometryID = 1;
        return xjf.GetGeometry(spec, geometry.Get(), nullptr);
    }
    // Builds the request for one result at one state. Section -1 stands for a result without
    // sections, and the geometry gives the parts the result is laid out on: four here, in the
    // order of geometry step 1.
    XJFEMResultSpec Spec(int stateID, int resultID) const
    {
        XJFEMResultSpec spec;
        spec.m_iStateID = stateID;
        spec.m_iResultID = resultID;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(geometry.Get());
        return spec;
    }

    // Must stay declared before xjf: members are initialized in the order of declaration, and the
    // path has to be there for the constructor body and the destructor.
    std::string path;
    XJDataXJFInterface xjf;
    XJRef<XJDataFEMGeometry> geometry;
    bool written = false;
    bool opened = false;
};

// Holds one reference of a result object for the test's lifetime.
template <class T> struct Held : XJRef<T>
{
    // Makes the object at once, so a test can lend it to the interface with Get() and still own it
    // after the call has failed.
    Held() : XJRef<T>(new T) {}
};

// Sixteen numbers with single spaces between them and none at the end, or "none" for a null
// pointer, so that a missing matrix and an identity stay different in a comparison.
std::string MatrixText(const XJMatrix4* m)
{
    if (!m)
        return "none";
    std::ostringstream out;
    for (int i = 0; i < 16; ++i)
        out << m->m[i] << (i < 15 ? " " : "");
    return out.str();
}

XJVector Moved(const XJMatrix4* m, XJVector p)
{
    // The point is transformed in place. It was passed by value, so the caller's vector keeps its
    // old value.
    p.TransformPoint(*m);
    return p;
}

std::string VectorText(const XJVector& v)
{
    // The default stream format drops trailing zeros and keeps six significant digits, so whole
    // numbers read like "2,2,3" and tiny rounding differences disappear from the comparison.
    std::ostringstream out;
    out << v.x << "," << v.y << "," << v.z;
    return out.str();
}

std::string FlagsText(const XJDataPartVisibilityResult* part)
{
    // A static function is used because part may be null; DatabaseText passes null for parts
    // without a result. The text then is "none", while "10" means that the first element is
    // visible and the second is not.
    const XJUbyteArray* flags = XJDataPartVisibilityResult::GetVisibility(part);
    if (!flags)
        return "none";
    std::string text;
    for (int i = 0; i < flags->GetNumItems(); ++i)
        text += std::to_string((*flags)[i]);
    return text;
}

// Has the two members of an array that SetGeometries is given here, a count and an index operator,
// for exactly one geometry. The index is ignored, since 0 is the one valid value.
struct OneGeometry
{
    XJDataFEMGeometry* geometry;
    int GetNumItems() const { return 1; }
    XJDataFEMGeometry* operator[](int) const { return geometry; }
};
} // namespace XjfIfMore

using namespace XjfIfMore;

// ---------------------------------------------------------------------------
// States

TEST(XjfIfStates, StateInfoBlocksMergeByIDLaterFieldsWin)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    EXPECT_FALSE(m.xjf.HasError());
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(m.xjf.GetMetaData(&meta, 0)) << ErrorText(m.xjf);
    // Four records in two blocks make three states, because two of them share ID 2. The four steps
    // of the visibility block add none, since state records are present.
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 3);
    const XJDataStateInfo* second = meta.m_apStateInfo[1];
    // The second block's record for state 2 replaced the first one in place.
    EXPECT_EQ(second->m_iID, 2);
    EXPECT_EQ(std::string(~second->m_sName), "second again");
    EXPECT_FLOAT_EQ(second->m_fReferenceValue, 1.5f);
    EXPECT_EQ(static_cast<int>(second->m_refType), 1);
    EXPECT_TRUE(second->m_bGroup);
    EXPECT_EQ(second->m_iParentID, 1);
    const XJDataStateInfo* first = meta.m_apStateInfo[0];
    EXPECT_EQ(std::string(~first->m_sName), "first");
    EXPECT_FALSE(first->m_bGroup);
    EXPECT_EQ(first->m_iParentID, -1);
    EXPECT_EQ(meta.m_apStateInfo[2]->m_iID, 3);
    // The geometry has a step for state 1 alone, yet state 3 lists geometry 1: the last geometry
    // step before a state stays in force.
    ASSERT_EQ(meta.m_apStateInfo[2]->m_aiGeometryIDs.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apStateInfo[2]->m_aiGeometryIDs[0], 1);
    // The records name the step each state shows.
    EXPECT_EQ(m.xjf.GetStepIndexOfState(3), 2);
}

TEST(XjfIfStates, UnreadableStateInfoBlockFallsBackToStepsWithAWarning)
{
    Options o;
    // With the model's own records left out, the appended block is the one source of state
    // information, and its failure has to bring in the step blocks.
    o.stateInfo = false;
    // Declared before the instance and before the model, so it is destroyed after both and the
    // handler can write to it throughout.
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new XJFTestFiles::Warnings(&warnings));
    // "%STEP" before any "%STATE_ID": the block parses but cannot be read.
    Opened m(o, "*CORVEXSTATEINFO 9\n%STEP 1\n%STATE_ID 1\n", &instance);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    // The failure must be turned into a warning. An error left behind would look like a failure of
    // the next call on the interface.
    EXPECT_FALSE(m.xjf.HasError()) << ErrorText(m.xjf);
    // States come from the step blocks: the visibility block has the most.
    ASSERT_EQ(m.xjf.GetNumStateInfos(), 4);
    EXPECT_EQ(std::string(~m.xjf.GetStateInfoItem(0).m_sName), "v1");
    // The user learns why the state names are not the file's own.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("The state information of the XJF file \"" + m.path +
                               "\" cannot be read; its states are taken from the step blocks."),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("STATE_ID not defined before %STEP\nBlock Type: *CORVEXSTATEINFO. "
                               "ID: 9"),
              std::string::npos)
        << warnings[0];
}

TEST(XjfIfStates, StepNamesAndTimesOfAVisibilityBlock)
{
    Options o;
    o.stateInfo = false;
    // Leaves out the scalar block as well, so visibility block 40 is the first block with steps.
    o.scalar = false;
    Opened m(o);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(m.xjf.GetMetaData(&meta, 0)) << ErrorText(m.xjf);
    // Four visibility steps; the transformation block has as many but comes
    // later, so the visibility block's names and times stand.
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(meta.m_apStateInfo[i]->m_iID, i + 1);
        EXPECT_EQ(std::string(~meta.m_apStateInfo[i]->m_sName), "v" + std::to_string(i + 1));
        // Slots 0 to 3 were written with 0.1 to 0.4, so state i + 1 is expected at 0.1 * (i + 1);
        // state 3, for example, at 0.3.
        EXPECT_FLOAT_EQ(meta.m_apStateInfo[i]->m_fReferenceValue, 0.1f * static_cast<float>(i + 1));
    }
}

// A second geometry block is wrong but harmless (the one with ID 1 is
// used): the file opens in every form, the user is told once, and the
// blocks read afterwards do not take the note for a failure of their own.
TEST(XjfIfOpen, ASecondGeometryBlockIsAWarningInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(XJFTestFiles::FormName(form));
        Options o;
        o.form = form;
        const std::string path = TempPath("twogeo.xjf");
        ASSERT_TRUE(WriteModel(path, o));
        {
            // Reopens the finished file in its own form. The scope ends before the file is parsed,
            // and the output is closed before that.
            XJFParser appender;
            ASSERT_TRUE(appender.AppendFile(path.c_str())) << ErrorText(appender);
            XJFCorvexGeometryBlock second(&appender, 2);
            // The second block names element block 2 alone. If it were used instead of the first
            // one, the geometry below would have one part and not four.
            ASSERT_TRUE(second.AddStep(GeoStep(1, {}, {2})));
            ASSERT_TRUE(second.WriteBlock()) << ErrorText(second);
            ASSERT_TRUE(appender.CloseOutputFile());
        }
        {
            XJFParser parser(nullptr, path.c_str());
            // The parse succeeds although a text is held. Success and held message are therefore
            // checked separately.
            ASSERT_TRUE(parser.ParseFile(nullptr));
            EXPECT_EQ(ErrorText(parser), "More than one *CORVEXGEOMETRY block specified. A XJF "
                                         "file should only contain one *CORVEXGEOMETRY block with "
                                         "ID = 1.");
            // The held note is no reason for a block's read to fail.
            XJFBlock* nodes = parser.FindBlock(XJF_BLOCK_NODES, 2);
            ASSERT_NE(nodes, nullptr);
            EXPECT_TRUE(nodes->ReadBlock()) << ErrorText(*nodes);
        }
        std::vector<std::string> warnings;
        XJCorvexAPIInstance instance(1);
        instance.SetInfoHandler(new XJFTestFiles::Warnings(&warnings));
        XJDataXJFInterface xjf(&instance);
        ASSERT_TRUE(xjf.Open(OneFile(path), nullptr)) << ErrorText(xjf);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("More than one *CORVEXGEOMETRY block specified."),
                  std::string::npos)
            << warnings[0];
        XJRef<XJDataFEMGeometry> geometry;
        geometry.Reset(new XJDataFEMGeometry);
        XJFEMGeometrySpec spec;
        spec.m_iStateID = 1;
        spec.m_iGeometryID = 1;
        ASSERT_TRUE(xjf.GetGeometry(spec, geometry.Get(), nullptr)) << ErrorText(xjf);
        EXPECT_EQ(geometry->GetNumParts(), 4);
        // Still one warning after the geometry was loaded: the note is given at opening and not
        // repeated by later reads.
        EXPECT_EQ(warnings.size(), 1u);
        std::remove(path.c_str());
    }
}

// ---------------------------------------------------------------------------
// Metadata of the new kinds

TEST(XjfIfMetaData, VisibilityElementTransformationAndSetInfos)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(m.xjf.GetMetaData(&meta, 0)) << ErrorText(m.xjf);

    // Block 41 is listed as well, although the results block it names doesn't exist. The metadata
    // comes from the step block and doesn't look up its references. The same holds for
    // transformation 51 below.
    ASSERT_EQ(meta.m_apVisibilityResultInfo.GetNumItems(), 2);
    EXPECT_EQ(meta.m_apVisibilityResultInfo[0]->m_iID, 40);
    EXPECT_EQ(std::string(~meta.m_apVisibilityResultInfo[0]->m_sName), "Hidden parts");
    EXPECT_EQ(meta.m_apVisibilityResultInfo[0]->m_resultType, 3);
    EXPECT_EQ(meta.m_apVisibilityResultInfo[0]->m_mappingType, 99);

    ASSERT_EQ(meta.m_apElementResultInfo.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apElementResultInfo[0]->m_iID, 60);
    EXPECT_EQ(std::string(~meta.m_apElementResultInfo[0]->m_sName), "Gauges");
    EXPECT_EQ(meta.m_apElementResultInfo[0]->m_resultType, 5);
    EXPECT_EQ(meta.m_apElementResultInfo[0]->m_mappingType, 2);

    ASSERT_EQ(meta.m_apTransformationInfo.GetNumItems(), 2);
    EXPECT_EQ(meta.m_apTransformationInfo[0]->m_iID, 50);
    EXPECT_EQ(std::string(~meta.m_apTransformationInfo[0]->m_sName), "Motion");

    ASSERT_EQ(meta.m_apSetInfo.GetNumItems(), 4);
    EXPECT_EQ(meta.m_apSetInfo[1]->m_iID, 2);
    EXPECT_EQ(std::string(~meta.m_apSetInfo[1]->m_sName), "Mixed");
    EXPECT_EQ(meta.m_apSetInfo[1]->m_type, 4);
    // One beam and two quads; the count runs over all element blocks of the set.
    EXPECT_EQ(meta.m_apSetInfo[1]->m_iNumItems, 3);
}

// ---------------------------------------------------------------------------
// Visibility

TEST(XjfIfVisibility, DefaultFlagDecidesWhatAValueAboveHalfMeans)
{
    // State 1 gives values to both quads by position: 0 for quad 10 and 1 for quad 11. With
    // default 1 the 1 hides quad 11 ("10"); with default 0 it is the one quad shown ("01"). In
    // state 4 quad 10 has no value and keeps the default, which leads to the same flags.
    const struct
    {
        int defaultVisible;
        int state;
        const char* quads; // flags of quads 10 and 11
    } cases[] = {
        {1, 1, "10"},
        {0, 1, "01"},
        // By element ID: the one value belongs to quad 11, not to the first quad.
        {1, 4, "10"},
        {0, 4, "01"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.defaultVisible) + " state " + std::to_string(c.state));
        // The default flag is stored in the file, so every case writes and opens a model of its
        // own.
        Options o;
        o.stateInfo = false;
        o.defaultVisible = c.defaultVisible;
        Opened m(o);
        ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
        ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
        Held<XJDataVisibilityResult> result;
        ASSERT_TRUE(m.xjf.GetVisibility(m.Spec(c.state, 40), result.Get(), nullptr))
            << ErrorText(m.xjf);
        EXPECT_EQ(result->GetID(), 40);
        ASSERT_EQ(result->GetNumParts(), 4);
        // Part 1 is element block 2, the quads; part 0 is the face set.
        EXPECT_EQ(FlagsText(result->GetPartResult(1)), c.quads);
        // The face set never gets one; nothing named the beam blocks.
        EXPECT_EQ(result->GetPartResult(0), nullptr);
        EXPECT_EQ(result->GetPartResult(2), nullptr);
        EXPECT_EQ(result->GetPartResult(3), nullptr);
    }
}

TEST(XjfIfVisibility, PerNodeBlocksAndEmptyStepsGiveNoPartResults)
{
    Options o;
    o.stateInfo = false;
    Opened m(o);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    for (int state : {2, 3})
    {
        SCOPED_TRACE(state);
        Held<XJDataVisibilityResult> result;
        // Finding nothing usable is a success: state 2 has just the per-node block, state 3 no
        // blocks at all. The result still gets a slot for each of the four parts, all of them
        // null.
        ASSERT_TRUE(m.xjf.GetVisibility(m.Spec(state, 40), result.Get(), nullptr)) << ErrorText(m.xjf);
        ASSERT_EQ(result->GetNumParts(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(result->GetPartResult(k), nullptr) << k;
    }
}

TEST(XjfIfVisibility, MissingResultsBlockFailsAndEmptiesTheResult)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    Held<XJDataVisibilityResult> result;
    EXPECT_FALSE(m.xjf.GetVisibility(m.Spec(1, 41), result.Get(), nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1200);
    EXPECT_EQ(ErrorText(m.xjf),
              "Could not find *RESULTS block with ID #999. Referenced by *CORVEXVISIBILITY block "
              "with ID #41");
    // Cleared so that the next call is judged by its own code and not by the one held from here.
    m.xjf.ClearError();
    // The caller's object, emptied, still the caller's to release.
    EXPECT_EQ(result->GetNumParts(), 0);

    // No result has ID 77. This is reported by code 1210 with an empty text, unlike 1200 above,
    // where the result exists but a block it names is missing.
    EXPECT_FALSE(m.xjf.GetVisibility(m.Spec(1, 77), result.Get(), nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1210);
    EXPECT_EQ(ErrorText(m.xjf), "");
}

// ---------------------------------------------------------------------------
// Transformations

TEST(XjfIfTransformations, ResultsWithAndWithoutBlockIDs)
{
    // States 1..4 from the visibility steps.
    Options o;
    o.stateInfo = false;
    Opened m(o);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    // Where the point (1, 0, 0) goes, per part (face set, quads, beams, beams).
    const struct
    {
        // One expected position per part. A single point is enough to tell the matrices apart,
        // because each one sends (1, 0, 0) to a different place.
        int state;
        const char* moved[4];
    } cases[] = {
        // No block IDs: every part.
        {1, {"2,2,3", "2,2,3", "2,2,3", "2,2,3"}},
        // The quads' block turns them and comes later, so it wins for them.
        {2, {"2,2,3", "10,1,0", "2,2,3", "2,2,3"}},
        // A step without blocks.
        {3, {"1,0,0", "1,0,0", "1,0,0", "1,0,0"}},
        // A face-set block ID moves only the face set.
        {4, {"1,0,5", "2,2,3", "2,2,3", "2,2,3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        Held<XJDataTransformations> result;
        ASSERT_TRUE(m.xjf.GetTransformations(m.Spec(c.state, 50), result.Get(), nullptr))
            << ErrorText(m.xjf);
        EXPECT_EQ(result->GetID(), 50);
        // There is a matrix for every part even in state 3, which has no blocks; the parts then
        // get the identity and the point stays where it was.
        ASSERT_EQ(result->GetNumMatrices(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(VectorText(Moved(result->GetMatrix(k), XJVector(1, 0, 0))), c.moved[k]) << k;
    }
}

TEST(XjfIfTransformations, MissingBlocksAreErrors)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    Held<XJDataTransformations> result;
    // Result 51 exists but its step names block 999, hence code 1200 with a text. Result 52 below
    // doesn't exist at all, hence 1210.
    EXPECT_FALSE(m.xjf.GetTransformations(m.Spec(1, 51), result.Get(), nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1200);
    EXPECT_EQ(ErrorText(m.xjf), "Could not find *TRANSFORMATIONRESULTS block with ID #999. "
                                "Referenced by *CORVEXTRANSFORMATION block with ID #51");
    m.xjf.ClearError();
    EXPECT_FALSE(m.xjf.GetTransformations(m.Spec(1, 52), result.Get(), nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1210);
}

namespace XjfIfMore
{
// The text form of one matrix in the older block: three rotation rows, here the identity, then the
// translation row, with three numbers each. The fourth column is not written.
std::string MatrixLines(float tx, float ty, float tz)
{
    std::ostringstream out;
    out << "1 0 0\n0 1 0\n0 0 1\n" << tx << " " << ty << " " << tz << "\n";
    return out.str();
}
} // namespace XjfIfMore

TEST(XjfIfTransformations, OlderBlockByPositionAndByBlockID)
{
    // Block 7 without IDs: step 1 has two element matrices and one face-set
    // matrix, step 2 one element matrix. Block 8 with IDs.
    const std::string older = "*TRANSFORMATIONS 7\n%NAME \"Old\"\n%STEP 1\n%ELEMENTS\n" +
                              MatrixLines(1, 0, 0) + MatrixLines(2, 0, 0) + "%INDEXEDFACESET\n" +
                              MatrixLines(3, 0, 0) + "%STEP 2\n%ELEMENTS\n" + MatrixLines(4, 0, 0) +
                              "*TRANSFORMATIONS 8\n%WITH_ID\n%STEP 1\n%ELEMENTS\n3\n" +
                              MatrixLines(5, 0, 0) + "%INDEXEDFACESET\n1\n" + MatrixLines(6, 0, 0);
    // The default options matter here: the appended blocks are text, so the model must be in the
    // text form.
    Opened m(Options(), older);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    const struct
    {
        int result;
        // For these blocks the state number in the request picks the step by position, counted
        // from 1. Positions 0 and 3 don't exist in block 7, and the request still succeeds with
        // identities.
        int state;  // the step position
        float x[4]; // translation of each part
    } cases[] = {
        // Parts 0 and 1 take the element matrices, part 2 the face-set
        // matrix; part 3 has none and stays.
        {7, 1, {1, 2, 3, 0}},
        // Fewer matrices than parts: the others stay.
        {7, 2, {4, 0, 0, 0}},
        // No such step.
        {7, 3, {0, 0, 0, 0}},
        {7, 0, {0, 0, 0, 0}},
        // By block ID: the face set and element block 3 (part 2).
        {8, 1, {6, 0, 5, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.result) + " at " + std::to_string(c.state));
        Held<XJDataTransformations> result;
        ASSERT_TRUE(m.xjf.GetTransformations(m.Spec(c.state, c.result), result.Get(), nullptr))
            << ErrorText(m.xjf);
        EXPECT_EQ(result->GetID(), c.result);
        ASSERT_EQ(result->GetNumMatrices(), 4);
        for (int k = 0; k < 4; ++k)
        {
            // The origin moves to exactly the translation of the matrix, so the x expected for the
            // part can be compared directly.
            const XJVector p = Moved(result->GetMatrix(k), XJVector(0, 0, 0));
            EXPECT_EQ(VectorText(p), VectorText(XJVector(c.x[k], 0, 0))) << k;
            // Only translations: the rest is the identity.
            XJMatrix4 rest = *result->GetMatrix(k);
            // With the translation set to zero, whatever is left must be the identity. This would
            // catch a rotation read from the wrong lines.
            rest.m[12] = rest.m[13] = rest.m[14] = 0.0f;
            EXPECT_TRUE(rest.IsIdentity()) << MatrixText(result->GetMatrix(k));
        }
    }
}

// ---------------------------------------------------------------------------
// Sets

TEST(XjfIfSets, ItemsByIDAndByIndexAndTheirErrors)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
    XJFEMSetSpec spec;
    // The sets name element blocks, while the items they return name geometry and part. The loaded
    // geometry supplies the link between the two.
    spec.SetGeometries(OneGeometry{m.geometry.Get()});
    // Code 0 means success, and then the items are compared in order. They are expected by part
    // and by index within the part, so "Mixed" gives quads 0 and 1 before beam 5 (ID 105).
    const struct
    {
        int setID;
        int code;
        const char* text;
        std::vector<std::vector<int>> items; // geometry ID, part ID, item index
    } cases[] = {
        {1,
         1214,
         "The set \"Broken\" refers an Element with ID=99 in part with ID=20 that does not exist.",
         {}},
        {2, 0, "", {{1, 20, 0}, {1, 20, 1}, {1, 30, 5}}},
        {3, 0, "", {{1, 30, 0}, {1, 30, 19}}},
        // Element index 2 of a block of two elements.
        {4,
         1007,
         "The set \"OutOfRange\" refers an Element with index 2 in part with ID=20 that does not "
         "exist.",
         {}},
        {77, 1210, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setID);
        spec.m_iSetID = c.setID;
        XJDataSet set;
        const bool ok = m.xjf.GetSets(spec, &set, nullptr);
        EXPECT_EQ(ok, c.code == 0);
        EXPECT_EQ(m.xjf.GetErrorCode(), c.code);
        EXPECT_EQ(ErrorText(m.xjf), c.text);
        // The interface is used again for the next case, which would otherwise see this error's
        // code and text.
        m.xjf.ClearError();
        if (!ok)
            continue;
        EXPECT_EQ(set.GetID(), c.setID);
        EXPECT_EQ(set.GetType(), 4);
        ASSERT_EQ(set.GetNumItems(), static_cast<int>(c.items.size()));
        for (int i = 0; i < set.GetNumItems(); ++i)
        {
            const XJPartItem* item = set.GetItem(i);
            EXPECT_EQ(item->geometryID, c.items[static_cast<size_t>(i)][0]) << i;
            EXPECT_EQ(item->partID, c.items[static_cast<size_t>(i)][1]) << i;
            EXPECT_EQ(item->itemIndex, c.items[static_cast<size_t>(i)][2]) << i;
            // The items leave model and state at -1; geometry, part and index are all that GetSets
            // fills in.
            EXPECT_EQ(item->modelID, -1);
            EXPECT_EQ(item->stateID, -1);
        }
    }

    // Without the geometry the set's part cannot be named.
    XJFEMSetSpec bare;
    // Set 2 lists element block 3 first, so that is the block the error names.
    bare.m_iSetID = 2;
    XJDataSet set;
    EXPECT_FALSE(m.xjf.GetSets(bare, &set, nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1400);
    EXPECT_EQ(ErrorText(m.xjf), "Cannot find FEM geometry from element block (3)");
}

// ---------------------------------------------------------------------------
// Element results at positions

TEST(XjfIfElementResults, EntriesGoToTheElementsTheyName)
{
    Opened m{Options()};
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);

    // State 1 lies before the result's first step.
    {
        Held<XJDataElementResult> result;
        // A request before the first step is not an error. It gives a result with four empty part
        // slots.
        ASSERT_TRUE(m.xjf.GetElementResult(m.Spec(1, 60), result.Get(), nullptr)) << ErrorText(m.xjf);
        ASSERT_EQ(result->GetNumParts(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(result->GetPartResult(k), nullptr) << k;
    }
    {
        Held<XJDataElementResult> result;
        ASSERT_TRUE(m.xjf.GetElementResult(m.Spec(2, 60), result.Get(), nullptr)) << ErrorText(m.xjf);
        ASSERT_EQ(result->GetNumParts(), 4);
        EXPECT_EQ(result->GetPartResult(1), nullptr);
        EXPECT_EQ(result->GetPartResult(3), nullptr);
        const XJDataPartElementResult* beams = result->GetPartResult(2);
        ASSERT_NE(beams, nullptr);
        // One slot per beam of the block, filled or not, so the slot number is the element index.
        // The three values sit in slots 0 and 1, and slots 2 to 19 are null.
        EXPECT_EQ(beams->GetNum1DItems(), 20);
        EXPECT_EQ(beams->GetNum3DItems(), 0);
        // Beam 101 (index 1) got two entries, beam 100 one; ID 999 none.
        const XJDataElementResult1D* b101 = beams->Get1DItem(1);
        ASSERT_NE(b101, nullptr);
        ASSERT_EQ(b101->GetNumEntries(), 2);
        EXPECT_FLOAT_EQ(b101->GetValue(0), 7.0f);
        EXPECT_FLOAT_EQ(b101->GetPosition(0).x, 0.5f);
        // Written as entry 3, behind entries for other elements. Entries of one element keep the
        // order they have in the file, so 7 stays before 9.
        EXPECT_FLOAT_EQ(b101->GetValue(1), 9.0f);
        EXPECT_TRUE(b101->GetLocalPositions());
        const XJDataElementResult1D* b100 = beams->Get1DItem(0);
        ASSERT_NE(b100, nullptr);
        ASSERT_EQ(b100->GetNumEntries(), 1);
        EXPECT_FLOAT_EQ(b100->GetValue(0), 8.0f);
        for (int e = 2; e < 20; ++e)
            EXPECT_EQ(beams->Get1DItem(e), nullptr) << e;
    }
    {
        Held<XJDataElementResult> result;
        ASSERT_TRUE(m.xjf.GetElementResult(m.Spec(3, 60), result.Get(), nullptr)) << ErrorText(m.xjf);
        const XJDataPartElementResult* quads = result->GetPartResult(1);
        ASSERT_NE(quads, nullptr);
        EXPECT_EQ(quads->GetVectorColor(), XJColor(255, 0, 0));
        EXPECT_FLOAT_EQ(quads->GetScaleFactor(), 2.0f);
        // A slot for each quad, although just quad 11, at index 1, has an arrow.
        ASSERT_EQ(quads->GetNum3DItems(), 2);
        EXPECT_EQ(quads->Get3DItem(0), nullptr);
        const XJDataElementResult3D* arrow = quads->Get3DItem(1);
        ASSERT_NE(arrow, nullptr);
        ASSERT_EQ(arrow->GetNumEntries(), 1);
        EXPECT_EQ(VectorText(arrow->GetVector(0)), "0,0,2");
        EXPECT_EQ(VectorText(arrow->GetPosition(0)), "1,1,0");
        EXPECT_EQ(arrow->GetKind(0), 2);
        EXPECT_FALSE(arrow->GetLocalPositions());
        EXPECT_TRUE(arrow->GetLocalVectors());
    }
    Held<XJDataElementResult> result;
    EXPECT_FALSE(m.xjf.GetElementResult(m.Spec(2, 61), result.Get(), nullptr));
    EXPECT_EQ(m.xjf.GetErrorCode(), 1210);
}

// ---------------------------------------------------------------------------
// Beam sections and element properties

TEST(XjfIfBeams, OneCrossSectionRecordServesAllTwentyBeams)
{
    for (Form form : {kText, kBinary})
    {
        SCOPED_TRACE(form);
        Options o;
        o.form = form;
        Opened m(o);
        ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
        ASSERT_TRUE(m.LoadGeometry()) << ErrorText(m.xjf);
        ASSERT_EQ(m.geometry->GetNumParts(), 4);
        // The quads were written without section and direction blocks, so they must have no
        // manager at all, rather than an empty one.
        EXPECT_EQ(m.geometry->GetPart(1)->GetElements()->GetElementExpansionManager(), nullptr);

        const XJDataFEMElements* beams = m.geometry->GetPart(2)->GetElements();
        ASSERT_NE(beams, nullptr);
        const XJElementExpansionManager* manager = beams->GetElementExpansionManager();
        ASSERT_NE(manager, nullptr);
        // One expansion, not 20: the single record is shared and not copied for each beam.
        EXPECT_EQ(manager->GetNumExpansions(true), 1);
        const XJElementExpansion* section = manager->GetExpansion(0);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetKind(), XJElementExpansion::kKindBeamCrossSection);
        EXPECT_EQ(section->GetShapeCode(), XJBeamCrossSection::kIORH);
        XJFloatArray params;
        ASSERT_TRUE(section->GetParameters(params));
        ASSERT_EQ(params.GetNumItems(), 6);
        EXPECT_FLOAT_EQ(params[0], 2.0f);
        EXPECT_FLOAT_EQ(params[5], 0.2f);
        // The cast relies on the section being a beam cross-section, the kind expected a few lines
        // above.
        EXPECT_FLOAT_EQ(static_cast<const XJBeamCrossSection*>(section)->GetOffsetY(), 0.1f);
        EXPECT_FLOAT_EQ(static_cast<const XJBeamCrossSection*>(section)->GetOffsetZ(), 0.2f);
        for (int e = 0; e < 20; ++e)
        {
            SCOPED_TRACE(e);
            // Compares pointers, not contents, so every beam has to refer to the very same section
            // object. Orientations, in contrast, differ from beam to beam.
            EXPECT_EQ(manager->GetExpansion(e), section);
            EXPECT_EQ(VectorText(*manager->GetEccentricity(e, 0)), "0,0,1");
            EXPECT_EQ(VectorText(*manager->GetEccentricity(e, 1)), "0,0,2");
            EXPECT_EQ(VectorText(*manager->GetOrientation(e)), e % 2 ? "0,0,1" : "0,1,0");
        }
        // One property per beam.
        const XJIntArray* properties = beams->GetUserPropertyArray(0);
        ASSERT_NE(properties, nullptr);
        ASSERT_EQ(properties->GetNumItems(), 20);
        EXPECT_EQ((*properties)[0], 500);
        EXPECT_EQ((*properties)[19], 519);

        // Two records for three beams: a pipe, an empty entry, then none.
        const XJElementExpansionManager* few =
            m.geometry->GetPart(3)->GetElements()->GetElementExpansionManager();
        ASSERT_NE(few, nullptr);
        // With true the empty entry is counted, with false it isn't: 2 against 1 for a pipe and an
        // empty record.
        EXPECT_EQ(few->GetNumExpansions(true), 2);
        EXPECT_EQ(few->GetNumExpansions(false), 1);
        ASSERT_NE(few->GetExpansion(0), nullptr);
        EXPECT_EQ(few->GetExpansion(0)->GetShapeCode(), XJBeamCrossSection::kPipe);
        EXPECT_EQ(few->GetExpansion(1), nullptr);
        // The expansion of beam 1 is null, but its index is still 1, the empty entry. Beam 2 has
        // no record, so its index is -1. The index is what tells the two cases apart.
        EXPECT_EQ((*few->GetExpansionIndices())[1], 1);
        EXPECT_EQ((*few->GetExpansionIndices())[2], -1);
    }
}

TEST(XjfIfBeams, PropertyListOfTheWrongLengthFailsThePart)
{
    Options o;
    o.numProperties = 19;
    Opened m(o);
    ASSERT_TRUE(m.opened) << ErrorText(m.xjf);
    // The list and the block are first compared when the geometry is loaded, so the file opens
    // without complaint. One bad part then fails the whole load.
    EXPECT_FALSE(m.LoadGeometry());
    EXPECT_EQ(m.xjf.GetErrorCode(), 1200);
    EXPECT_EQ(ErrorText(m.xjf), "Error reading element properties from XJF file. Element Block: 3");
    // and says why
    XJError error;
    // The text checked above is the outer message. The reason stands deeper in the error, so the
    // full description is searched for it instead of being compared as a whole.
    m.xjf.GetError(error, false);
    EXPECT_NE(std::string(~error.GetDescription(false, -1))
                  .find("Element block (*ELEMENTS) with ID = 3 has got 20 elements  while element "
                        "properties block *ELEMENTPROPERTIES with ID = 7 has got 19 property IDs. "
                        "These numbers must be equal."),
              std::string::npos)
        << ~error.GetDescription(false, -1);
}

// ---------------------------------------------------------------------------
// The same model in the three file forms

namespace XjfIfMore
{
// Everything the database holds after loading every state with every
// result and the good sets, as text.
std::string DatabaseText(Form form)
{
    Options o;
    o.form = form;
    const std::string path = TempPath("same.xjf");
    if (!WriteModel(path, o))
        return "write failed";
    std::ostringstream out;
    {
        // The manager lives in an inner scope, so it and its database are gone before the file is
        // removed below.
        XJDataManager manager(nullptr);
        XJDatabase* db = manager.OpenDatabase(0, OneFile(path), nullptr);
        if (!db)
        {
            std::remove(path.c_str());
            return "open failed";
        }
        const XJDatabaseMetaData* meta = db->GetMetaData();
        XJResultIDArray scalars, elementResults;
        // The pair of result ID and section ID, with -1 for no section, as in the requests made by
        // Spec.
        scalars.Add(XJResultID(4, -1));
        elementResults.Add(XJResultID(60, -1));
        XJIntArray visibilities, transformations;
        visibilities.Add(40);
        transformations.Add(50);
        // Holds pointers to the arrays above and no copies made here, so they have to stay alive
        // and unchanged until the last AddState.
        XJDataStateLoadSpec request;
        request.m_pScalarResultIDs = &scalars;
        request.m_pElementResultIDs = &elementResults;
        request.m_pVisibilityIDs = &visibilities;
        request.m_pTransformationIDs = &transformations;
        // The model has its state records here, so this runs over states 1 to 3. Step 4 of the
        // visibility and transformation blocks is not loaded.
        for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
        {
            const XJDataStateInfo* info = meta->m_apStateInfo[i];
            out << "state " << info->m_iID << " " << ~info->m_sName << " "
                << info->m_fReferenceValue << " " << info->m_refType << " " << info->m_bGroup << " "
                << info->m_iParentID << "\n";
            if (!db->AddState(info->m_iID, request, false, nullptr))
            {
                // The word "failed" in this line and in the one for the sets is what the test
                // looks for, so it has to stay in both.
                out << "load failed: " << ErrorText(*db) << "\n";
                // Without the state there is no model to print, and GetStateByID below would have
                // nothing to offer.
                continue;
            }
            const XJDataFEMModel* model = db->GetStateByID(info->m_iID)->GetFEMModel(0);
            const XJDataFEMGeometry* geometry = model->GetGeometry();
            const XJDataScalarResult* scalar = model->GetScalarResultByID(XJResultID(4, -1));
            const XJDataVisibilityResult* visibility = model->GetVisibilityResultByID(40);
            const XJDataTransformations* moves = model->GetTransformationsByID(50);
            const XJDataElementResult* gauges = model->GetElementResultByID(XJResultID(60, -1));
            for (int k = 0; k < geometry->GetNumParts(); ++k)
            {
                const XJDataFEMPart* part = geometry->GetPart(k);
                out << " part " << part->GetID() << " nodes " << part->GetNumNodes() << " elements "
                    << part->GetNumElements() << " polygons " << part->GetNumPolygons();
                // Any of the four results can be missing for a state. Each one is checked before
                // use, so that a gap shows up as a difference in the text and not as a crash.
                const XJDataPartScalarResult* values = scalar ? scalar->GetPartResult(k) : nullptr;
                for (int j = 0; values && j < values->GetNumResults(); ++j)
                    out << " " << values->GetValue(j);
                out << " | " << FlagsText(visibility ? visibility->GetPartResult(k) : nullptr);
                out << " | " << MatrixText(moves ? moves->GetMatrix(k) : nullptr);
                // The number of parts is checked as well, because a result can have fewer part
                // slots than the geometry has parts.
                const XJDataPartElementResult* entries =
                    gauges && k < gauges->GetNumParts() ? gauges->GetPartResult(k) : nullptr;
                // Each entry prints as "e", the element index, a colon and the value. Elements
                // without entries print nothing, so the two values on beam 101 read " e1:7 e1:9".
                for (int e = 0; entries && e < entries->GetNum1DItems(); ++e)
                    for (int n = 0;
                         entries->Get1DItem(e) && n < entries->Get1DItem(e)->GetNumEntries(); ++n)
                        out << " e" << e << ":" << entries->Get1DItem(e)->GetValue(n);
                for (int e = 0; entries && e < entries->GetNum3DItems(); ++e)
                    for (int n = 0;
                         entries->Get3DItem(e) && n < entries->Get3DItem(e)->GetNumEntries(); ++n)
                        out << " a" << e << ":" << VectorText(entries->Get3DItem(e)->GetVector(n));
                if (const XJElementExpansionManager* manager =
                        part->GetElements() ? part->GetElements()->GetElementExpansionManager()
                                            : nullptr)
                    out << " sections " << manager->GetNumExpansions(true);
                out << "\n";
            }
        }
        // Just the two good sets; sets 1 and 4 exist to fail.
        XJIntArray setIDs;
        setIDs.Add(2);
        setIDs.Add(3);
        if (!db->AddSets(setIDs))
            out << "sets failed: " << ErrorText(*db) << "\n";
        for (int id : {2, 3})
        {
            const XJDataSet* set = db->GetSetManager()->GetSetByID(id);
            out << "set " << id << ":";
            // A set that was not loaded prints its heading without items, which then differs from
            // the text the test expects.
            for (int i = 0; set && i < set->GetNumItems(); ++i)
                out << " " << set->GetItem(i)->geometryID << "/" << set->GetItem(i)->partID << "/"
                    << set->GetItem(i)->itemIndex;
            out << "\n";
        }
    }
    std::remove(path.c_str());
    return out.str();
}
} // namespace XjfIfMore

TEST(XjfIfEndToEnd, TextBinaryAndCompressedGiveTheSameDatabase)
{
    // This text is checked against known content first. Comparing the three forms alone would also
    // pass if all of them were wrong in the same way.
    const std::string text = DatabaseText(kText);
    // The text form itself carries what the model holds.
    EXPECT_NE(text.find("state 2 second again 1.5 1 1 1"), std::string::npos) << text;
    EXPECT_NE(text.find(" e1:7 e1:9"), std::string::npos) << text;
    // The flags of the quads in state 1, with quad 10 visible and quad 11 hidden, printed between
    // the scalar values and the matrix.
    EXPECT_NE(text.find("| 10 |"), std::string::npos) << text;
    EXPECT_NE(text.find("set 2: 1/20/0 1/20/1 1/30/5"), std::string::npos) << text;
    EXPECT_EQ(text.find("failed"), std::string::npos) << text;
    // A plain comparison of the strings covers every value printed, so a difference in a single
    // number or in the order of items fails the test.
    EXPECT_EQ(DatabaseText(kBinary), text);
    EXPECT_EQ(DatabaseText(kCompressed), text);
}

} // namespace test_xjf_interface_more
