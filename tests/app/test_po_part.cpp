// The properties object of a part over the plate example generated
// without a view: draw attributes, material colours, texture images, the
// rules between the texture values and the name in the metadata.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "NGOCPart.h"
#include "NGPOPart.h"
#include "NGPropVal.h"

#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"

#include <QApplication>
#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>

namespace test_po_part
{

// The tests type values into part property objects by their numeric IDs and check the result in
// the frame set's part attributes, in the values read back and, for the name, in the database
// metadata. Parts creates a TestPart for each part ID, and TestPart sends redraws, the choice of a
// file, the image store and announcements to the Shared record its collection owns. The fixture
// generates the plate, binds the collection and selects only the first object, so a typed value is
// checked against the first part's attributes. Shared must outlive the objects that point to it,
// so they are removed before the collection goes.
struct Shared
{
    int redraws = 0;
    int announcements = 0;
    std::string chosenFile;
    // The program's own file dialog instead of chosenFile.
    bool realDialog = false;
    // Belongs to the collection and not to the application, so each test starts with no images and
    // can count what it loads.
    XJDataImageManager images;
};

class TestPart : public NGPOPart
{
  public:
    explicit TestPart(Shared* shared) : m_pShared(shared) {}

  protected:
    // Counts the request instead of drawing; there is no view in these tests.
    void RedrawCase() override { ++m_pShared->redraws; }
    XJString AskTextureFileName() override
    {
        // An empty chosenFile stands for a cancelled dialog. With realDialog set, the base class
        // opens its own dialog and the call returns only when that is closed.
        return m_pShared->realDialog ? NGPOPart::AskTextureFileName()
                                     : XJString(m_pShared->chosenFile.c_str());
    }
    XJDataImageManager* GetImageManager() override { return &m_pShared->images; }
    void AnnounceTextureImages() override { ++m_pShared->announcements; }

  private:
    // Not owned: it points into the Parts object that created this one.
    Shared* m_pShared;
};

class Parts : public NGOCPart
{
  public:
    Shared shared;

  protected:
    // The hook by which the collection makes its objects, so SyncWithObjectIDArray yields TestPart
    // objects that all share one record.
    NGPropertiesObject* CreatePropertiesObject() override { return new TestPart(&shared); }
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// The plate generated at its first state; one object per part.
class PartCase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_data.reset(new XJDataManager(nullptr));
        XJStringArray names;
        names.Add(corvex_test::ExamplePath("plate.xjf").c_str());
        m_database = m_data->OpenDatabase(0, names, nullptr);
        ASSERT_NE(m_database, nullptr);
        const XJDatabaseMetaData* meta = m_database->GetMetaData();
        m_frames = XJRef<XJFrameSet>(new XJFrameSet());
        m_frames->SetDataManager(m_data.get());
        XJFrameGenerator* generator = m_frames->GetFrameGenerator();
        generator->SetDatabaseID(m_database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        ASSERT_TRUE(generator->SetFEMModelIDs(models));
        const int state = meta->m_apStateInfo[0]->GetID();
        ASSERT_TRUE(generator->SetStateID(state));
        // Part attributes are read from the frame set only after this call; the ID list below is
        // built from them.
        ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, state, true, false));
        ASSERT_GE(m_frames->GetNumPartAttributes(), 1);
        XJIntArray ids;
        for (int i = 0; i < m_frames->GetNumPartAttributes(); ++i)
        {
            int partID = -1;
            int modelID = -1;
            // Gives both the part and the model ID, but the collection is synchronised by part IDs
            // alone.
            m_frames->GetPartAttributes(i)->GetPartIDs(&partID, &modelID);
            ids.Add(partID);
        }
        ASSERT_EQ(m_parts.Init(nullptr, m_frames.Get()), 1);
        ASSERT_TRUE(m_parts.SyncWithObjectIDArray(ids));
        m_parts.GetPropertiesObject(0)->SetSelected(true);
        // The IDs were gathered in index order, so the first attributes belong to the first
        // property object, the selected one.
        m_attributes = m_frames->GetPartAttributes(0);
    }
    // The objects go first: they use the frame set and point to the shared record, which is
    // destroyed together with m_parts. The frame set follows, and the data manager it was given as
    // a plain pointer goes last.
    void TearDown() override
    {
        m_parts.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
        m_data.reset();
    }

    // Returns the collection's status. In these tests 256 is an accepted text, 257 a value that
    // was already set and 16 a refused one.
    int Set(int id, const char* text) { return m_parts.SetPropertyFromText(id, text, 0); }
    NGPropVal* Value(int id) { return m_parts.GetPropertiesObject(0)->FindValue(id); }

    std::unique_ptr<XJDataManager> m_data;
    XJDatabase* m_database = nullptr;
    XJRef<XJFrameSet> m_frames;
    XJFrameSetPartAttributes* m_attributes = nullptr; // the frame set's
    Parts m_parts;
    corvex_test::TempFolder m_folder{"po_part"};
};

TEST_F(PartCase, DrawAttributesFollowTheValues)
{
    EXPECT_EQ(Set(64, "hiddenoutline"), 256);
    EXPECT_EQ(m_attributes->m_draw.m_iDrawStyle, 6);
    EXPECT_EQ(Value(64)->GetInt(), 6);
    // "Show all nodes" is the inverse of the engine's flag.
    const bool allNodes = !m_attributes->m_draw.m_bShowReferencedNodesOnly;
    EXPECT_EQ(Value(60)->GetBool(), allNodes);
    // The switch is turned to the opposite of what it was, so the test holds for either starting
    // state. If all nodes were shown, "off" is typed and the engine's flag for referenced nodes
    // only becomes true, which equals the old allNodes.
    EXPECT_EQ(Set(60, allNodes ? "off" : "on"), 256);
    EXPECT_EQ(m_attributes->m_draw.m_bShowReferencedNodesOnly, allNodes);
    EXPECT_EQ(Set(66, "20"), 256);
    EXPECT_EQ(m_attributes->m_draw.m_iPointSize, 20);
}

TEST_F(PartCase, AnUnchangedVisibilityDrawsNothing)
{
    // The part must start visible, or the "on" below would be a real change and cause a redraw.
    ASSERT_TRUE(m_attributes->m_draw.m_bVisible);
    EXPECT_EQ(Set(50, "on"), 257);
    EXPECT_EQ(m_parts.shared.redraws, 0);
    EXPECT_EQ(Set(50, "off"), 256);
    EXPECT_FALSE(m_attributes->m_draw.m_bVisible);
    EXPECT_EQ(m_parts.shared.redraws, 1);
    // Switching off twice: the second time is no change, so the count of redraws stays at 1.
    EXPECT_EQ(Set(50, "off"), 257);
    EXPECT_EQ(m_parts.shared.redraws, 1);
}

TEST_F(PartCase, ColoursReachTheMaterial)
{
    EXPECT_EQ(Set(68, "255 0 51"), 256);
    EXPECT_FLOAT_EQ(m_attributes->m_material.m_aDiffuse[0].r, 1.0f);
    // One colour entry sets several parts of the material: value 68 reaches the diffuse and the
    // ambient colour, and entry 70 follows it. Channels are stored as fractions, so 51 becomes 51
    // / 255 = 0.2.
    EXPECT_FLOAT_EQ(m_attributes->m_material.m_aAmbient[0].b, 0.2f);
    EXPECT_EQ(Value(70)->GetColor(), XJColor(255, 0, 51));
    EXPECT_EQ(Set(68, "255 0 51"), 257);
    EXPECT_EQ(Set(74, "128"), 256);
    // Typed once, the shininess is found in both elements of the array.
    EXPECT_EQ(m_attributes->m_material.m_aShininess[1], 128);
    // 128 is the highest shininess accepted. 129 is refused and not cut down to the limit, and the
    // old value stays.
    EXPECT_EQ(Set(74, "129"), 16);
    EXPECT_EQ(m_attributes->m_material.m_aShininess[0], 128);
    // Standard white, whatever the colour was.
    EXPECT_EQ(Set(99, "matcolorwhite"), 256);
    EXPECT_EQ(Value(68)->GetColor(), XJColor(255, 255, 255));
}

// A numbered material replaces the part's colours with the classic
// material's; the list reads "Standard Color" again afterwards.
TEST_F(PartCase, ANumberedMaterialTakesItsColours)
{
    struct Case
    {
        const char* keyword;
        float diffuse[3];
    } const cases[] = {{"matbrass", {0.780392f, 0.568627f, 0.113725f}},
                       {"matruby", {0.61424f, 0.04136f, 0.04136f}},
                       {"matyellowrubber", {0.5f, 0.5f, 0.4f}}};
    for (const Case& c : cases)
    {
        // Back to plain blue before each material, so the colours checked below cannot be left
        // over from the previous round.
        ASSERT_EQ(Set(68, "0 0 255"), 256) << c.keyword;
        EXPECT_EQ(Set(99, c.keyword), 256) << c.keyword;
        const XJColorF& diffuse = m_attributes->m_material.m_aDiffuse[0];
        EXPECT_NEAR(diffuse.r, c.diffuse[0], 1e-4) << c.keyword;
        EXPECT_NEAR(diffuse.g, c.diffuse[1], 1e-4) << c.keyword;
        EXPECT_NEAR(diffuse.b, c.diffuse[2], 1e-4) << c.keyword;
        // The colour entries are read again from the new material.
        const XJColor shown = Value(71)->GetColor();
        // The entry holds whole steps from 0 to 255, so one step of rounding is allowed: the ruby
        // red of 0.61424 is 156.6 and may be shown as 156 or 157.
        EXPECT_NEAR(shown.r, c.diffuse[0] * 255.0f, 1.0f) << c.keyword;
        EXPECT_NEAR(shown.b, c.diffuse[2] * 255.0f, 1.0f) << c.keyword;
    }
    // The list works as an action and keeps no choice: reading the values again puts it back to
    // entry 0.
    m_parts.GetPropertiesObject(0)->ReadValues();
    EXPECT_EQ(Value(99)->GetInt(), 0);
}

TEST_F(PartCase, TextureRulesFollowTheSwitches)
{
    EXPECT_EQ(Set(80, "on"), 256);
    EXPECT_EQ(Set(84, "clamp"), 256);
    EXPECT_EQ(m_attributes->m_texture.GetWrapMode(), 10496);
    // Value 85 can be edited only while the wrap mode repeats; clamping disables it and "repeat"
    // brings it back.
    EXPECT_FALSE(Value(85)->IsEnabled());
    EXPECT_EQ(Set(84, "repeat"), 256);
    EXPECT_TRUE(Value(85)->IsEnabled());
    EXPECT_EQ(Set(91, "off"), 256);
    // Works the other way round: switching 91 off is what leaves 92 enabled.
    EXPECT_TRUE(Value(92)->IsEnabled());
    EXPECT_EQ(Set(80, "off"), 256);
    // The main switch 80 overrides the finer rules: 85 and 92 were enabled just before and are
    // disabled with the rest.
    for (int id : {81, 82, 83, 84, 85, 88, 89, 91, 92, 93, 94, 95, 96, 97, 98})
        EXPECT_FALSE(Value(id)->IsEnabled()) << id;
    // Being disabled does not block a typed value: 89 is disabled at this point, yet the text is
    // accepted and reaches the texture.
    EXPECT_EQ(Set(89, "auto"), 256);
    EXPECT_EQ(m_attributes->m_texture.GetTexturePlane(), 3);
}

TEST_F(PartCase, ATextureFileLoadsOnce)
{
    const std::string file = m_folder.Path("wood.png");
    // A real PNG is written, because the load has to read and decode the file.
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(QColor(120, 80, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    m_parts.shared.chosenFile = file;

    EXPECT_EQ(Set(88, "Load image..."), 256);
    ASSERT_EQ(m_parts.shared.images.GetNumImages(), 1);
    const XJRGBImage* image = m_parts.shared.images.GetImage(0);
    // The part refers to the very image in the manager, not to a copy; the list entry carries that
    // image's ID and shows the full path as its name.
    EXPECT_EQ(m_attributes->m_texture.GetImage(), image);
    EXPECT_EQ(Value(88)->GetInt(), image->GetID());
    EXPECT_STREQ(~Value(88)->GetText(), file.c_str());
    // The other parts' lists learn of the new image.
    EXPECT_EQ(m_parts.shared.announcements, 1);

    // The same file again: refused, and the part shows no image.
    EXPECT_EQ(Set(88, "Load image..."), 256);
    EXPECT_EQ(m_parts.shared.images.GetNumImages(), 1);
    EXPECT_EQ(m_parts.shared.announcements, 1);
    EXPECT_EQ(m_attributes->m_texture.GetImage(), nullptr);
    EXPECT_EQ(Value(88)->GetInt(), NGOCPart::kNoTextureImage);
    // An image of the list is chosen by its name.
    EXPECT_EQ(Set(88, file.c_str()), 256);
    EXPECT_EQ(m_attributes->m_texture.GetImage(), image);

    // Cancelled: nothing.
    m_parts.shared.chosenFile.clear();
    EXPECT_EQ(Set(88, "Load image..."), 256);
    EXPECT_EQ(m_attributes->m_texture.GetImage(), nullptr);
    EXPECT_EQ(m_parts.shared.announcements, 1);

    // A file that is no image: refused, nothing registered or announced.
    const std::string junk = m_folder.Path("junk.png");
    {
        // The inner block closes the stream, so the bytes are in the file before it is loaded.
        std::ofstream out(junk, std::ios::binary);
        out << "not a picture";
    }
    m_parts.shared.chosenFile = junk;
    EXPECT_EQ(Set(88, "Load image..."), 256);
    EXPECT_EQ(m_parts.shared.images.GetNumImages(), 1);
    EXPECT_EQ(m_attributes->m_texture.GetImage(), nullptr);
    EXPECT_EQ(m_parts.shared.announcements, 1);
}

// The texture's file dialog is found by its name; the file picked there is
// the part's texture, and a cancelled dialog chooses none.
TEST_F(PartCase, TheTextureDialogGoesByItsNameAndLoadsThePickedFile)
{
    const std::string file = m_folder.Path("stone.png");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(90, 90, 90));
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    m_parts.shared.realDialog = true;

    // Picking comes first on purpose: the part then has a texture when the second round cancels,
    // so the empty texture at the end is the result of cancelling.
    for (const bool pick : {true, false})
    {
        SCOPED_TRACE(pick ? "picked" : "cancelled");
        QString caption;
        QStringList filters;
        int seen = 0;
        int ticks = 0;
        // The dialog runs its own loop: answer it from inside that loop.
        QTimer answer;
        answer.setInterval(20);
        // The handler uses local variables of this round by reference, so the timer is stopped
        // before they go out of scope.
        QObject::connect(&answer, &QTimer::timeout,
                         [&]()
                         {
                             ++ticks;
                             for (QWidget* widget : QApplication::topLevelWidgets())
                             {
                                 auto* dialog = qobject_cast<QFileDialog*>(widget);
                                 if (!dialog || !dialog->isVisible())
                                     continue;
                                 // A dialog of another name fails the test, not hangs it.
                                 if (dialog->objectName() !=
                                     QStringLiteral("slotLogoFilenameBrowse"))
                                 {
                                     // 100 ticks of 20 ms give a dialog of another name about two
                                     // seconds. It is then rejected so that the blocked call can
                                     // return, and the test fails because seen is still 0.
                                     if (ticks > 100)
                                         dialog->reject();
                                     continue;
                                 }
                                 ++seen;
                                 caption = dialog->windowTitle();
                                 filters = dialog->nameFilters();
                                 if (pick)
                                 {
                                     dialog->selectFile(QString::fromStdString(file));
                                     // QFileDialog makes accept() protected, while QDialog has it
                                     // public. The cast only gets past the access rule; the call
                                     // is virtual, so the file dialog's own version runs.
                                     static_cast<QDialog*>(dialog)->accept();
                                 }
                                 else
                                     dialog->reject();
                             }
                         });
        // Must run before the next line: setting the value opens the dialog and does not return
        // until it is closed.
        answer.start();
        EXPECT_EQ(Set(88, "Load image..."), 256);
        answer.stop();
        // Exactly one means that the first answer closed the dialog. If it had stayed open, later
        // ticks would have counted it again.
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(caption, QStringLiteral("Select file to use as a part texture"));
        EXPECT_GT(filters.size(), 1);
        if (pick)
        {
            ASSERT_EQ(m_parts.shared.images.GetNumImages(), 1);
            EXPECT_EQ(m_attributes->m_texture.GetImage(), m_parts.shared.images.GetImage(0));
            EXPECT_STREQ(~Value(88)->GetText(), file.c_str());
        }
        else
        {
            EXPECT_EQ(m_attributes->m_texture.GetImage(), nullptr);
            // Cancelling is shown in the list as well, by the special ID for no image.
            EXPECT_EQ(Value(88)->GetInt(), NGOCPart::kNoTextureImage);
        }
    }
}

TEST_F(PartCase, RenameReachesTheMetadata)
{
    // The name goes to the selected object, the first part, so the lookup below starts from the
    // first part of the frame.
    EXPECT_EQ(m_parts.RenameObjects("Lid"), 256);
    ASSERT_GE(m_frames->GetNumFrames(), 1);
    const XJPart* part = m_frames->GetFrame(0)->GetPart(0);
    ASSERT_NE(part, nullptr);
    const XJIdQuad& key = part->GetPartIdentity();
    // The metadata is searched by geometry and part ID, so the check does not rely on the property
    // object's own idea of the name.
    const XJDataFEMPartInfo* info =
        m_database->GetMetaData()->FindPartInfo(XJPartKey(key.geometryID, key.partID));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(~info->m_sName, "Lid");
}

} // namespace test_po_part
