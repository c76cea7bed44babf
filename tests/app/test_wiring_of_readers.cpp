// The reader table: a reader added as one record is registered in the
// record's place, offered files in that order and opens its file; the
// front-ends and the access layer take their texts, kit types and append
// rule from their records.
#include <gtest/gtest.h>

#include "NGReaderRegistry.h"
#include "NGVdmFrontEnds.h"

#include "XJOAPIHelpers.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOPath.h"
#include "XJOStringArray.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_reader_table
{

// The test's own reader: its files begin with "FAKE READER"; it delivers
// one state named after the file it opened.
class FakeReader : public XJFEMReader
{
  public:
    static int s_opened;

    XJFEMReader* CreateInstance() override { return new FakeReader(); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        if (names.GetNumItems() < 1)
            return false;
        std::ifstream in(~names[0], std::ios::binary);
        std::string line;
        return std::getline(in, line) && line.rfind("FAKE READER", 0) == 0;
    }
    bool GetReaderInfo(XJFEMReaderInfo* info) override
    {
        const NGReaderEntry& record = Record();
        info->m_sName = record.name;
        info->m_sShortName = record.shortName;
        info->m_sDescription = record.description;
        info->m_sFileFilter = record.masks;
        return true;
    }
    bool Init(const XJStringArray& names, XJProgress*) override
    {
        m_sFile = names.GetNumItems() > 0 ? names[0] : XJString();
        s_opened++;
        return true;
    }
    bool Close() override { return true; }
    bool GetMetaData(XJFRMetaData* meta, XJProgress*) override
    {
        auto* geometry = new XJFRGeometryInfo();
        geometry->m_iID = 1;
        geometry->m_sName = "Fake model";
        meta->m_apGeometryInfo.Add(geometry);
        auto* state = new XJFRStateInfo();
        state->m_iID = 1;
        state->m_sName = XJString("Read ") + XJFileGetFileName(m_sFile, true);
        meta->m_apStateInfo.Add(state);
        return true;
    }

    static XJFEMReader* New() { return new FakeReader(); }
    static const NGReaderEntry& Record()
    {
        static const NGReaderEntry record = {1900, "Fake", "fake", "Fake Result File",
                                             "*.fake;*.dat", nullptr, New, nullptr, 0, {0, -1}};
        return record;
    }

  private:
    XJString m_sFile;
};

int FakeReader::s_opened = 0;

// The program's records with the fake one inserted before the record of
// the id given (at the end for 0).
std::vector<NGReaderEntry> TableWithFake(int beforeID)
{
    int n = 0;
    const NGReaderEntry* entries = NGGetReaderEntries(&n);
    std::vector<NGReaderEntry> table(entries, entries + n);
    auto at = table.end();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->id == beforeID)
            at = it;
    table.insert(at, FakeReader::Record());
    return table;
}

struct Manager
{
    XJDataManager manager{nullptr};
    explicit Manager(const std::vector<NGReaderEntry>& table)
    {
        // As at start-up: the directory's own XJF interface makes way.
        manager.GetInterfaceDirectory()->RemoveAllInterfaces();
        registered = NGRegisterReaders(manager.GetInterfaceDirectory(), table.data(),
                                       int(table.size()), nullptr);
    }
    ~Manager() { manager.RemoveAllDatabases(); }
    std::vector<int> IDs()
    {
        std::vector<int> ids;
        XJDataInterfaceDirectory* directory = manager.GetInterfaceDirectory();
        for (int i = 0; i < directory->GetNumInterfaces(); ++i)
            ids.push_back(directory->GetInterface(i)->GetKindID());
        return ids;
    }
    int Find(const std::string& path)
    {
        XJStringArray names;
        names.Add(path.c_str());
        return manager.GetInterfaceDirectory()->FindInterfaceType(names);
    }
    bool registered = false;
};

std::string Write(corvex_test::TempFolder& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ReaderTable, ARecordAddsAReaderInItsPlace)
{
    corvex_test::TempFolder dir("reader_table");
    // Both the bulk data reader and the fake one take this deck.
    const std::string deck = Write(dir, "deck.dat", "FAKE READER\nBEGIN BULK\n");
    const std::string own = Write(dir, "model.fake", "FAKE READER\n");

    Manager after(TableWithFake(kNGReaderFluentMesh));
    ASSERT_TRUE(after.registered);
    std::vector<int> ids = after.IDs();
    const auto bulk = std::find(ids.begin(), ids.end(), int(kNGReaderNastranBulk));
    ASSERT_NE(bulk, ids.end());
    ASSERT_NE(bulk + 1, ids.end());
    EXPECT_EQ(*(bulk + 1), 1900);
    EXPECT_EQ(*(bulk + 2), int(kNGReaderFluentMesh));
    // Offered the deck after the bulk data reader, the fake one loses it.
    EXPECT_EQ(after.Find(deck), int(kNGReaderNastranBulk));
    EXPECT_EQ(after.Find(own), 1900);

    // Before it, the fake one wins.
    Manager before(TableWithFake(kNGReaderNastranBulk));
    ASSERT_TRUE(before.registered);
    EXPECT_EQ(before.Find(deck), 1900);

    // The reader opens its file: the data manager picks it and reads it.
    FakeReader::s_opened = 0;
    XJStringArray names;
    names.Add(own.c_str());
    XJDatabase* db = after.manager.OpenDatabase(0, names, nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetInterface()->GetKindID(), 1900);
    EXPECT_EQ(FakeReader::s_opened, 1);
    ASSERT_EQ(db->GetMetaData()->m_apStateInfo.GetNumItems(), 1);
    EXPECT_STREQ(~db->GetMetaData()->m_apStateInfo[0]->m_sName, "Read model.fake");

    // The file dialogs list it in its place, with its record's texts.
    XJString filters, allSupported("All Supported Files"), allFiles("All Files");
    XJAPIGetFileFilterList(filters, after.manager.GetInterfaceDirectory(), allSupported, allFiles);
    const std::string text = ~filters;
    const size_t bulkAt = text.find(";;NASTRAN Bulk Data File (");
    const size_t fakeAt = text.find(";;Fake Result File (*.fake *.dat)");
    const size_t fluentAt = text.find(";;FLUENT Mesh File (");
    ASSERT_NE(fakeAt, std::string::npos) << text;
    EXPECT_LT(bulkAt, fakeAt);
    EXPECT_LT(fakeAt, fluentAt);
}

TEST(ReaderTable, ARecordWithoutAReaderStandsInAndTakesNoFile)
{
    corvex_test::TempFolder dir("reader_table_stand_in");
    NGReaderEntry unwritten = FakeReader::Record();
    unwritten.create = nullptr;
    std::vector<NGReaderEntry> table = {unwritten};
    Manager m(table);
    ASSERT_TRUE(m.registered);
    ASSERT_EQ(m.IDs(), std::vector<int>{1900});
    EXPECT_EQ(m.Find(Write(dir, "model.fake", "FAKE READER\n")), 0);
    const XJDataInterfaceInfo info =
        m.manager.GetInterfaceDirectory()->GetInterface(0)->GetInterfaceInfo();
    EXPECT_STREQ(~info.m_sDescription, "Fake Result File");
    EXPECT_STREQ(~info.m_sFileFilter, "*.fake;*.dat");
}

TEST(ReaderTable, RecordsAreUniqueAndFrontEndsReadTheirOwn)
{
    int n = 0;
    const NGReaderEntry* entries = NGGetReaderEntries(&n);
    std::set<int> ids;
    for (int i = 0; i < n; i++)
    {
        const NGReaderEntry& e = entries[i];
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        EXPECT_EQ(NGFindReaderEntry(e.id), &e);
        // Exactly one way to make the format's interface.
        EXPECT_NE(e.makeInterface == nullptr, e.create == nullptr) << e.id;
        std::unique_ptr<XJFEMReader> reader(NGCreateFrontEnd(e.id));
        EXPECT_EQ(reader != nullptr, e.create != nullptr) << e.id;
        // A kit front-end describes itself and opens with its record's texts
        // and kit type.
        if (auto* front = dynamic_cast<NGVdmFrontEnd*>(reader.get()))
        {
            if (e.prototype)
                continue; // MARC: the registered reader is another class
            XJFEMReaderInfo info;
            ASSERT_TRUE(front->GetReaderInfo(&info));
            EXPECT_STREQ(~info.m_sName, e.name);
            EXPECT_STREQ(~info.m_sShortName, e.shortName);
            EXPECT_STREQ(~info.m_sDescription, e.description);
            EXPECT_STREQ(~info.m_sFileFilter, e.masks);
            EXPECT_EQ(front->GetKitType(), e.kitType) << e.id;
        }
    }
    EXPECT_EQ(NGFindReaderEntry(1005), nullptr);
    EXPECT_EQ(NGCreateFrontEnd(1005), nullptr);
    EXPECT_EQ(NGCreateFrontEnd(kNGReaderXJF), nullptr);
}

} // namespace test_reader_table
