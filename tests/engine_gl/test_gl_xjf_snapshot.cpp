// The preview picture of a polygon-model export: the view drawn off screen
// at the asked size and stored as the texture block "Snapshot"; text files
// carry none, and a picture that cannot be drawn fails the export.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataImageManager.h"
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
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFTextureBlock.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace test_gl_xjf_snapshot
{

// One unit quad.
const char* const kQuad = "*XJF-1.00\n"
                          "\n"
                          "*NODES 1\n"
                          "%WITH_ID\n"
                          "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n"
                          "\n"
                          "*ELEMENTS 1\n"
                          "%NODES #1\n"
                          "%NAME \"Quad\"\n"
                          "%WITH_ID\n"
                          "%MAP_NODE_IDS\n"
                          "%PART_ID 1\n"
                          "%QUADS\n"
                          "1 1 2 3 4\n"
                          "\n"
                          "*CORVEXGEOMETRY 1\n"
                          "%NAME \"Quad model\"\n"
                          "%STEP 1\n"
                          "%ELEMENTS\n"
                          "1\n";

// Fixture whose view shows one quad read from a file written for the test. SetUp builds the chain
// the exporter draws from: database, frame set 0, display model, camera, background.
// Multithreading is off meanwhile and put back afterwards.
class GlXjfSnapshot : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // Saved before it is changed, because TearDown writes m_threading back whatever happened
        // in between.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        // The result must be 0, the first view of a fresh instance.
        ASSERT_EQ(m_instance.GetDisplayManager()->GetViewManager()->AddView(m_view), 0);
        const std::string path = m_folder.Path("quad.xjf");
        {
            // The inner scope closes the stream, so the whole text is on disk before OpenDatabase
            // reads it.
            std::ofstream out(path);
            out << kQuad;
        }
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* database = m_instance.GetDataManager()->OpenDatabase(1, names, nullptr);
        ASSERT_NE(database, nullptr);
        const XJDatabaseMetaData* meta = database->GetMetaData();
        // The generator below takes its state from index 0, so an empty list has to stop the setup
        // here.
        ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 1);
        XJFrameSet* frameSet = new XJFrameSet;
        // This ID is the 0 that goes into the list for GenerateDisplayModels further down; the two
        // must agree.
        frameSet->SetID(0);
        XJFrameSetManager* frameSets = m_instance.GetDisplayManager()->GetFrameSetManager();
        frameSets->m_apFrameSets.Add(frameSet);
        m_view->AddFrameSet(frameSet);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        // Database, models and state are all chosen before GenerateDisplayModels runs, since the
        // generator has nothing else to tell it what to build.
        generator->SetDatabaseID(database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        generator->SetFEMModelIDs(models);
        generator->SetStateID(meta->m_apStateInfo[0]->GetID());
        XJIntArray ids;
        ids.Add(0);
        ASSERT_TRUE(frameSets->GenerateDisplayModels(ids));
        m_instance.GetDisplayManager()->GetViewManager()->ValidateCurrentFrames();
        // Navigation is reset once the model exists. The picture test relies on the quad covering
        // the middle of the image and leaving the corner free.
        m_view->ResetNavigation(false);
        // The picture test looks for exactly this colour in the corner. Its three channels differ
        // by 30, so swapped channels would not pass the tolerance of 2.
        m_view->GetBackground().SetCenterColor(XJColor(30, 60, 90));
    }
    // GoogleTest also calls this when SetUp stops at a failed assertion, so it relies on nothing
    // but m_threading.
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    // Declared before the instance and so destroyed after it: the folder object outlives the
    // database opened from quad.xjf.
    corvex_test::TempFolder m_folder{"xjfsnapshot"};
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
};

// Exports the same view twice and parses each file again, so the check covers what was written and
// not the exporter's own state.
TEST_F(GlXjfSnapshot, ABinaryExportCarriesThePictureAtThePreviewSize)
{
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Both names end in .xjf; the binary setting below is what tells the two exports apart.
        const std::string path = m_folder.Path(binary ? "model.xjf" : "model.txt.xjf");
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = binary;
        exporter.writePreviewImage = true;
        exporter.previewWidth = 32;
        exporter.previewHeight = 24;
        ASSERT_TRUE(exporter.ExportPolygonModel(m_view, nullptr, true));

        XJFParser parser(nullptr, path.c_str());
        parser.SetQuickScan(false);
        ASSERT_TRUE(parser.ParseFile(nullptr));
        // The cast gives null both for a missing block and for one of another type. The binary
        // case asserts against that, while the text case expects it.
        auto* texture =
            dynamic_cast<XJFTextureBlock*>(parser.FindBlock(XJF_BLOCK_TEXTURES, 1));
        if (!binary)
        {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        // The block's content is read here, ahead of the name, size and pixel checks.
        ASSERT_TRUE(texture->ReadBlock());
        EXPECT_STREQ(~texture->GetName(), "Snapshot");
        // Category 1 marks the preview; the part texture test below counts category 0.
        EXPECT_EQ(texture->GetCategory(), 1);
        ASSERT_EQ(texture->GetWidth(), 32);
        ASSERT_EQ(texture->GetHeight(), 24);
        // A corner shows the background, the middle the quad.
        const unsigned char* corner = texture->GetPixels();
        // The first three bytes are a corner pixel whether the rows run from the top or from the
        // bottom.
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::RGB{corner[0], corner[1], corner[2]},
                                             30, 60, 90, 2));
        // Row 12, column 16 of 32 by 24 pixels with 3 bytes each: (12 * 32 + 16) * 3 = 1200, about
        // half of the 2304 bytes.
        const unsigned char* middle = corner + (12 * 32 + 16) * 3;
        // Only a difference from the background is asked for, so the test does not depend on the
        // part's colour or the lighting.
        EXPECT_FALSE(gl_test_util::NearColour(gl_test_util::RGB{middle[0], middle[1], middle[2]},
                                              30, 60, 90, 2));
    }
}

// A preview width of 0 makes the drawing fail, and the test follows that failure through the
// return value, the error chain and the disk.
TEST_F(GlXjfSnapshot, APictureThatCannotBeDrawnFailsTheExport)
{
    const std::string path = m_folder.Path("none.xjf");
    XJFExExporter exporter;
    exporter.settings.fileName = path.c_str();
    exporter.writePreviewImage = true;
    exporter.previewWidth = 0;
    EXPECT_FALSE(exporter.ExportPolygonModel(m_view, nullptr, true));
    // The exporter reports its own code 1209, and the cause, 1802, hangs behind it as the earlier
    // error.
    EXPECT_EQ(exporter.GetErrorCode(), 1209);
    XJError error;
    exporter.GetError(error, false);
    EXPECT_NE(std::string(~error.GetText()).find("Error exporting snapshot to Express XJF file"),
              std::string::npos);
    // Asserted because the next line dereferences it.
    ASSERT_NE(error.GetEarlier(), nullptr);
    EXPECT_EQ(error.GetEarlier()->GetCode(), 1802);
    // The failed export must leave no file under the requested name.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A part's texture image travels in a binary view export as a texture block
// of its own (not the preview), with its name and pixels, once however many
// parts show it; switched off, the file holds none.
TEST_F(GlXjfSnapshot, APartTextureIsWrittenOnceBesideThePicture)
{
    XJRef<XJRGBImage> image(new XJRGBImage());
    // Four different pixels, 12 bytes in all, so a flipped row, a mirrored column or swapped
    // channels would show in the byte comparison.
    const uint8_t pixels[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    ASSERT_TRUE(image->SetFromRGBData(pixels, 2, 2));
    // The block in the file is expected to carry this name.
    image->SetFileName("checker.png");
    XJDataImageManager* images = m_instance.GetDataManager()->GetImageManager();
    ASSERT_GE(images->AddImage(image.Get()), 0);
    XJFrameSet* frameSet = m_view->GetFrameSet(0);
    ASSERT_GE(frameSet->GetNumPartAttributes(), 1);
    // Only the first part gets the image, which is enough for one texture block to be due.
    frameSet->GetPartAttributes(0)->m_texture.SetImage(image.Get());

    for (bool textures : {true, false})
    {
        SCOPED_TRACE(textures ? "textures on" : "textures off");
        const std::string path = m_folder.Path(textures ? "textured.xjf" : "plain.xjf");
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.exportTextures = textures;
        ASSERT_TRUE(exporter.Export(m_view, nullptr, true));

        XJFParser parser(nullptr, path.c_str());
        parser.SetQuickScan(false);
        ASSERT_TRUE(parser.ParseFile(nullptr));
        int found = 0;
        for (int i = 0; i < parser.GetNumBlocks(XJF_BLOCK_TEXTURES); ++i)
        {
            auto* block = dynamic_cast<XJFTextureBlock*>(parser.GetBlock(XJF_BLOCK_TEXTURES, i));
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock());
            // Blocks of another category, such as a preview picture, are passed over, so the count
            // holds whether or not the export adds one.
            if (block->GetCategory() != 0)
                continue;
            ++found;
            EXPECT_STREQ(~block->GetName(), "checker.png");
            ASSERT_EQ(block->GetWidth(), 2);
            ASSERT_EQ(block->GetHeight(), 2);
            ASSERT_NE(block->GetPixels(), nullptr);
            // The length of 12 is given because the pixels contain zero bytes; without it the
            // strings would end after the first 255.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->GetPixels()), 12),
                      std::string(reinterpret_cast<const char*>(image->GetData()), 12));
        }
        // Exactly one block when switched on, so a second copy of the image fails as well as a
        // missing one.
        EXPECT_EQ(found, textures ? 1 : 0);
    }
}

} // namespace test_gl_xjf_snapshot
