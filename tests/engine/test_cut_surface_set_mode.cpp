// A cut surface takes its values only from the elements the set mode
// shows: the record's filter bytes against the source part's element flags.
#include "CutSurfaceTriangle.h"
#include "HexBlockFrame.h"
#include "XJODataFEMElements.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJOIFS.h"
#include "XJOPartScalarResult.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace test_cut_surface_set_mode
{
class CutSurfaceSetMode : public testing::Test, protected hex_block_frame::HexBlockFrame
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Make(3, 1));
        // The part's face set carries the set bytes: 4 on the elements of
        // the half x < 2, 0 on the others.
        ifs = XJRef<XJPartIFS>(new XJPartIFS);
        ASSERT_TRUE(ifs->Allocate(1, 3, true, 0, true, false, false));
        const int triangle[3] = {0, 1, 2};
        ASSERT_TRUE(ifs->AddPolygon(triangle, 3, 0));
        const XJDataFEMElements* elements = data->GetElements();
        const int n = elements->GetNumElements();
        unsigned char* flags = new unsigned char[n];
        for (int e = 0; e < n; ++e)
        {
            XJVector centre;
            ASSERT_TRUE(elements->GetElementCenter(e, *data->GetNodes(), centre));
            flags[e] = centre.x < 2.0f ? 4 : 0;
        }
        ASSERT_TRUE(ifs->GetIFS()->SetItemFlags(flags, n));
        part->SetPartIFS(ifs.Get());
    }

    // The values of a surface through (0.5, 0.5, 0.5), (3.5, 0.5, 0.5) and
    // (0.5, 3.5, 0.5) under the given filter.
    std::vector<float> Values(unsigned char mask, unsigned char value)
    {
        XJDerivedObjectList records(121, 3);
        const cut_surface_triangle::CutSurfaceTriangle triangle(
            records, 1, XJVector(0.5f, 0.5f, 0.5f), XJVector(3.5f, 0.5f, 0.5f),
            XJVector(0.5f, 3.5f, 0.5f));
        triangle.record->SetMappedScalarResultID(XJResultID(0, -1));
        triangle.record->SetElementFilter(mask, value);
        std::vector<float> out;
        // Made anew, as the generator does after a set-mode change.
        if (!frame->UpdateCutSurfaces(records, true, nullptr) ||
            frame->GetNumDisplayCutSurfaces() != 1 ||
            frame->GetDisplayCutSurface(0)->GetNumParts() != 1)
            return out;
        const XJPart* surface = frame->GetDisplayCutSurface(0)->GetPart(0);
        const XJFloatArray* values = surface->GetScalarResult()->GetDataPartResult()->GetValues();
        for (int i = 0; i < values->GetNumItems(); ++i)
            out.push_back((*values)[i]);
        return out;
    }

    XJRef<XJPartIFS> ifs;
};

TEST_F(CutSurfaceSetMode, OnlyTheElementsTheFilterKeepsGiveValues)
{
    struct Case
    {
        unsigned char mask, value;
        bool defined[3];
    };
    const Case cases[] = {
        {0, 0, {true, true, true}},   // the whole model
        {4, 4, {true, false, true}},  // the visible sets: x < 2
        {4, 0, {false, true, false}}, // their complement
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mask) * 10 + c.value);
        const std::vector<float> values = Values(c.mask, c.value);
        ASSERT_EQ(values.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(values[i] < 2.99e38f, c.defined[i]) << i;
    }
}
} // namespace test_cut_surface_set_mode
