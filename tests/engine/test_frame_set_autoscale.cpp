// Automatic scales taken over all frames of a frame set (vector lengths and
// displacements against the model's size), and part attributes that start
// from the ones a file stores with its part infos.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartDisplacements.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_set_autoscale
{

struct Held : XJRef<XJFrameSet>
{
    Held() : XJRef(new XJFrameSet) {}
};

XJDisplayNodes* Nodes(const std::vector<XJVector>& points)
{
    XJDisplayNodes* nodes = new XJDisplayNodes;
    XJNodes* n = new XJNodes;
    for (const XJVector& p : points)
        n->AddNode(p);
    nodes->SetNodes(n);
    return nodes;
}

// One triangle spanning x 0..width, or no geometry at all for width 0.
XJPart* Triangle(float width, int partID)
{
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIdentity(XJIdQuad(1, -1, 1, partID));
    if (width <= 0.0f)
        return part;
    XJPartIFS* ifs = new XJPartIFS;
    const int polygon[3] = {0, 1, 2};
    ifs->Allocate(1, 3, true, 0, true, false, false);
    ifs->AddPolygon(polygon, 3, 0);
    ifs->ComputeNumNodesPerPolygon();
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(Nodes({XJVector(0, 0, 0), XJVector(width, 0, 0), XJVector(0, 1, 0)}));
    part->UpdateBoundingBoxes(true, true, false);
    return part;
}

void AddVectors(XJPart* part, const XJResultID& id, const std::vector<float>& lengths)
{
    XJDataPartVectorResult* data = new XJDataPartVectorResult;
    for (float l : lengths)
        data->AddVector(XJVector(0.0f, l, 0.0f));
    data->ComputeRanges();
    XJPartVectorResult* result = new XJPartVectorResult;
    result->SetResultID(id);
    result->SetDataPartResult(data);
    part->AddVectorResult(result);
}

XJFrame* AddFrame(XJFrameSet* fs, XJPart* part)
{
    const int n = fs->GetNumFrames();
    fs->SetNumFrames(n + 1);
    XJFrame* frame = new XJFrame;
    fs->SetFrame(n, frame);
    frame->AddPart(part);
    return frame;
}

XJVectorSettings* AddSettings(XJFrameSet* fs, const XJResultID& id)
{
    XJVectorSettings* settings = new XJVectorSettings;
    settings->SetResultID(id);
    EXPECT_TRUE(fs->AddVectorSettings(settings));
    return settings;
}

TEST(FrameSetAutoScale, VectorFactorsFollowTheLongestVectorOverAllFrames)
{
    const XJResultID a(5, -1);
    const XJResultID b(6, -1);
    Held fs;
    EXPECT_FALSE(fs->UpdateVectorAutoScale(XJResultID()));

    XJPart* first = Triangle(10.0f, 1);
    AddVectors(first, a, {2.0f, 4.0f});
    AddVectors(first, b, {1.0f});
    XJPart* second = Triangle(10.0f, 1);
    AddVectors(second, a, {8.0f});
    AddFrame(fs.Get(), first);
    AddFrame(fs.Get(), second);
    XJVectorSettings* sa = AddSettings(fs.Get(), a);
    XJVectorSettings* sb = AddSettings(fs.Get(), b);
    XJVectorSettings* unused = AddSettings(fs.Get(), XJResultID(7, -1));
    ASSERT_FLOAT_EQ(sa->GetMaxVectorModelExtentRatio(), 0.2f);

    // Only the named result's settings move.
    ASSERT_TRUE(fs->UpdateVectorAutoScale(a));
    EXPECT_FLOAT_EQ(sa->GetAutoScaleFactor(), 10.0f * 0.2f / 8.0f);
    EXPECT_FLOAT_EQ(sb->GetAutoScaleFactor(), 1.0f);

    // The undefined ID stands for all; a result no frame shows keeps its
    // factor.
    sa->SetMaxVectorModelExtentRatio(0.4f);
    ASSERT_TRUE(fs->UpdateVectorAutoScale(XJResultID()));
    EXPECT_FLOAT_EQ(sa->GetAutoScaleFactor(), 10.0f * 0.4f / 8.0f);
    EXPECT_FLOAT_EQ(sb->GetAutoScaleFactor(), 10.0f * 0.2f / 1.0f);
    EXPECT_FLOAT_EQ(unused->GetAutoScaleFactor(), 1.0f);

    XJFloatRange range;
    ASSERT_TRUE(fs->GetVectorRange(range, a));
    EXPECT_FLOAT_EQ(range.min, 2.0f);
    EXPECT_FLOAT_EQ(range.max, 8.0f);
}

TEST(FrameSetAutoScale, ModelWithoutBoxScalesAgainstTheUnitBox)
{
    const XJResultID a(5, -1);
    Held fs;
    XJPart* part = Triangle(0.0f, 1);
    AddVectors(part, a, {4.0f});
    AddFrame(fs.Get(), part);
    XJVectorSettings* settings = AddSettings(fs.Get(), a);
    XJBoundingBox box;
    ASSERT_FALSE(fs->GetBoundingBox(box, 1, true, true, false));
    ASSERT_TRUE(fs->UpdateVectorAutoScale(a));
    EXPECT_FLOAT_EQ(settings->GetAutoScaleFactor(), 1.0f * 0.2f / 4.0f);
}

TEST(FrameSetAutoScale, PreparingTheFrameSetScalesEveryVectorResult)
{
    const XJResultID a(5, -1);
    Held fs;
    XJPart* part = Triangle(4.0f, 1);
    AddVectors(part, a, {2.0f});
    AddFrame(fs.Get(), part);
    XJVectorSettings* settings = AddSettings(fs.Get(), a);
    ASSERT_TRUE(fs->PrepareFrameSet(false));
    EXPECT_FLOAT_EQ(settings->GetAutoScaleFactor(), 4.0f * 0.2f / 2.0f);
}

TEST(FrameSetAutoScale, DisplacementScaleMakesTheLargestDisplacementAFractionOfTheModel)
{
    Held fs;
    float scale = -1.0f;
    EXPECT_FALSE(fs->ComputeAutoDisplacementScale(0.1f, scale));

    XJPart* part = Triangle(10.0f, 1);
    XJPartDisplacements* displacements = new XJPartDisplacements;
    displacements->SetDisplayNodes(
        Nodes({XJVector(0, 0, 0), XJVector(10, 2, 0), XJVector(0, 1, 1)}));
    part->SetDisplacements(displacements);
    AddFrame(fs.Get(), part);
    ASSERT_TRUE(fs->ComputeAutoDisplacementScale(0.1f, scale));
    EXPECT_FLOAT_EQ(scale, 0.1f * 10.0f / 2.0f);
    XJFloatRange range;
    ASSERT_TRUE(fs->GetDisplacementRange(range));
    EXPECT_FLOAT_EQ(range.max, 2.0f);

    // Nothing moved: no scale to give.
    Held still;
    XJPart* resting = Triangle(10.0f, 1);
    XJPartDisplacements* none = new XJPartDisplacements;
    none->SetDisplayNodes(Nodes({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(0, 1, 0)}));
    resting->SetDisplacements(none);
    AddFrame(still.Get(), resting);
    scale = -1.0f;
    EXPECT_FALSE(still->ComputeAutoDisplacementScale(0.1f, scale));
    EXPECT_EQ(scale, -1.0f);
}

// ------------------------------------------------- part attributes from files

TEST(FrameSetPartAttributes, FileAttributesSeedNewRecordsUnderThePartsIdentity)
{
    XJDataManager manager(nullptr);
    XJDatabase* database = new XJDatabase;
    database->SetID(2);
    manager.GetDatabases().Add(database);
    XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
    geometry->m_aiIDs.Add(1);
    XJDataFEMPartInfo* info = new XJDataFEMPartInfo;
    info->m_iID = 6;
    XJFrameSetPartAttributes* stored = new XJFrameSetPartAttributes;
    // The file names the part by its own numbering.
    stored->SetPartIDs(6, 1);
    stored->m_draw.m_bVisible = false;
    stored->m_material.m_aShininess[0] = 77;
    info->SetPartAttributes(stored);
    geometry->m_apPartInfo.Add(info);
    database->GetMetaData()->m_apFEMGeometryInfo.Add(geometry);

    Held fs;
    fs->SetDataManager(&manager);
    ASSERT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(2));
    XJFrame* frame = AddFrame(fs.Get(), Triangle(1.0f, 6));
    frame->GetPart(0)->SetPartIdentity(XJIdQuad(4, -1, 1, 6));
    frame->AddPart(Triangle(1.0f, 7));
    frame->GetPart(1)->SetPartIdentity(XJIdQuad(4, -1, 1, 7));
    ASSERT_TRUE(fs->UpdatePartAttributes());
    ASSERT_EQ(fs->GetNumPartAttributes(), 2);

    XJFrameSetPartAttributes* seeded = fs->GetPartAttributes(0);
    EXPECT_FALSE(seeded->m_draw.m_bVisible);
    EXPECT_EQ(seeded->m_material.m_aShininess[0], 77);
    int part = -1;
    int model = -1;
    seeded->GetPartIDs(&part, &model);
    EXPECT_EQ(part, 6);
    EXPECT_EQ(model, 4);
    // A part without stored attributes starts from the defaults.
    EXPECT_TRUE(fs->GetPartAttributes(1)->m_draw.m_bVisible);

    // The user's later change survives the next generation, because the
    // record is found again by the part's identity.
    seeded->m_draw.m_bVisible = true;
    ASSERT_TRUE(fs->UpdatePartAttributes());
    EXPECT_EQ(fs->GetPartAttributes(0), seeded);
    EXPECT_TRUE(fs->GetPartAttributes(0)->m_draw.m_bVisible);
}

} // namespace test_frame_set_autoscale
