// Parts of an XJF file whose blocks carry %COLORS come out of the metadata
// with part attributes in that colour; parts without one have none.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFStepBlocks.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_part_colors
{

namespace PartColorsTest
{
// Node block 1, face set 1 (part 10, no colour), element block 2 (part 20,
// %COLORS 0.2 0.4 1.0 in the text) and one geometry step with ID 7 holding both.
bool WriteColoredModel(const std::string& path)
{
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    if (!writer.CreateOutputFile(false, false))
        return false;
    bool ok = true;
    {
        XJFNodeBlock nodes(&writer, 1);
        const float xyz[18] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0};
        ok = ok && nodes.SetNodes(xyz, 6, nullptr) && nodes.WriteBlock();
    }
    {
        XJFIndexedFaceSetBlock ifs(&writer, 1);
        ifs.SetNodeBlockID(1);
        ifs.SetPartID(10);
        ifs.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIndices);
        const int refs[3] = {0, 1, 2};
        const int starts[1] = {0};
        ok = ok && ifs.SetPolygons(refs, 3, starts, 1) && ifs.WriteBlock();
    }
    {
        XJFElementBlock elements(&writer, 2);
        elements.SetNodeBlockID(1);
        elements.SetPartID(20);
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        const int quads[8] = {0, 1, 2, 3, 1, 4, 5, 2};
        const int ids[2] = {1, 2};
        ok = ok && elements.AddElements(XJET_Quad, quads, 2, ids, -1, -1) && elements.WriteBlock();
    }
    {
        XJFCorvexGeometryBlock geo(&writer, 1);
        XJFGeometryStep* step = new XJFGeometryStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_iGeometryID = 7;
        step->m_ifsBlockIDs.Add(1);
        step->m_elementBlockIDs.Add(2);
        ok = ok && geo.AddStep(step) && geo.WriteBlock();
    }
    if (!writer.CloseOutputFile() || !ok)
        return false;
    // The block writer leaves colours out; the text form takes the line
    // right after the element block's part ID.
    std::string text = XJFTestFiles::ReadFile(path);
    const std::string mark = "%PART_ID 20";
    const size_t at = text.find(mark);
    if (at == std::string::npos)
        return false;
    text.insert(text.find('\n', at) + 1, "%COLORS 0.2 0.4 1.0\n");
    XJFTestFiles::WriteFile(path, text);
    return true;
}
} // namespace PartColorsTest

TEST(XjfPartColors, ElementBlockColourBecomesThePartColour)
{
    {
        const std::string path = XJFTestFiles::TempPath("colors.xjf");
        ASSERT_TRUE(PartColorsTest::WriteColoredModel(path));
        XJDataManager manager(nullptr);
        XJDatabase* db = manager.OpenDatabase(0, XJFTestFiles::OneFile(path), nullptr);
        ASSERT_NE(db, nullptr);
        const XJDatabaseMetaData* meta = db->GetMetaData();
        ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 1);
        const XJDataFEMGeometryInfo* geometry = meta->m_apFEMGeometryInfo[0];
        ASSERT_EQ(geometry->m_apPartInfo.GetNumItems(), 2);

        const XJDataFEMPartInfo* plain = geometry->m_apPartInfo[0];
        EXPECT_EQ(plain->m_iID, 10);
        EXPECT_EQ(plain->GetPartAttributes(), nullptr);

        const XJDataFEMPartInfo* colored = geometry->m_apPartInfo[1];
        EXPECT_EQ(colored->m_iID, 20);
        const XJFrameSetPartAttributes* attributes = colored->GetPartAttributes();
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->m_material.m_aAmbient[0], XJColorF(0.2f, 0.4f, 1.0f));
        EXPECT_EQ(attributes->m_material.m_aDiffuse[0], XJColorF(0.2f, 0.4f, 1.0f));
        // The back keeps what a new record has.
        EXPECT_EQ(attributes->m_material.m_aAmbient[1], XJColorF(0.0f, 0.0f, 0.0f));
        int partID = 0;
        int modelID = 0;
        attributes->GetPartIDs(&partID, &modelID);
        EXPECT_EQ(partID, 20);
        EXPECT_EQ(modelID, 7);

        // A copied part info carries its own copy of the colour.
        XJDataFEMPartInfo copy(*colored);
        ASSERT_NE(copy.GetPartAttributes(), nullptr);
        EXPECT_NE(copy.GetPartAttributes(), attributes);
        EXPECT_EQ(copy.GetPartAttributes()->m_material.m_aDiffuse[0], XJColorF(0.2f, 0.4f, 1.0f));
        std::remove(path.c_str());
    }
}

} // namespace test_part_colors
