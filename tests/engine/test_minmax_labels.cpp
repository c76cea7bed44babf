// Minimum and maximum labels of the fringe result: which items get them,
// how many per part, and their texts and colours.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_minmax_labels
{

// The generator, the settings and the part results share this key, and the metadata entry carries
// its result ID 7. Labels depend on the match: the test that changes the entry's ID gets none.
const XJResultID kResult(7, 0);

// One part of quads in a row over nodes 0..2n+1 (node i at (i / 2, i % 2)),
// polygon k on element k; node IDs 1000 + i when asked.
struct Scene
{
    // Declared before the frame set, which points to it. Members are destroyed in reverse order,
    // so the manager outlives the frame set.
    XJDataManager manager{nullptr};
    XJRef<XJFrameSet> fs{new XJFrameSet};
    XJFrame* frame = new XJFrame;
    XJScalarSettings* settings = new XJScalarSettings;
    XJDataResultInfo* info = new XJDataResultInfo;
    XJDrawContext dc;

    Scene()
    {
        XJDatabase* database = new XJDatabase;
        database->SetID(1);
        manager.GetDatabases().Add(database);
        fs->SetDataManager(&manager);
        // Must equal the ID given to the database above, as this is how the generator names it.
        fs->GetFrameGenerator()->SetDatabaseID(1);
        fs->GetFrameGenerator()->SetFringeResultID(kResult);
        info->m_iID = kResult.resultID;
        info->m_mappingType = XJ_RM_PER_NODE;
        database->GetMetaData()->m_apScalarInfo.Add(info);
        settings->SetResultID(kResult);
        settings->SetShowMinMax(true);
        fs->AddScalarSettings(settings);
        fs->SetNumFrames(1);
        fs->SetFrame(0, frame);
    }
    // The number of values must suit the mapping: 2 * quads + 2 per node, quads per element or
    // polygon, 4 * quads per element node. The mapping is also stored in the shared metadata
    // entry, so with several parts the last call decides it.
    XJPart* AddPart(int quads, const std::vector<float>& values, int mapping, bool nodeIDs,
                    bool withElements)
    {
        XJPartIFS* ifs = new XJPartIFS;
        ifs->Allocate(quads, 4 * quads, true, 0, true, false, false);
        XJDataFEMElements* elements = withElements ? new XJDataFEMElements : nullptr;
        for (int k = 0; k < quads; ++k)
        {
            // The corners run around the quad. For k = 0 they are nodes 0, 2, 3, 1 at (0,0),
            // (1,0), (1,1), (0,1); for k = 1 they are 2, 4, 5, 3.
            const int q[4] = {2 * k, 2 * k + 2, 2 * k + 3, 2 * k + 1};
            ifs->AddPolygon(q, 4, k);
            if (elements)
            {
                XJElement e;
                e.Set(XJET_Quad, q, 4, 500 + k, -1);
                elements->AddElement(e);
            }
        }
        ifs->ComputeNumNodesPerPolygon();
        XJNodes* n = new XJNodes(nodeIDs);
        for (int i = 0; i < 2 * quads + 2; ++i)
            n->AddNode(XJVector(float(i / 2), float(i % 2), 0.0f), nodeIDs ? 1000 + i : -1);
        XJDisplayNodes* nodes = new XJDisplayNodes;
        nodes->SetNodes(n);
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(nodes);
        if (elements)
        {
            XJDataFEMPart* dataPart = new XJDataFEMPart;
            dataPart->SetElements(elements);
            part->SetDataFEMPart(dataPart);
        }
        XJDataPartScalarResult* data = new XJDataPartScalarResult;
        data->SetMapping(XJResultMapping(mapping));
        XJFloatArray array;
        // Writing at the current length appends.
        for (float v : values)
            array.SetGrow(array.GetNumItems(), v);
        data->SetValues(array);
        // Comes after SetValues, since the ranges describe the values just stored.
        data->ComputeRanges();
        XJPartScalarResult* result = new XJPartScalarResult;
        result->SetResultID(kResult);
        result->SetDataPartResult(data);
        part->SetScalarResult(result);
        // The old part count is the index of the new part; the frame is enlarged before that slot
        // is filled.
        const int slot = frame->GetNumParts();
        frame->SetNumParts(slot + 1);
        frame->SetPart(slot, part);
        // One attributes entry per part, so both use the same index, as in GetPartAttributes(0).
        fs->AddPartAttributes(new XJFrameSetPartAttributes);
        info->m_mappingType = mapping;
        return part;
    }

    struct Label
    {
        std::string text;
        int r, g, b;
    };
    // Draws anew on each call and clears the old labels first, so repeated calls on one scene do
    // not add up. Colours become 0..255: the added 0.5 rounds, and 1.0 gives 255.5, cut to 255.
    std::vector<Label> Labels()
    {
        dc.ClearLabels();
        frame->DrawScalarMinMaxLabels(&dc, nullptr);
        std::vector<Label> out;
        XJLabelDrawer* drawer = dc.GetLabelDrawer();
        for (int i = 0; i < drawer->GetNumLabels(); ++i)
        {
            const XJLabel* label = drawer->GetLabel(i);
            const float* c = label->GetColor(0);
            out.push_back({~label->GetText(), int(c[0] * 255.0f + 0.5f),
                           int(c[1] * 255.0f + 0.5f), int(c[2] * 255.0f + 0.5f)});
        }
        return out;
    }
    // Counts labels that begin with the prefix, so a second line with the item's identification
    // does not matter.
    int Count(const char* prefix)
    {
        int n = 0;
        for (const Label& l : Labels())
            n += l.text.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST(MinMaxLabels, AtMostThreeMaximumLabelsPerPart)
{
    Scene s;
    // Five of six nodes at the maximum 9, node 0 at the minimum.
    s.AddPart(2, {1.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f}, XJ_RM_PER_NODE, false, false);
    const std::vector<Scene::Label> labels = s.Labels();
    int minimum = 0, maximum = 0;
    for (const Scene::Label& l : labels)
    {
        if (l.text == "Min: 1")
        {
            ++minimum;
            EXPECT_EQ(0, l.r);
            EXPECT_EQ(255, l.b);
        }
        if (l.text == "Max: 9")
        {
            ++maximum;
            EXPECT_EQ(255, l.r);
            EXPECT_EQ(0, l.b);
        }
    }
    EXPECT_EQ(1, minimum);
    EXPECT_EQ(3, maximum);
    // One minimum plus three maximum labels; a label with another text would raise the total.
    EXPECT_EQ(4u, labels.size());
}

TEST(MinMaxLabels, NothingWithoutSettingsSwitchOrResultInfo)
{
    struct Case
    {
        const char* what;
        bool showMinMax;
        bool info;
    };
    const Case cases[] = {{"on", true, true}, {"off", false, true}, {"no info", true, false}};
    for (const Case& c : cases)
    {
        Scene s;
        s.AddPart(1, {1.0f, 2.0f, 3.0f, 4.0f}, XJ_RM_PER_NODE, false, false);
        s.settings->SetShowMinMax(c.showMinMax);
        // The entry no longer has the ID of the result shown, so it is not found and the labels
        // are missing.
        if (!c.info)
            s.info->m_iID = 99;
        // Four different values have one minimum and one maximum, hence two labels.
        EXPECT_EQ(c.showMinMax && c.info ? 2u : 0u, s.Labels().size()) << c.what;
    }
    Scene none;
    EXPECT_TRUE(none.Labels().empty()); // no parts: no displayed range
}

TEST(MinMaxLabels, ItemLinesByMapping)
{
    struct Case
    {
        int mapping;
        bool nodeIDs;
        std::vector<float> values;
        const char* maxText;
    };
    // A node with an ID is named by it: index 3 gives 1003. Without one the text uses numbers
    // counted from 1, so the same node becomes 1:#4. For element nodes the number after the dot is
    // the corner, also counted from 1.
    const Case cases[] = {
        {XJ_RM_PER_NODE, true, {0.0f, 1.0f, 2.0f, 3.5f}, "Max: 3.5\nNode 1003"},
        {XJ_RM_PER_NODE, false, {0.0f, 1.0f, 2.0f, 3.5f}, "Max: 3.5\nNode 1:#4"},
        {XJ_RM_PER_ELEMENT, false, {2.0f}, "Max: 2\nElement 500"},
        {XJ_RM_PER_POLYGON, false, {2.0f}, "Max: 2\nPolygon 1:#1"},
        // Corners 0, 2, 3, 1 of the quad: connectivity slot 2 holds the maximum.
        {XJ_RM_PER_ELEMENT_NODE, false, {0.0f, 1.0f, 6.0f, 2.0f}, "Max: 6\nElement Node 500.3"},
    };
    for (const Case& c : cases)
    {
        Scene s;
        s.fs->GetAttributes().m_bItemIdentificationInLabels = true;
        s.AddPart(1, c.values, c.mapping, c.nodeIDs, true);
        bool found = false;
        for (const Scene::Label& l : s.Labels())
            found = found || l.text == c.maxText;
        EXPECT_TRUE(found) << c.maxText;
    }
    // Without item identification the label has one line.
    Scene plain;
    plain.AddPart(1, {0.0f, 1.0f, 2.0f, 3.5f}, XJ_RM_PER_NODE, true, false);
    EXPECT_EQ(1, plain.Count("Max: 3.5"));
    for (const Scene::Label& l : plain.Labels())
        EXPECT_EQ(std::string::npos, l.text.find('\n'));
}

TEST(MinMaxLabels, LabelTextForElementFaceNodes)
{
    Scene s;
    XJDrawContext dc;
    // The label text is built from the arguments alone, without a part. Element ID 12 is given and
    // replaces item index 3 in the text; corner 2 is shown as .3.
    s.frame->AddMinMaxLabel(&dc, "%g", true, XJVector(0.0f, 0.0f, 0.0f), 0, 7, 4.0f, 3, 2, 12);
    // With -1 for the element ID the text falls back to indices plus one: part 1, item 3 and
    // corner 0 become 2:#4.1.
    s.frame->AddMinMaxLabel(&dc, "%g", false, XJVector(0.0f, 0.0f, 0.0f), 1, 5, 1.0f, 3, 0, -1);
    XJLabelDrawer* drawer = dc.GetLabelDrawer();
    ASSERT_EQ(2, drawer->GetNumLabels());
    EXPECT_STREQ("Max: 4\nElement Face Node 12.3", ~drawer->GetLabel(0)->GetText());
    EXPECT_STREQ("Min: 1\nElement Node 2:#4.1", ~drawer->GetLabel(1)->GetText());
}

TEST(MinMaxLabels, HiddenPartsAreSkippedUnlessAllValuesAreAsked)
{
    Scene s;
    s.AddPart(1, {0.0f, 1.0f, 2.0f, 3.0f}, XJ_RM_PER_NODE, false, false);
    s.fs->GetPartAttributes(0)->m_draw.m_bVisible = false;
    EXPECT_TRUE(s.Labels().empty());
    // With the restriction to displayed values lifted, the hidden part counts again and supplies
    // both labels.
    s.settings->SetDisplayedValues(false);
    EXPECT_EQ(1, s.Count("Max: 3"));
    EXPECT_EQ(1, s.Count("Min: 0"));
}

} // namespace test_minmax_labels
