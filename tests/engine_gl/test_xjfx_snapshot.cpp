// The case snapshot of an XJFx export drawn for real: a plate opened
// through the data manager and shown with fringes in a view is exported,
// and the JPEG the case folder holds is read back from the archive and
// judged by its pixels; the overlays it hides come back on the view.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJONavigationCube.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOZipArchive.h"

#include "corvex_error_text.h"
#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace test_xjfx_snapshot
{
using corvex_test::AllTexts;

// A 2 x 2 plate of unit quads in z = 0; element i carries the value i - 1.
const char* const kPlate = "*XJF-1.00\n"
                           "\n"
                           "*NODES 1\n"
                           "%WITH_ID\n"
                           "1 0 0 0\n2 1 0 0\n3 2 0 0\n"
                           "4 0 1 0\n5 1 1 0\n6 2 1 0\n"
                           "7 0 2 0\n8 1 2 0\n9 2 2 0\n"
                           "\n"
                           "*ELEMENTS 1\n"
                           "%NODES #1\n"
                           "%NAME \"Plate\"\n"
                           "%WITH_ID\n"
                           "%MAP_NODE_IDS\n"
                           "%PART_ID 1\n"
                           "%QUADS\n"
                           "1 1 2 5 4\n2 2 3 6 5\n3 4 5 8 7\n4 5 6 9 8\n"
                           "\n"
                           "*CORVEXGEOMETRY 1\n"
                           "%NAME \"Plate model\"\n"
                           "%STEP 1\n"
                           "%ELEMENTS\n"
                           "1\n"
                           "\n"
                           "*CORVEXSCALAR 1\n"
                           "%NAME \"Value\"\n"
                           "%RESULT_ID #1\n"
                           "%STEP 1\n"
                           "101\n"
                           "\n"
                           "*RESULTS 101\n"
                           "%WITH_ID\n"
                           "%DIMENSION 1\n"
                           "%PER_ELEMENT #1\n"
                           "1 0\n2 1\n3 2\n4 3\n";

bool Near(const XJColor& got, const XJColor& want, int tolerance)
{
    return std::abs(int(got.r) - int(want.r)) <= tolerance &&
           std::abs(int(got.g) - int(want.g)) <= tolerance &&
           std::abs(int(got.b) - int(want.b)) <= tolerance;
}

class XJFxSnapshot : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // Worker threads left at exit upset the leak checker next to the
        // GL driver's threads.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(Views()->AddView(m_view), 0);
    }
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    XJViewManager* Views() { return m_instance.GetDisplayManager()->GetViewManager(); }
    XJFrameSetManager* FrameSets() { return m_instance.GetDisplayManager()->GetFrameSetManager(); }

    // The plate opened, generated with its scalar as unlit fringes and
    // shown alone (no legend, texts or axis cross) on a plain background.
    XJFrameSet* OpenPlate()
    {
        const std::string path = m_folder.Path("plate.xjf");
        {
            std::ofstream out(path);
            out << kPlate;
        }
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* database = m_instance.GetDataManager()->OpenDatabase(0, names, nullptr);
        if (!database)
            return nullptr;
        const XJDatabaseMetaData* meta = database->GetMetaData();
        if (!meta || meta->m_apStateInfo.GetNumItems() < 1)
            return nullptr;
        XJFrameSet* frameSet = new XJFrameSet;
        frameSet->SetID(0);
        FrameSets()->m_apFrameSets.Add(frameSet);
        m_view->AddFrameSet(frameSet);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        generator->SetDatabaseID(database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        generator->SetFEMModelIDs(models);
        generator->SetStateID(meta->m_apStateInfo[0]->GetID());
        XJResultIDArray keys;
        meta->GetScalarResultKeys(keys);
        if (keys.GetNumItems() < 1)
            return nullptr;
        generator->SetFringeResultID(keys.Get(0));
        XJIntArray ids;
        ids.Add(0);
        if (!FrameSets()->GenerateDisplayModels(ids))
            return nullptr;
        Views()->ValidateCurrentFrames();
        m_view->ResetNavigation(false);
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
        {
            frameSet->GetPartAttributes(i)->m_draw.m_bLighting = false;
            frameSet->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors = true;
        }
        m_view->GetAxisCross().SetShowFixed(false);
        m_view->GetViewSettings().SetShowLegend(false);
        m_view->GetViewSettings().SetShowStateInfo(false);
        m_view->GetBackground().SetCenterColor(kBackground);
        return frameSet;
    }

    // The view exported as case 1 with its snapshot; the snapshot read back
    // from the archive.
    bool ExportSnapshot(bool hideOverlays, XJRGBImage* snapshot)
    {
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        XJFxExport exporter;
        XJFxExportSettings& settings = exporter.GetSettings();
        settings.SavePreviewImage = true;
        settings.PreviewImageWidth = kWidth;
        settings.PreviewImageHeight = kHeight;
        settings.HideOverlaysInSnapshot = hideOverlays;
        if (!exporter.Create(mem.Get()))
            return false;
        const int caseID = exporter.AddCase(m_view, nullptr, 0, false);
        EXPECT_EQ(caseID, 1) << AllTexts(exporter);
        if (caseID != 1 || !exporter.Close())
            return false;
        XJFxAccess access;
        EXPECT_TRUE(access.Open(mem.Get(), 1));
        const bool read = access.ReadImage("Case001\\Snapshot.jpeg", snapshot);
        EXPECT_TRUE(read) << AllTexts(access);
        return read;
    }

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    const XJColor kBackground{30, 60, 90};
    corvex_test::TempFolder m_folder{"xjfx_snapshot"};
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
};

TEST_F(XJFxSnapshot, CaseSnapshotShowsTheViewAndItsOverlaysComeBack)
{
    XJFrameSet* frameSet = OpenPlate();
    ASSERT_NE(frameSet, nullptr);
    m_view->GetNavigationCube().SetEnabled(true);
    m_view->GetInfoBox().SetShow(true);

    XJRef<XJRGBImage> snapshot(new XJRGBImage);
    ASSERT_TRUE(ExportSnapshot(true, snapshot.Get()));
    ASSERT_EQ(snapshot->GetWidth(), kWidth);
    ASSERT_EQ(snapshot->GetHeight(), kHeight);
    // Hidden for the picture only.
    EXPECT_TRUE(m_view->GetNavigationCube().IsEnabled());
    EXPECT_TRUE(m_view->GetInfoBox().GetShow());

    // The corners show the background (JPEG keeps flat areas close).
    for (int x : {0, kWidth - 1})
        for (int y : {0, kHeight - 1})
            EXPECT_TRUE(Near(snapshot->GetPixel(x, y), kBackground, 12))
                << x << ", " << y << ": " << int(snapshot->GetPixel(x, y).r) << " "
                << int(snapshot->GetPixel(x, y).g) << " " << int(snapshot->GetPixel(x, y).b);

    // The camera looks at the plate's centre from 4 units away with a
    // 40-degree vertical angle: each element's centre lies a quarter of the
    // plate from the middle. Whatever the row order of the image, the four
    // centres show the four legend colours of the four values.
    const XJColorLegend* legend = frameSet->GetColorLegendHandler()->FindLegend(
        XJColorLegend::kResultLegend, frameSet->GetFrameGenerator()->GetFringeResultID());
    ASSERT_NE(legend, nullptr);
    const float halfHeight = 4.0f * std::tan(20.0f * 3.1415927f / 180.0f);
    const float halfWidth = halfHeight * float(kWidth) / float(kHeight);
    std::set<int> matched;
    for (float cx : {0.5f, 1.5f})
        for (float cy : {0.5f, 1.5f})
        {
            const int px = int((cx - 1.0f) / halfWidth * (kWidth / 2) + kWidth / 2);
            const int py = int((cy - 1.0f) / halfHeight * (kHeight / 2) + kHeight / 2);
            const XJColor got = snapshot->GetPixel(px, py);
            int which = -1;
            for (int e = 0; e < 4; ++e)
            {
                XJColor expected;
                legend->GetColorOfIndex(legend->GetColorIndex(float(e)), &expected);
                if (Near(got, expected, 24))
                    which = e;
            }
            EXPECT_GE(which, 0) << "element centre " << cx << ", " << cy << ": " << int(got.r)
                                << " " << int(got.g) << " " << int(got.b);
            matched.insert(which);
        }
    EXPECT_EQ(matched, (std::set<int>{0, 1, 2, 3}));
}

} // namespace test_xjfx_snapshot
