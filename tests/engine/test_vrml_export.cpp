// VRML scenes of a view: the 2.0 scene of the current frame compared byte
// for byte with scenes checked by eye once (tests/data/vrml), the 1.0 parts
// file, the legend texture beside the scene, and the failures.
#include "OneQuadFrameSet.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOVRMLExport.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_vrml_export
{
// Exports small scenes to a temporary folder, reads the files back and checks their text. Most
// tests build a Scene, which starts the engine, adds a view with a frame set, places a camera and
// computes normals. XJVRMLExporter is given just a file name, so the Scene has to be alive while
// Export runs; the VRML 1.0 functions get their parts or view as arguments and number the parts
// through a counter. Searches for single pieces come before the comparison with a golden file, so
// that a failure names what changed and not merely that bytes differ.
_XDisplay* FakeConnection()
{
    // A static byte gives Init a non-null address that outlives every Scene. There is no X
    // connection behind it, so it must not be passed to an Xlib call.
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error, the same as an empty file, so callers that need the difference must check for
    // it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using corvex_test::Exists;

const std::vector<XJVector>& UnitSquare()
{
    // The corners run around the square in the plane z = 0. Polygons name them by position, so a
    // new order would change the edges and triangles the tests look for.
    static const std::vector<XJVector> corners = {
        XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)};
    return corners;
}

// A part of its own (id given) on a square, for frames of several parts.
XJPart* SquarePart(XJFrame* frame, int id, float x0)
{
    XJPartIFS* ifs = new XJPartIFS;
    // The polygon names nodes 0 to 3, which is why the nodes below are added in the order of
    // UnitSquare.
    const int quad[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJNodes* nodes = new XJNodes;
    for (const XJVector& p : UnitSquare())
        nodes->AddNode(XJVector(p.x + x0, p.y, p.z));
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(display);
    part->SetID(id);
    // This points the part at its frame but does not put it into the frame. The caller either
    // hands it over with SetPart or has to delete it.
    part->SetFrame(frame);
    return part;
}

// The engine with one view showing the given frame set.
struct Scene
{
    XJCorvexAPIInstance instance{1};
    XJView* view = nullptr;
    XJFrameSet* frameSet = nullptr;

    explicit Scene(XJFrameSet* shown)
    {
        EXPECT_TRUE(instance.Init(FakeConnection()));
        XJAPISetAppName(XJString("Corvex Pelta"));
        view = new XJView(0);
        EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->AddView(view), 0);
        // A null frame set leaves a running engine whose view has nothing to show, which is what
        // the test for a missing current frame needs.
        frameSet = shown;
        if (!shown)
            return;
        view->AddFrameSet(shown);
        // A camera on the x axis, 10 away, z up, and node normals, as a generated
        // frame has them.
        EXPECT_TRUE(view->GetNavigationHandler()->SetEyeVrpUp(XJVector(10, 0, 0), XJVector(0, 0, 0),
                                                              XJVector(0, 0, 1)));
        XJFrame* frame = shown->GetFrame(0);
        // Normals are computed for the parts present now. A test that wants more parts has to add
        // them to the frame before it builds the Scene.
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            XJPart* part = frame->GetPart(i);
            EXPECT_TRUE(part->GetPartIFS()->ComputeNormals(part->GetDisplayNodes(), false, nullptr, 30.0f));
        }
    }
    // This and the two accessors below go through frameSet, so they must not be called on a Scene
    // built with null.
    XJFrame* Frame() { return frameSet->GetFrame(0); }
    XJPart* Part(int i) { return Frame()->GetPart(i); }
    XJFrameSetPartAttributes* Attributes(int i) { return frameSet->GetPartAttributes(i); }
};

// Writes the scene and compares it with the golden file of the name.
void ExpectGolden(const char* golden, const std::string& written)
{
    const std::string expected = ReadAll(corvex_test::DataPath((std::string("vrml/") + golden).c_str()));
    // An empty text means the golden file is missing or could not be read; without this check an
    // empty export would match it. The assertion leaves this helper only, and the calling test
    // runs on.
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    EXPECT_EQ(ReadAll(written), expected) << "scene written to " << written;
}

TEST(VRMLExport, QuadSceneMatchesGolden)
{
    Scene scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    exporter.SetUseTextures(true);
    ASSERT_TRUE(exporter.Export(XJString(dir.Path("quad.wrl").c_str())));
    const std::string text = ReadAll(dir.Path("quad.wrl"));
    // The quad is a fan of two triangles; no colours, lines or points.
    EXPECT_NE(text.find("\t\t\t\tcoordIndex [\n\t\t\t\t\t0\t1\t2\t-1\t\n\t\t\t\t\t0\t2\t3\t-1\t\n"
                        "\t\t\t\t]\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Color {"), std::string::npos);
    EXPECT_EQ(text.find("IndexedLineSet"), std::string::npos);
    EXPECT_EQ(text.find("PointSet"), std::string::npos);
    ExpectGolden("quad.wrl", dir.Path("quad.wrl"));
}

TEST(VRMLExport, OutlineStyleWritesOutlineEdgesAsLines)
{
    Scene scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    scene.Attributes(0)->m_draw.m_iDrawStyle = 3;
    // The edge types have to be up to date before the export, which picks the lines to write by
    // them.
    ASSERT_TRUE(scene.Part(0)->UpdateEdgeTypes());
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    ASSERT_TRUE(exporter.Export(XJString(dir.Path("outline.wrl").c_str())));
    const std::string text = ReadAll(dir.Path("outline.wrl"));
    // Triangles are written with tabs between the indices and lines with two spaces, so this
    // search finds faces alone and shows that none were written.
    EXPECT_EQ(text.find("\t\t\t\tcoordIndex [\n\t\t\t\t\t0\t"), std::string::npos);
    // The square has no neighbour, so all four sides count as outline, the closing one from 3 back
    // to 0 included.
    for (const char* edge : {"\t\t\t\t\t0  1  -1\n", "\t\t\t\t\t1  2  -1\n", "\t\t\t\t\t2  3  -1\n",
                             "\t\t\t\t\t3  0  -1\n"})
        EXPECT_NE(text.find(edge), std::string::npos) << edge;
    ExpectGolden("outline.wrl", dir.Path("outline.wrl"));
}

TEST(VRMLExport, InvisiblePartStillTakesAShapeNumber)
{
    XJFrameSet* frameSet = one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare());
    XJFrame* frame = frameSet->GetFrame(0);
    // The frame gets room for two parts before index 1 is filled, and the frame set gets a second
    // attribute entry to go with it. The new square spans x from 2 to 3, clear of the first one.
    frame->SetNumParts(2);
    frame->SetPart(1, SquarePart(frame, 1, 2.0f));
    frameSet->SetNumPartAttributes(2);
    Scene scene(frameSet);
    scene.Attributes(0)->m_draw.m_bVisible = false;
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    ASSERT_TRUE(exporter.Export(XJString(dir.Path("two.wrl").c_str())));
    const std::string text = ReadAll(dir.Path("two.wrl"));
    // The hidden part uses up number 0 without writing anything, so the visible one is COORD1 and
    // not COORD0.
    EXPECT_EQ(text.find("COORD0"), std::string::npos);
    EXPECT_NE(text.find("\t\t\t\tcoord DEF COORD1 Coordinate {"), std::string::npos);
    EXPECT_NE(text.find("APPEARANCE1"), std::string::npos);
    ExpectGolden("invisible_first.wrl", dir.Path("two.wrl"));
}

TEST(VRMLExport, PartMatrixMovesEveryCoordinate)
{
    Scene scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(scene.Part(0)->SetTransformationMatrix(&shift));
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    ASSERT_TRUE(exporter.Export(XJString(dir.Path("moved.wrl").c_str())));
    const std::string text = ReadAll(dir.Path("moved.wrl"));
    // The matrix is applied to the written numbers themselves: corner (1, 1, 0) comes out as 11  1
    // 0.
    EXPECT_NE(text.find("\t\t\t\t\t\t10  0  0,\n\t\t\t\t\t\t11  0  0,\n\t\t\t\t\t\t11  1  0,\n"
                        "\t\t\t\t\t\t10  1  0\n\t\t\t\t\t]"),
              std::string::npos);
}

TEST(VRMLExport, VRML1PartsWithoutColoursAreRed)
{
    XJRef<XJFrameSet> frameSet(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    XJFrame* frame = frameSet->GetFrame(0);
    // This part never enters the frame, so the test owns it. Being declared after frameSet, it is
    // destroyed first, while the frame it points to still exists.
    std::unique_ptr<XJPart> second(SquarePart(frame, 1, 2.0f));
    const XJPart* parts[2] = {frame->GetPart(0), second.get()};
    corvex_test::TempFolder dir("vrml");
    int counter = 0;
    // The counter names the parts and is raised once for each: it starts at 0, gives PART0 and
    // PART1 and ends at 2. The null argument means no colours are given, which leads to the red
    // checked below.
    ASSERT_TRUE(XJExportVRML1Parts(counter, XJString(dir.Path("red.wrl").c_str()), parts, 2,
                                   nullptr));
    EXPECT_EQ(counter, 2);
    const std::string text = ReadAll(dir.Path("red.wrl"));
    EXPECT_NE(text.find("\tDEF PART0 Separator {"), std::string::npos);
    EXPECT_NE(text.find("\tDEF PART1 Separator {"), std::string::npos);
    EXPECT_NE(text.find("\t\t\tambientColor   1.000 0.000 0.000\n"
                        "\t\t\tdiffuseColor   1.000 0.000 0.000\n"),
              std::string::npos);
    ExpectGolden("vrml1_red.wrl", dir.Path("red.wrl"));
}

TEST(VRMLExport, VRML1ViewUsesDiffuseColoursAndFailsWithoutFrame)
{
    Scene scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    scene.Attributes(0)->m_material.SetDiffuse(XJColorF(0.0f, 1.0f, 0.0f), true);
    corvex_test::TempFolder dir("vrml");
    // Starting at 5 shows that numbering goes on from the caller's value: the single part becomes
    // PART5 and the counter ends at 6.
    int counter = 5;
    ASSERT_TRUE(XJExportVRML1View(counter, XJString(dir.Path("view.wrl").c_str()), scene.view));
    EXPECT_EQ(counter, 6);
    EXPECT_NE(ReadAll(dir.Path("view.wrl")).find("\tDEF PART5 Separator {\n\t\tMaterial {\n"
                                                  "\t\t\tambientColor   0.000 1.000 0.000\n"),
              std::string::npos);

    // Nothing to export fails and writes nothing: a file that stood at the
    // name stays as it was.
    XJView empty(3);
    EXPECT_FALSE(XJExportVRML1View(counter, XJString(dir.Path("empty.wrl").c_str()), &empty));
    EXPECT_FALSE(Exists(dir.Path("empty.wrl")));
    EXPECT_FALSE(XJExportVRML1View(counter, XJString(dir.Path("view.wrl").c_str()), &empty));
    EXPECT_NE(ReadAll(dir.Path("view.wrl")).find("DEF PART5"), std::string::npos);
}

TEST(VRMLExport, NothingWrittenWithoutACurrentFrame)
{
    Scene scene(nullptr);
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    EXPECT_FALSE(exporter.Export(XJString(dir.Path("none.wrl").c_str())));
    EXPECT_FALSE(Exists(dir.Path("none.wrl")));
    EXPECT_TRUE(exporter.HasError());
}

TEST(VRMLExport, UnopenableFileFailsWithTheFileError)
{
    Scene scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    // The missing folders are not created, so opening the file fails and the exporter keeps the
    // error itself.
    EXPECT_FALSE(exporter.Export(XJString(dir.Path("no/such/dir/x.wrl").c_str())));
    EXPECT_EQ(exporter.GetErrorCode(), 1104);

    int counter = 0;
    XJError error;
    const XJPart* parts[1] = {scene.Part(0)};
    // The free function reports the same code through its optional last argument, which the other
    // calls leave out.
    EXPECT_FALSE(XJExportVRML1Parts(counter, XJString(dir.Path("no/x.wrl").c_str()), parts, 1,
                                    nullptr, &error));
    EXPECT_EQ(error.GetCode(), 1104);
}

TEST(VRMLExport, TextureFileNames)
{
    const struct
    {
        const char* scene;
        const char* texture;
    } cases[] = {
        {"/tmp/a/scene.wrl", "/tmp/a/scene.bmp"},
        {"/tmp/a/scene", "/tmp/a/scene.bmp"},
        {"/tmp/a.dir/scene", "/tmp/a.dir/scene.bmp"},
        {"/tmp/a/scene.bmp", "/tmp/a/scene.bmp.bmp"},
        {"/tmp/a/scene.BMP", "/tmp/a/scene.BMP.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(~XJVRMLTextureFileName(XJString(c.scene)), c.texture) << c.scene;
}

// A quad whose nodes carry legend indices of a result with a textured legend.
struct ResultScene : Scene
{
    XJColorLegend* legend = nullptr;

    ResultScene() : Scene(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()))
    {
        legend = new XJColorLegend;
        // The legend and the result below carry the same result ID, which ties the part's colour
        // indices to this legend.
        legend->SetResultID(XJResultID(7, -1));
        legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
        EXPECT_TRUE(legend->UpdateColorTables());
        legend->SetupTexture(16);
        frameSet->GetColorLegendHandler()->AddLegend(legend);
        XJPartScalarResult* result = new XJPartScalarResult;
        result->SetResultID(XJResultID(7, -1));
        EXPECT_TRUE(result->SetNumNodeAverageResultColorIndices(4, true));
        // One index for each node of the quad. Index 0 marks a node without a defined value, and
        // the tests below look for its special colour and texture position.
        const uint16_t indices[4] = {0, 3, 4, 5};
        for (int i = 0; i < 4; ++i)
            result->SetNodeAverageColorIndex(i, indices[i]);
        Part(0)->SetScalarResult(result);
    }
};

TEST(VRMLExport, ResultTextureIsWrittenWhereTheSceneNamesIt)
{
    ResultScene scene;
    const XJRGBImage* texture = scene.legend->GetTextureImage();
    ASSERT_NE(texture, nullptr);
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    exporter.SetUseTextures(true);
    // The name has no ending on purpose: the scene is written under exactly this name, and the
    // texture takes it with .bmp added.
    const std::string sceneName = dir.Path("fringes");
    ASSERT_TRUE(exporter.Export(XJString(sceneName.c_str())));
    const std::string text = ReadAll(sceneName);
    const std::string url = "\t\t\t\t\turl \"" + sceneName + ".bmp\"\n\n\t\t\t\t}\n";
    EXPECT_NE(text.find("\t\t\t\ttexture ImageTexture {\n" + url), std::string::npos);
    EXPECT_NE(text.find("texCoord DEF TEXCOORD0 TextureCoordinate {"), std::string::npos);
    // The undefined node sits on the top row of the texture.
    EXPECT_NE(text.find("\t\t\t\t\tpoint [\n\t\t\t\t\t\t"), std::string::npos);
    EXPECT_NE(text.find("  0.9875\n"), std::string::npos);
    EXPECT_TRUE(text.find("#VRML V2.0 utf8") == 0);

    // The BMP holds the legend texture: bottom-up rows of B, G, R.
    const std::string bmp = ReadAll(sceneName + ".bmp");
    // The BMP headers take 14 + 40 = 54 bytes. Stopping here on a shorter file keeps the reads
    // below inside the string.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const auto le32 = [&](size_t at) {
        // The casts to uint8_t stop a char of 0x80 or more from being sign-extended and spilling
        // into the higher bytes.
        return int(uint8_t(bmp[at])) | int(uint8_t(bmp[at + 1])) << 8 |
               int(uint8_t(bmp[at + 2])) << 16 | int(uint8_t(bmp[at + 3])) << 24;
    };
    const int w = texture->GetWidth(), h = texture->GetHeight();
    EXPECT_EQ(le32(18), w);
    EXPECT_EQ(le32(22), h);
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) & ~3 = 16.
    const int rowBytes = (3 * w + 3) & ~3;
    EXPECT_EQ(int(bmp.size()), 54 + rowBytes * h);
    // Pixel 1 of row 0 starts three bytes after the headers, so row 0 of the image is the first
    // row in the file.
    const XJColor first = texture->GetPixel(1, 0);
    EXPECT_EQ(uint8_t(bmp[54 + 3]), first.b);
    EXPECT_EQ(uint8_t(bmp[54 + 4]), first.g);
    EXPECT_EQ(uint8_t(bmp[54 + 5]), first.r);
    // The top row is stored last, and offset 2 is the red byte of its first pixel.
    const XJColor top = texture->GetPixel(0, h - 1);
    EXPECT_EQ(uint8_t(bmp[54 + size_t(rowBytes) * (h - 1) + 2]), top.r);
}

TEST(VRMLExport, TextureThatCannotBeWrittenIsLeftOutAndFails)
{
    ResultScene scene;
    corvex_test::TempFolder dir("vrml");
    // A folder where the texture file would go.
    ASSERT_EQ(::mkdir(dir.Path("blocked.bmp").c_str(), 0700), 0);
    XJVRMLExporter exporter;
    exporter.SetUseTextures(true);
    // The texture name made from blocked.wrl is blocked.bmp, which is now a folder, so the texture
    // cannot be written there.
    EXPECT_FALSE(exporter.Export(XJString(dir.Path("blocked.wrl").c_str())));
    // A scene without its texture is no export: nothing takes the name.
    EXPECT_FALSE(Exists(dir.Path("blocked.wrl")));
    // The code differs from the 1104 of a scene file that cannot be opened, so a caller can tell
    // the two failures apart.
    EXPECT_EQ(exporter.GetErrorCode(), 1102);
}

TEST(VRMLExport, NodeColoursReplaceTheTextureWhenTexturesAreOff)
{
    ResultScene scene;
    corvex_test::TempFolder dir("vrml");
    XJVRMLExporter exporter;
    exporter.SetUseTextures(false);
    ASSERT_TRUE(exporter.Export(XJString(dir.Path("colours.wrl").c_str())));
    const std::string text = ReadAll(dir.Path("colours.wrl"));
    EXPECT_EQ(text.find("texture"), std::string::npos);
    EXPECT_EQ(text.find("texCoord"), std::string::npos);
    // Node 0 has index 0, so the undefined colour must head the colour list. The expected line is
    // built from the legend, with channels scaled from 0..255 to 0..1, and so follows a change of
    // that colour.
    XJColor undefined = scene.legend->GetUndefinedColor();
    char line[96];
    std::snprintf(line, sizeof line, "\t\t\t\tcolor DEF COLOR0 Color {\n\t\t\t\t\tcolor [\n\t\t\t\t\t\t%g  %g  %g,\n",
                  undefined.r / 255.0f, undefined.g / 255.0f, undefined.b / 255.0f);
    EXPECT_NE(text.find(line), std::string::npos) << text;
}
} // namespace test_vrml_export

namespace test_vrml_export
{
TEST(VRMLExport, PiecesOutsideAnExportWriteNothing)
{
    XJRef<XJFrameSet> frameSet(one_quad_frame_set::MakeOneQuadFrameSet(UnitSquare()));
    const XJPart* part = frameSet->GetFrame(0)->GetPart(0);
    // There is no Scene here and Export is not called, so the exporter has no open file. Each
    // piece has to return quietly, without raising an error.
    XJVRMLExporter exporter;
    exporter.WriteHeader();
    exporter.WriteViewpoints();
    exporter.WriteShapes();
    exporter.WriteShape(part);
    exporter.WritePixelTexture(part);
    XJIntArray faces, lines;
    XJVectorArray points;
    exporter.WriteCoordinates(part, faces, lines, points);
    // WriteCoordinates gets its lists from the caller, and outside an export it leaves the face
    // list empty.
    EXPECT_EQ(faces.GetNumItems(), 0);
    EXPECT_FALSE(exporter.HasError());
}
} // namespace test_vrml_export
