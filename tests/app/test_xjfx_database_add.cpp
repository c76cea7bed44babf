// "database add" of a password-protected XJFx archive: the password typed
// with the command opens it, a wrong one adds nothing.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "xjfx_test_archive.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOElementTypes.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace test_xjfx_database_add
{
// One triangle over three nodes in one state, written into memory and
// copied entry by entry into an encrypted archive on disk; with cases, that
// many cases ("Case 1", ...) showing the database.
void WriteLockedModel(const std::string& path, const char* password, int numCases)
{
    // The memory file is declared outside the inner block because it must outlive the writer: the
    // finished archive is read back from it once the block has closed.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxAccess access;
        // An ASSERT macro returns from the function it stands in, so this helper has to return
        // void, and a failed step ends the helper without writing the rest.
        ASSERT_TRUE(access.Open(mem.Get(), 2));
        XJFxXmlDocument main(true);
        ASSERT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
        XJFxDatabase db(&access);
        ASSERT_TRUE(db.Create("Locked", 1, "locked.inp"));
        XJFxNodeBlock nodes(&db, 1);
        XJVectorArray xyz;
        // The position given to SetGrow is the node's index, counted from 0, and the connectivity
        // below refers to nodes by that index.
        xyz.SetGrow(0, XJVector(0, 0, 0));
        xyz.SetGrow(1, XJVector(1, 0, 0));
        xyz.SetGrow(2, XJVector(0, 1, 0));
        ASSERT_TRUE(nodes.SetNodes(xyz, nullptr));
        ASSERT_TRUE(nodes.WriteBlock());
        XJFxElementBlock elements(&db, 1);
        // Ties the elements to the node block created with ID 1 above; the geometry part further
        // down names block 1 as well.
        elements.SetNodeBlockID(1);
        XJFxElementGroup* group = new XJFxElementGroup;
        group->ElementType = XJElementTypeFromName("Triangle");
        group->NumElements = 1;
        // One triangle takes three entries, so the length of the list has to agree with
        // ElementType and NumElements.
        for (int n : {0, 1, 2})
            group->Connectivity.Add(n);
        ASSERT_TRUE(elements.AddElementGroup(group));
        ASSERT_TRUE(elements.WriteBlock());
        XJFxGeometryBlock geometry(&db, 1);
        XJFxGeometryState* state = new XJFxGeometryState;
        state->StateID = 1;
        state->GeometryID = 1;
        XJFxGeometryPart* part = new XJFxGeometryPart;
        part->BlockID = 1;
        part->PartID = 1;
        // The test reads this name back from the metadata, which shows that the model itself came
        // through the encrypted archive.
        part->PartName = "Plate";
        ASSERT_TRUE(state->AddPart(part));
        ASSERT_TRUE(geometry.AddState(state));
        ASSERT_TRUE(geometry.WriteBlock());
        XJFxStateInfoBlock states(&db, 1);
        XJFxStateInfoEntry* entry = new XJFxStateInfoEntry;
        entry->ID = 1;
        entry->Name = "Step 1";
        ASSERT_TRUE(states.AddState(entry));
        ASSERT_TRUE(states.WriteBlock());
        // Written after the node, element, geometry and state blocks, when everything the database
        // holds is in place.
        ASSERT_TRUE(db.WriteTOC());
        // IDs start at 1 and give both the name and the folder: ID 2 becomes "Case 2" in folder
        // "Case002". With numCases 0 the archive gets no case.
        for (int id = 1; id <= numCases; ++id)
        {
            XJFxXmlDocument doc(true);
            TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Case", id, XJ_XJFX_NAMESPACE);
            XJXmlElement::SetAttributeString(root, "Name", XJString::Format("Case %d", id));
            XJXmlElement::SetAttributeInt(root, "DatabaseID", 1);
            XJXmlElement::SetAttributeString(root, "Folder", XJString::Format("Case%.3d", id));
            XJXmlElement::SetAttributeString(root, "FullDatabase", "true");
            ASSERT_TRUE(access.AddCase(&doc, false));
        }
        // The archive has to be closed before the memory is opened again for reading below.
        ASSERT_TRUE(access.Close());
    }
    XJZipArchive from;
    XJZipArchive to;
    ASSERT_TRUE(from.Open(mem.Get(), 1));
    ASSERT_TRUE(to.Open(path.c_str(), 2));
    // The password is set before the first entry is written, so that it applies to every entry
    // copied by the loop.
    ASSERT_TRUE(to.SetPassword(password));
    for (int i = 0; i < from.GetNumEntries(); ++i)
    {
        XJString name;
        ASSERT_TRUE(from.GetEntryName(i, name));
        unsigned int size = 0;
        // The entry's bytes are taken as they are, with the length returned through size, so the
        // copy needs no knowledge of what an entry contains.
        uint8_t* data = from.ReadDataRaw(name, &size);
        ASSERT_TRUE(to.WriteDataRaw(name, data, static_cast<int>(size), false));
        // The buffer belongs to the caller and is released with free, not delete.
        std::free(data);
    }
    ASSERT_TRUE(to.Close());
    from.Close();
}

// Adds nothing of its own; it gives the tests their suite name and passes on Run from the base
// class.
class XJFxDatabaseAdd : public app_test_env::CommandTest
{
};
} // namespace test_xjfx_database_add

using namespace test_xjfx_database_add;

// The wrong password is tried first, while the file is not yet in the project, so the count can
// show that the refused command left nothing behind.
TEST_F(XJFxDatabaseAdd, ThePasswordTypedOpensTheArchive)
{
    // Adding the file moves into its folder; the tests after this one
    // must not start in a folder that is gone.
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    corvex_test::TempFolder temp("xjfx_database_add");
    const std::string path = temp.Path("locked.xjfx");
    WriteLockedModel(path, "Sesame-4711");
    ASSERT_EQ(Run("project new"), 256u);
    XJDatabaseINPArray& databases = NGGetDataManager()->GetDatabases();
    // Counts are compared with this value rather than with 0, so the test does not depend on the
    // list being empty after "project new".
    const int before = databases.GetNumItems();
    // What follows the comma is taken as the password. A successful add returns 256, so any other
    // value counts as a refusal here.
    EXPECT_NE(Run("database add \"" + path + "\", Wrong-Guess"), 256u);
    EXPECT_EQ(databases.GetNumItems(), before);
    ASSERT_EQ(Run("database add \"" + path + "\", Sesame-4711"), 256u);
    ASSERT_EQ(databases.GetNumItems(), before + 1);
    // The new database is expected at the end of the list; the count checked just before
    // guarantees that there is a last item.
    XJDatabase* database = databases[databases.GetNumItems() - 1];
    EXPECT_EQ(database->GetInterface()->GetKindID(), 2);
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_NE(meta, nullptr);
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta->m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_sName, "Plate");
}
