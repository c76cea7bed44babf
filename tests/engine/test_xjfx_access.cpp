// XJFx archives: the main document's skeleton, its file facts, the lists
// of databases and cases, the viewport layout and custom items, all
// through in-memory archives; recognising XJFx files on disk.
#include "XJOClock.h"
#include "XJOStringArray.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxProperties.h"
#include "XJOXJFxXmlDocument.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace test_xjfx_access
{
// An archive in memory, created with a main document of 5 January 2024,
// 08:03:09 by "Corvex Pelta" for vendor "Brannic" 12.
struct NewArchive
{
    XJRef<XJZipMemFile> mem{new XJZipMemFile};
    XJFxAccess access;

    NewArchive()
    {
        EXPECT_TRUE(access.Open(mem.Get(), 2));
        XJFxXmlDocument main(true);
        XJDateTime when;
        when.m_year = 2024;
        when.m_month = 1;
        when.m_day = 5;
        when.m_hour = 8;
        when.m_minute = 3;
        when.m_second = 9;
        EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, &when));
        EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    }
    ~NewArchive() { access.Close(); }

    // Replaces the main document by the given text.
    void SetMain(const char* text)
    {
        XJFxXmlDocument doc(false);
        doc.Parse(text);
        ASSERT_FALSE(doc.Error()) << text;
        ASSERT_TRUE(access.WriteMainDocument(&doc));
    }
};

int Code(XJFxAccess& access)
{
    const XJError* e = access.GetErrorRecord();
    return e ? e->GetCode() : 0;
}

std::string Text(XJFxAccess& access)
{
    const XJError* e = access.GetErrorRecord();
    return e ? ~e->GetText() : "";
}

XJFxXmlDocument* CaseDocument(int id, const char* full)
{
    XJFxXmlDocument* doc = new XJFxXmlDocument(true);
    TiXmlElement* root = XJXmlElement::AddChildElement(doc, "Case", id, XJ_XJFX_NAMESPACE);
    XJXmlElement::SetAttributeString(root, "Name", XJString::Format("Case %d", id));
    XJXmlElement::SetAttributeInt(root, "DatabaseID", 2);
    XJXmlElement::SetAttributeString(root, "Folder", XJString::Format("Case%.3d", id));
    if (full)
        XJXmlElement::SetAttributeString(root, "FullDatabase", full);
    return doc;
}
} // namespace test_xjfx_access

using namespace test_xjfx_access;

TEST(XJFxAccess, NewMainDocumentHoldsTheFileFacts)
{
    NewArchive a;
    XJFxXmlDocument main(false);
    ASSERT_TRUE(a.access.ReadMainDocument(&main));
    TiXmlElement* root = main.GetRootElement("XJF");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Attribute("xmlns"), XJ_XJFX_NAMESPACE);
    EXPECT_EQ(root->Attribute("ID"), nullptr);
    EXPECT_NE(main.GetCasesElement(), nullptr);
    EXPECT_NE(main.GetDatabasesElement(), nullptr);
    TiXmlElement* info = root->FirstChildElement("FileInfo");
    EXPECT_EQ(XJXmlElement::GetText(info->FirstChildElement("ExportDate")), "2024-01-05");
    EXPECT_EQ(XJXmlElement::GetText(info->FirstChildElement("ExportTime")), "08:03:09");
    EXPECT_NE(info->FirstChildElement("DigitalSignature"), nullptr);

    XJString name("kept");
    EXPECT_TRUE(a.access.GetVendorName(&name));
    EXPECT_EQ(name, "Brannic");
    EXPECT_TRUE(a.access.GetVendorAppName(&name));
    EXPECT_EQ(name, "Corvex Pelta");
    EXPECT_EQ(a.access.GetVendorID(), 12);
    EXPECT_TRUE(a.access.SetVendorID(77));
    EXPECT_EQ(a.access.GetVendorID(), 77);
    XJDateTime when;
    EXPECT_TRUE(a.access.GetExportDate(&when));
    EXPECT_EQ(when.m_year, 2024);
    EXPECT_EQ(when.m_second, 9);
    EXPECT_TRUE(a.access.CanReadMainDocument());
}

TEST(XJFxAccess, FileFactsFromHandWrittenMainDocuments)
{
    NewArchive a;
    a.SetMain("<XJF><FileInfo><ExportApplication>App</ExportApplication>"
              "<VendorID>abc</VendorID><ExportDate>2023-4-5</ExportDate>"
              "<ExportTime>9:5:7</ExportTime></FileInfo></XJF>");
    XJString name("kept");
    EXPECT_TRUE(a.access.GetVendorName(&name));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(a.access.GetVendorID(), 0);
    XJDateTime when;
    EXPECT_TRUE(a.access.GetExportDate(&when));
    EXPECT_EQ(when.m_year, 2023);
    EXPECT_EQ(when.m_month, 4);
    EXPECT_EQ(when.m_day, 5);
    EXPECT_EQ(when.m_hour, 9);
    EXPECT_EQ(when.m_minute, 5);
    EXPECT_EQ(when.m_second, 7);

    a.SetMain("<XJF><FileInfo><ExportDate>2023-04-05</ExportDate><ExportTime/></FileInfo></XJF>");
    EXPECT_EQ(a.access.GetVendorID(), -1);
    EXPECT_EQ(Text(a.access), "<VendorID> missing");
    EXPECT_FALSE(a.access.GetVendorAppName(&name));
    EXPECT_EQ(Code(a.access), 1256);
    EXPECT_EQ(Text(a.access), "<ExportApplication> missing");
    when.m_year = 99;
    EXPECT_TRUE(a.access.GetExportDate(&when));
    EXPECT_EQ(when.m_year, 0);
    EXPECT_FALSE(a.access.GetExportDate(nullptr));
    EXPECT_EQ(Code(a.access), 1004);

    // Without a main document every query fails with 1252 over the
    // wrapper's error.
    a.access.Delete("XJF.xml");
    EXPECT_EQ(a.access.GetVendorID(), -1);
    EXPECT_EQ(Code(a.access), 1252);
    ASSERT_NE(a.access.GetErrorRecord()->GetEarlier(), nullptr);
    EXPECT_FALSE(a.access.CanReadMainDocument());
}

TEST(XJFxAccess, CasesAndDatabasesAreListedInOrder)
{
    NewArchive a;
    EXPECT_EQ(a.access.GetNumCases(), 0);
    XJFxXmlDocument database(true);
    TiXmlElement* root = XJXmlElement::AddChildElement(&database, "Database", 2, XJ_XJFX_NAMESPACE);
    XJXmlElement::SetAttributeString(root, "Name", "model");
    XJXmlElement::SetAttributeString(root, "Folder", "Database002");
    ASSERT_TRUE(a.access.AddDatabase(&database, false));
    for (const char* full : {"TRUE", "yes", static_cast<const char*>(nullptr)})
    {
        XJFxXmlDocument* doc = CaseDocument(a.access.GetNumCases() + 1, full);
        ASSERT_TRUE(a.access.AddCase(doc, false));
        delete doc;
    }
    EXPECT_GE(a.access.FindFile("Case001\\Case.xml"), 0);
    EXPECT_GE(a.access.FindFile("Database002/Database.xml"), 0);
    EXPECT_EQ(a.access.GetNumDatabases(), 1);
    EXPECT_EQ(a.access.GetNumCases(), 3);

    XJFxDatabaseInfo db;
    ASSERT_TRUE(a.access.GetDatabase(0, &db));
    EXPECT_EQ(db.ID, 2);
    EXPECT_EQ(db.Name, "model");
    EXPECT_EQ(db.XmlFile, "Database002\\Database.xml");
    const bool fullExpected[3] = {true, false, false};
    for (int i = 0; i < 3; ++i)
    {
        XJFxCaseInfo info;
        ASSERT_TRUE(a.access.GetCase(i, &info));
        EXPECT_EQ(info.ID, i + 1);
        EXPECT_EQ(info.DatabaseID, 2);
        EXPECT_EQ(info.FullDatabase, fullExpected[i]) << i;
        EXPECT_EQ(info.Folder, XJString::Format("Case%.3d", i + 1));
    }
    XJFxCaseInfo byID;
    byID.FullDatabase = true;
    ASSERT_TRUE(a.access.GetCaseByID(3, &byID));
    EXPECT_EQ(byID.Name, "Case 3");
    EXPECT_TRUE(byID.FullDatabase); // never touched by the id lookup
    a.access.ClearError();
    EXPECT_FALSE(a.access.GetCaseByID(9, &byID));
    EXPECT_EQ(1257, a.access.GetErrorCode(true));
    EXPECT_FALSE(a.access.GetDatabaseByID(9, &db));
    EXPECT_FALSE(a.access.HasError());
    EXPECT_FALSE(a.access.GetCase(3, &byID));
    EXPECT_EQ(Text(a.access), "No case at index 3 in main document");

    XJStringArray names;
    XJFxAccess::GetCaseNames(&a.access, &names);
    ASSERT_EQ(names.GetNumItems(), 3);
    EXPECT_EQ(names[2], "Case 3");

    // Wrong roots and missing lists.
    XJFxXmlDocument wrong(true);
    XJXmlElement::AddChildElement(&wrong, "Other", 1, "");
    EXPECT_FALSE(a.access.AddCase(&wrong, false));
    EXPECT_EQ(Text(a.access), "<Case> not found in case Xml document.");
    EXPECT_FALSE(a.access.AddDatabase(nullptr, false));
    EXPECT_EQ(Code(a.access), 1006);
    a.SetMain("<XJF><FileInfo/></XJF>");
    EXPECT_EQ(a.access.GetNumCases(), -1);
    EXPECT_EQ(a.access.GetNumDatabases(), -1);
    EXPECT_EQ(Text(a.access), "Databases root not found in main document");
}

TEST(XJFxAccess, ViewportConfigurations)
{
    NewArchive a;
    XJFxViewportConfiguration none;
    EXPECT_FALSE(a.access.GetViewportConfiguration(&none));
    EXPECT_FALSE(a.access.HasError());

    for (int id : {10, -1})
    {
        XJFxViewportConfiguration bad;
        bad.VPCID = id;
        EXPECT_FALSE(a.access.SetViewportConfiguration(bad));
        EXPECT_EQ(Text(a.access), XJString::Format(
                                      "Viewport configuration ID %d not in allowed range [0 9]",
                                      id)
                                      .ShortChar());
    }
    XJFxViewportConfiguration overlap;
    overlap.VPCID = 2;
    overlap.AssignedCase[2] = 7;
    overlap.SuperimposedCases[2].Add(7);
    EXPECT_FALSE(a.access.SetViewportConfiguration(overlap));
    EXPECT_EQ(Text(a.access),
              "Assigned case ID 7 in list of superimposed cases for viewport 2, not allowed.");

    XJFxViewportConfiguration config;
    config.VPCID = 4;
    config.AssignedCase[0] = 1;
    config.SuperimposedCases[0].Add(2);
    config.SuperimposedCases[0].Add(3);
    config.SuperimposedCases[1].Add(5); // no assigned case: not written
    ASSERT_TRUE(a.access.SetViewportConfiguration(config));
    ASSERT_TRUE(a.access.SetViewportConfiguration(config)); // replaced, not doubled
    XJFxViewportConfiguration back;
    ASSERT_TRUE(a.access.GetViewportConfiguration(&back));
    EXPECT_EQ(back.VPCID, 4);
    EXPECT_EQ(back.AssignedCase[0], 1);
    EXPECT_EQ(back.AssignedCase[1], -1);
    ASSERT_EQ(back.SuperimposedCases[0].GetNumItems(), 2);
    EXPECT_EQ(back.SuperimposedCases[0][1], 3);
    EXPECT_EQ(back.SuperimposedCases[1].GetNumItems(), 0);

    XJFxViewportConfiguration off;
    ASSERT_TRUE(a.access.SetViewportConfiguration(off));
    XJFxViewportConfiguration gone;
    EXPECT_FALSE(a.access.GetViewportConfiguration(&gone));

    // Read leniently: a VPCID out of range is 1, a negative case id -1.
    a.SetMain("<XJF><ViewportConfiguration VPCID=\"12\">"
              "<AssignedCase0 CaseID=\"-5\"/><SuperimposedCases0><x>4</x></SuperimposedCases0>"
              "<AssignedCase1 CaseID=\"0\"/><SuperimposedCases1/>"
              "<AssignedCase2 CaseID=\"0\"/><SuperimposedCases2/>"
              "<AssignedCase3 CaseID=\"0\"/><SuperimposedCases3/>"
              "</ViewportConfiguration></XJF>");
    XJFxViewportConfiguration lenient;
    ASSERT_TRUE(a.access.GetViewportConfiguration(&lenient));
    EXPECT_EQ(lenient.VPCID, 1);
    EXPECT_EQ(lenient.AssignedCase[0], -1);
    ASSERT_EQ(lenient.SuperimposedCases[0].GetNumItems(), 1);
    EXPECT_EQ(lenient.SuperimposedCases[0][0], 4);

    // A main document without its root is left alone.
    a.SetMain("<Other/>");
    EXPECT_FALSE(a.access.SetViewportConfiguration(config));
    EXPECT_FALSE(a.access.SetCustomConfigurationItem("item", "v"));
    XJFxXmlDocument main(false);
    ASSERT_TRUE(a.access.ReadMainDocument(&main));
    EXPECT_EQ(main.RootElement()->FirstChild(), nullptr);
}

TEST(XJFxAccess, CustomItemsNeedXmlNames)
{
    NewArchive a;
    XJStringArray names;
    EXPECT_EQ(a.access.GetCustomConfigurationItemNames(&names), 0);
    for (const char* bad : {"my item", "", "1st", "a<b", "xmlThing", "a/b"})
    {
        EXPECT_FALSE(a.access.SetCustomConfigurationItem(bad, "v")) << bad;
        EXPECT_EQ(Code(a.access), 1006) << bad;
    }
    ASSERT_TRUE(a.access.SetCustomConfigurationItem("Units", "mm"));
    ASSERT_TRUE(a.access.SetCustomConfigurationItem("_scale.x-2", "  2 "));
    ASSERT_TRUE(a.access.SetCustomConfigurationItem("Units", "m"));
    EXPECT_EQ(a.access.GetCustomConfigurationItem("Units"), "m");
    EXPECT_EQ(a.access.GetCustomConfigurationItem("_scale.x-2"), "  2 ");
    EXPECT_EQ(a.access.GetCustomConfigurationItem("Never"), "");
    EXPECT_EQ(a.access.GetCustomConfigurationItemNames(&names), 2);
    EXPECT_EQ(names[1], "_scale.x-2");
    ASSERT_TRUE(a.access.SetCustomConfigurationItem("Units", " "));
    EXPECT_EQ(a.access.GetCustomConfigurationItemNames(&names), 1);
    EXPECT_TRUE(a.access.CanReadMainDocument());
}

TEST(XJFxAccess, RecognisesXJFxFilesOnDisk)
{
    corvex_test::TempFolder temp("xjfx_files");
    const std::string good = temp.Path("good.xjfx");
    const std::string lower = temp.Path("lower.xjfx");
    const std::string empty = temp.Path("empty.zip");
    const std::string text = temp.Path("text.xjfx");
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(good.c_str(), 2));
        XJFxXmlDocument main(true);
        ASSERT_TRUE(main.CreateMainDocument("A", "B", 1, nullptr));
        ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
        ASSERT_TRUE(access.Close());
        ASSERT_TRUE(access.Close()); // a second close is fine
    }
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(lower.c_str(), 2));
        ASSERT_TRUE(archive.WriteDataString("xjf.xml", "<XJF/>"));
        ASSERT_TRUE(archive.Close());
    }
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(empty.c_str(), 2));
        archive.Close();
    }
    FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a zip", f);
    std::fclose(f);
    EXPECT_TRUE(XJFxAccess::IsXJFxFile(good.c_str()));
    EXPECT_FALSE(XJFxAccess::IsXJFxFile(lower.c_str()));
    EXPECT_FALSE(XJFxAccess::IsXJFxFile(empty.c_str()));
    EXPECT_FALSE(XJFxAccess::IsXJFxFile(text.c_str()));
    EXPECT_FALSE(XJFxAccess::IsXJFxFile(temp.Path("missing.xjfx").c_str()));

    XJFxAccess reader;
    ASSERT_TRUE(reader.Open(good.c_str(), 1));
    EXPECT_EQ(reader.GetNumCases(), 0);
    EXPECT_EQ(reader.GetVendorID(), 1);
    EXPECT_TRUE(reader.Close());
}

TEST(XJFxProperties, ContextNamesAndNumbers)
{
    EXPECT_EQ(XJXJFxProperties::GetContextName(100), "XJ_CT_VIEW_CASE");
    EXPECT_EQ(XJXJFxProperties::GetContextName(128), "XJ_CT_LIGHTING");
    EXPECT_EQ(XJXJFxProperties::GetContextName(106), "106");
    EXPECT_EQ(XJXJFxProperties::GetContextName(129), "129");
    EXPECT_EQ(XJXJFxProperties::GetContextType("XJ_CT_CUTPLANE"), 115);
    EXPECT_EQ(XJXJFxProperties::GetContextType(" 106 "), 106);
    EXPECT_EQ(XJXJFxProperties::GetContextType("xj_ct_cutplane"), 0);
    EXPECT_EQ(XJXJFxProperties::GetContextType("12x"), 0);
    EXPECT_EQ(XJXJFxProperties::GetContextType(""), 0);
}

TEST(XJFxProperties, SubGroupsRoundTripThroughTheArchive)
{
    NewArchive a;
    XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
    group->SetInt(15950, 5, false); // the top group's own values are not written
    XJPropertyGroupAPI* cut = group->AddCreateGroup(3, 115);
    ASSERT_NE(cut, nullptr);
    XJIntArray targets;
    targets.Add(4);
    targets.Add(9);
    cut->CopyTargetIDs(targets);
    cut->SetInt(15951, 7, false);
    XJPropertyGroupAPI* odd = group->AddCreateGroup(5, 106);
    ASSERT_NE(odd, nullptr);
    ASSERT_TRUE(a.access.WriteDataProperties("Case001\\Properties.xml", group.Get(), false));

    XJFxXmlDocument written(false);
    ASSERT_TRUE(a.access.ReadXmlFile("Case001\\Properties.xml", &written));
    TiXmlElement* root = written.GetRootElement("XJPropertyGroupAPICollection");
    ASSERT_NE(root, nullptr);
    TiXmlElement* first = root->FirstChildElement("XJPropertyGroupAPI");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Attribute("XJClassType"), "XJ_CT_CUTPLANE");
    EXPECT_EQ(XJXmlElement::GetText(first->FirstChildElement("Contextlist")
                                        ->FirstChildElement("Value1")),
              "9");
    EXPECT_STREQ(first->NextSiblingElement()->Attribute("XJClassType"), "106");

    XJRef<XJPropertyGroupAPI> back(new XJPropertyGroupAPI);
    back->SetInt(15952, 1, false);
    ASSERT_TRUE(a.access.ReadDataProperties("Case001\\Properties.xml", back.Get()));
    EXPECT_EQ(back->GetId(), 1);
    EXPECT_EQ(back->GetGroupType(), 100);
    EXPECT_EQ(back->GetNumValues(), 0);
    ASSERT_EQ(back->GetNumSubGroups(), 2);
    const XJPropertyGroupAPI* cutBack = static_cast<XJPropertyGroupAPI*>(back->GetSubGroup(0));
    EXPECT_EQ(cutBack->GetId(), 3);
    EXPECT_EQ(cutBack->GetGroupType(), 115);
    ASSERT_EQ(cutBack->GetNumTargetIDs(), 2);
    EXPECT_EQ(cutBack->GetTargetID(1), 9);
    EXPECT_EQ(cutBack->GetInt(15951, -1), 7);
    EXPECT_EQ(back->GetSubGroup(1)->GetType(), 106);

    // An empty group writes the root alone and reads back empty.
    XJRef<XJPropertyGroupAPI> empty(new XJPropertyGroupAPI);
    ASSERT_TRUE(a.access.WriteDataProperties("Empty.xml", empty.Get(), false));
    ASSERT_TRUE(a.access.ReadDataProperties("Empty.xml", back.Get()));
    EXPECT_EQ(back->GetNumSubGroups(), 0);
    EXPECT_FALSE(a.access.ReadDataProperties("", back.Get()));
    EXPECT_EQ(Code(a.access), 1103);
    EXPECT_FALSE(a.access.ReadDataProperties("Missing.xml", back.Get()));
    EXPECT_EQ(Code(a.access), 1105);
}

TEST(XJFxProperties, ContextListsAndUnknownTypes)
{
    XJFxXmlDocument doc(false);
    doc.Parse("<Any><XJPropertyGroupAPI ID=\"2\" XJClassType=\"nonsense\"><Contextlist/>"
              "</XJPropertyGroupAPI><XJPropertyGroupAPI XJClassType=\"XJ_CT_CUTPLANE\">"
              "<Contextlist><a>6</a><b>8</b></Contextlist></XJPropertyGroupAPI>"
              "<Deeper><XJPropertyGroupAPI/></Deeper></Any>");
    ASSERT_FALSE(doc.Error());
    XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
    XJXJFxProperties properties;
    ASSERT_TRUE(properties.ParseXml(&doc, group.Get()));
    ASSERT_EQ(group->GetNumSubGroups(), 2);
    const XJPropertyGroupAPI* unknown = static_cast<XJPropertyGroupAPI*>(group->GetSubGroup(0));
    EXPECT_EQ(unknown->GetGroupType(), 0);
    EXPECT_EQ(unknown->GetId(), 2);
    const XJPropertyGroupAPI* cut = static_cast<XJPropertyGroupAPI*>(group->GetSubGroup(1));
    EXPECT_EQ(cut->GetId(), -1);
    ASSERT_EQ(cut->GetNumTargetIDs(), 2);
    EXPECT_EQ(cut->GetTargetID(0), 6);
    EXPECT_EQ(cut->GetTargetID(1), 8);
    EXPECT_FALSE(properties.ParseXml(&doc, nullptr));
}

TEST(XJFxAccess, SignatureTextSnapshotsAndEntriesInChunks)
{
    NewArchive a;
    XJString signature("old");
    EXPECT_TRUE(a.access.GetDigitalSignature(&signature));
    EXPECT_EQ(signature, "");
    ASSERT_TRUE(a.access.StoreDigitalSignature("0123456789ABCDEF0123456789ABCDEF"));
    ASSERT_TRUE(a.access.StoreDigitalSignature("FEDCBA9876543210FEDCBA9876543210"));
    EXPECT_TRUE(a.access.GetDigitalSignature(&signature));
    EXPECT_EQ(signature, "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_FALSE(a.access.GetDigitalSignature(nullptr));
    EXPECT_EQ(Code(a.access), 1004);

    // Entries written in chunks.
    ASSERT_TRUE(a.access.OpenNewFile("Database002\\Nodes.txt"));
    EXPECT_TRUE(a.access.WriteNewFile("1 2 3\n"));
    EXPECT_TRUE(a.access.WriteNewFile("4 5 6\n"));
    ASSERT_TRUE(a.access.CloseNewFile());
    XJString text;
    ASSERT_TRUE(a.access.ReadDataString("Database002\\Nodes.txt", &text));
    EXPECT_EQ(text, "1 2 3\n4 5 6\n");
    EXPECT_FALSE(a.access.WriteNewFile("x"));
    EXPECT_FALSE(a.access.CloseNewFile());

    // A case with a snapshot, and one without.
    XJRGBImage photo;
    photo.SetBytesPerPixel(3);
    ASSERT_TRUE(photo.Alloc(8, 4, false));
    photo.Fill(XJColor(200, 40, 90));
    ASSERT_TRUE(a.access.WriteImage("Case001\\Snapshot.jpeg", &photo));
    XJFxXmlDocument* withSnapshot = CaseDocument(1, nullptr);
    XJXmlElement::AddTextElement(withSnapshot->RootElement(), "Snapshot", "Snapshot.jpeg");
    ASSERT_TRUE(a.access.AddCase(withSnapshot, false));
    delete withSnapshot;
    XJFxXmlDocument* without = CaseDocument(2, nullptr);
    ASSERT_TRUE(a.access.AddCase(without, false));
    delete without;
    XJRGBImage image;
    ASSERT_TRUE(a.access.GetCaseSnapshot(1, &image));
    EXPECT_EQ(image.GetWidth(), 8);
    a.access.ClearError();
    EXPECT_FALSE(a.access.GetCaseSnapshot(2, &image));
    EXPECT_FALSE(a.access.HasError());
    EXPECT_FALSE(a.access.GetCaseSnapshot(3, &image));
    EXPECT_EQ(Code(a.access), 1251);

    a.SetMain("<XJF><FileInfo/></XJF>");
    EXPECT_FALSE(a.access.StoreDigitalSignature("X"));
    EXPECT_EQ(Text(a.access), "<DigitalSignature> not found in main document.");
}

#include "XJODigitalSignature.h"

#include <vector>

namespace test_xjfx_access
{
struct Entry
{
    const char* name;
    std::string data;
};

struct WriteOptions
{
    const char* password = nullptr;
    int level = -1;
    bool sign = true;
    const char* text = nullptr; // null: the default signature text
};

// An XJFx archive in memory: the main document, then the entries in the
// order given; closed, and so signed when asked.
XJRef<XJZipMemFile> Written(const std::vector<Entry>& entries, const WriteOptions& options)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxAccess access;
    EXPECT_TRUE(access.Open(mem.Get(), 2));
    access.SetCreateDigitalSignature(options.sign);
    if (options.text)
        access.SetSignatureText(options.text);
    if (options.password)
    {
        EXPECT_TRUE(access.SetPassword(options.password));
    }
    access.SetCompression(options.level, 7, 65536);
    XJFxXmlDocument main(true);
    XJDateTime when;
    EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, &when));
    EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    for (const Entry& e : entries)
        EXPECT_TRUE(access.WriteDataRaw(e.name, e.data.data(), static_cast<int>(e.data.size()),
                                        false))
            << e.name;
    EXPECT_TRUE(access.Close()) << Text(access);
    return mem;
}

// The signature the archive stores, read with the password (if any).
std::string Stored(XJZipMemFile* mem, const char* password = nullptr)
{
    XJFxAccess access;
    EXPECT_TRUE(access.Open(mem, 1));
    if (password)
    {
        EXPECT_TRUE(access.SetPassword(password));
    }
    XJString signature("unread");
    EXPECT_TRUE(access.GetDigitalSignature(&signature)) << Text(access);
    return ~signature;
}

bool IsUpperHex32(const std::string& s)
{
    if (s.size() != 32)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

const std::vector<Entry> kDigested = {{"Database001\\Nodes.dat", "node bytes"},
                                      {"Case001\\Case.txt", "case bytes"}};
} // namespace test_xjfx_access

TEST(XJODigitalSignature, MD5VectorsWithAnEmptyText)
{
    const struct
    {
        const char* input;
        const char* digest;
    } vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& v : vectors)
    {
        XJODigitalSignature whole("");
        EXPECT_EQ(whole.ComputeSignature(v.input), v.digest) << v.input;
        // The same bytes fed in two pieces.
        const std::string in = v.input;
        XJODigitalSignature pieces("");
        pieces.Update(in.data(), static_cast<int>(in.size() / 2));
        pieces.Update(XJString(in.substr(in.size() / 2).c_str()));
        EXPECT_EQ(pieces.GetSignature(), v.digest) << v.input;
    }
    // A spent digest starts afresh instead of feeding a finished state.
    XJODigitalSignature again("");
    again.Update(XJString("abc"));
    EXPECT_EQ(again.GetSignature(), "900150983CD24FB0D6963F7D28E17F72");
    again.Update(XJString("abc"));
    EXPECT_EQ(again.GetSignature(), "900150983CD24FB0D6963F7D28E17F72");
    // The trailing text goes in last: "ab" then "c" is MD5("abc").
    XJODigitalSignature trailing("c");
    EXPECT_EQ(trailing.ComputeSignature("ab"), "900150983CD24FB0D6963F7D28E17F72");
    // The default text makes it the program's own digest, still 32 digits.
    ASSERT_EQ(XJFxAccess::GetDefaultSignatureText().GetLength(), 47);
    XJODigitalSignature own(XJFxAccess::GetDefaultSignatureText());
    const std::string mixed = ~own.ComputeSignature("abc");
    EXPECT_TRUE(IsUpperHex32(mixed)) << mixed;
    EXPECT_NE(mixed, "900150983CD24FB0D6963F7D28E17F72");
}

TEST(XJFxAccess, SignatureCoversDatabaseAndCaseFoldersOnly)
{
    // Only the main document: the digest of the text alone.
    WriteOptions abc;
    abc.text = "abc";
    XJRef<XJZipMemFile> alone = Written({}, abc);
    EXPECT_EQ(Stored(alone.Get()), "900150983CD24FB0D6963F7D28E17F72");
    alone.Reset();
    XJRef<XJZipMemFile> aloneDefault = Written({}, WriteOptions());
    EXPECT_EQ(Stored(aloneDefault.Get()),
              ~XJODigitalSignature(XJFxAccess::GetDefaultSignatureText()).ComputeSignature(""));
    aloneDefault.Reset();

    // With an empty text the signature is MD5 of the digested bytes in
    // directory order: "a" then "bc". A top-level entry and folder Data
    // would change it.
    WriteOptions plain;
    plain.text = "";
    XJRef<XJZipMemFile> mixed = Written({{"Database-TOC.xml", "zzz"},
                                         {"database002\\Blocks\\x.bin", "a"},
                                         {"Data\\z.bin", "q"},
                                         {"Cases\\y.txt", "bc"}},
                                        plain);
    EXPECT_EQ(Stored(mixed.Get()), "900150983CD24FB0D6963F7D28E17F72");
    mixed.Reset();

    // Decrypted, uncompressed bytes are digested: password and level do not
    // matter.
    const struct
    {
        const char* password;
        int level;
    } variants[] = {{nullptr, -1}, {nullptr, 0}, {"one", 9}, {"two", 1}};
    std::string first;
    for (const auto& v : variants)
    {
        WriteOptions options;
        options.password = v.password;
        options.level = v.level;
        XJRef<XJZipMemFile> mem = Written(kDigested, options);
        const std::string stored = Stored(mem.Get(), v.password);
        EXPECT_TRUE(IsUpperHex32(stored)) << stored;
        if (first.empty())
            first = stored;
        EXPECT_EQ(stored, first) << (v.password ? v.password : "") << " " << v.level;
    }

    // The same digested entries stored in the other order.
    XJRef<XJZipMemFile> swapped = Written({kDigested[1], kDigested[0]}, WriteOptions());
    EXPECT_NE(Stored(swapped.Get()), first);
    swapped.Reset();

    // Written without the flag: no signature.
    WriteOptions unsigned_;
    unsigned_.sign = false;
    XJRef<XJZipMemFile> bare = Written(kDigested, unsigned_);
    EXPECT_EQ(Stored(bare.Get()), "");
}

TEST(XJFxAccess, VerifyingAfterChanges)
{
    XJRef<XJZipMemFile> mem = Written(kDigested, WriteOptions());
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 0));
        EXPECT_TRUE(access.VerifyDigitalSignature()) << Text(access);
        // The main document is not digested.
        ASSERT_TRUE(access.SetVendorID(99));
        EXPECT_TRUE(access.VerifyDigitalSignature());
        // One byte of a database file.
        ASSERT_TRUE(access.WriteDataRaw("Database001\\Nodes.dat", "node bytez", 10, true));
        EXPECT_FALSE(access.VerifyDigitalSignature());
        // Read-only or not, Close without the flag never signs.
        EXPECT_TRUE(access.Close());
    }
    EXPECT_FALSE(Stored(mem.Get()).empty());
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        EXPECT_FALSE(access.VerifyDigitalSignature());
        // A read-only archive is only closed, even with the flag.
        access.SetCreateDigitalSignature(true);
        EXPECT_TRUE(access.Close());
    }
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        EXPECT_FALSE(access.VerifyDigitalSignature());
    }
    mem.Reset();

    // Signed under one text, checked under another.
    XJRef<XJZipMemFile> signedFile = Written(kDigested, WriteOptions());
    XJFxAccess other;
    other.SetSignatureText("another text entirely");
    ASSERT_TRUE(other.Open(signedFile.Get(), 1));
    EXPECT_FALSE(other.VerifyDigitalSignature());
    other.SetSignatureText(XJFxAccess::GetDefaultSignatureText());
    EXPECT_TRUE(other.VerifyDigitalSignature());
    other.Close();
    signedFile.Reset();

    // Appending with the flag signs again.
    WriteOptions unsignedOptions;
    unsignedOptions.sign = false;
    XJRef<XJZipMemFile> appended = Written(kDigested, unsignedOptions);
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(appended.Get(), 0));
        access.SetCreateDigitalSignature(true);
        ASSERT_TRUE(access.WriteDataRaw("Case002\\More.txt", "more", 4, false));
        EXPECT_TRUE(access.Close()) << Text(access);
    }
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(appended.Get(), 1));
        EXPECT_TRUE(access.VerifyDigitalSignature());
        XJString stored;
        EXPECT_TRUE(access.GetDigitalSignature(&stored));
        EXPECT_TRUE(IsUpperHex32(~stored));
    }
}

TEST(XJFxAccess, SigningFailures)
{
    // An entry the archive refuses to extract: 1253, the archive stays open.
    XJRef<XJZipMemFile> mem = Written(kDigested, WriteOptions());
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        access.SetMaxEntrySize(4);
        XJString signature("kept");
        EXPECT_FALSE(access.CreateDigitalSignature(&signature));
        EXPECT_EQ(Code(access), 1253);
        EXPECT_EQ(signature, "kept");
        EXPECT_FALSE(access.IsClosed());
        EXPECT_FALSE(access.CreateDigitalSignature(nullptr));
        EXPECT_EQ(Code(access), 1004);
    }
    // Close fails to sign: 0, closed, and the file keeps its old signature.
    const std::string before = Stored(mem.Get());
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 0));
        access.SetCreateDigitalSignature(true);
        ASSERT_TRUE(access.WriteDataRaw("Case001\\Extra.txt", "0123456789", 10, false));
        access.SetMaxEntrySize(4);
        EXPECT_FALSE(access.Close());
        EXPECT_EQ(Code(access), 1253);
        EXPECT_TRUE(access.IsClosed());
    }
    EXPECT_EQ(Stored(mem.Get()), before);
    XJFxAccess check;
    ASSERT_TRUE(check.Open(mem.Get(), 1));
    EXPECT_GE(check.FindFile("Case001\\Extra.txt"), 0);
    EXPECT_FALSE(check.VerifyDigitalSignature());
    check.Close();
    mem.Reset();

    // Encrypted entries without or with a wrong password: 1105, closed.
    WriteOptions secret;
    secret.password = "right";
    XJRef<XJZipMemFile> encrypted = Written(kDigested, secret);
    for (const char* password : {static_cast<const char*>(nullptr), "wrong"})
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(encrypted.Get(), 1));
        if (password)
        {
            ASSERT_TRUE(access.SetPassword(password));
        }
        XJString signature;
        EXPECT_FALSE(access.CreateDigitalSignature(&signature));
        EXPECT_EQ(Code(access), 1105) << (password ? password : "none");
        EXPECT_EQ(Text(access).rfind("Error returned from file access library : ", 0), 0u)
            << Text(access);
        EXPECT_TRUE(access.IsClosed());
        EXPECT_FALSE(access.VerifyDigitalSignature());
    }
}

TEST(XJFxAccess, FileDetails)
{
    const struct
    {
        std::vector<Entry> entries;
        const char* password;
        int level;
        bool sign;
        bool compressed, isSigned, encrypted, binary;
    } cases[] = {
        // Stored entries, one of them a ".DaT" file.
        {{{"Database001\\Nodes0001.DaT", "123456"}}, nullptr, 0, false, false, false, false, true},
        // An empty entry counts as compressed.
        {{{"Database001\\Nodes0001.DaT", "123456"}, {"Case001\\Empty.txt", ""}},
         nullptr,
         0,
         true,
         true,
         true,
         false,
         true},
        // Deflated text; ".dat" only as the last extension counts.
        {{{"Database001\\Nodes.dat.txt", std::string(4000, 'x')}}, nullptr, 9, false, true, false,
         false, false},
        // Encrypted entries.
        {{{"Case001\\Case.txt", "case"}}, "pw", 0, true, false, true, true, false},
    };
    for (const auto& c : cases)
    {
        WriteOptions options;
        options.password = c.password;
        options.level = c.level;
        options.sign = c.sign;
        XJRef<XJZipMemFile> mem = Written(c.entries, options);
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        if (c.password)
        {
            ASSERT_TRUE(access.SetPassword(c.password));
        }
        bool compressed = !c.compressed, isSigned = !c.isSigned, encrypted = !c.encrypted,
             binary = !c.binary;
        ASSERT_TRUE(access.GetFileDetails(&compressed, &isSigned, &encrypted, &binary))
            << Text(access);
        EXPECT_EQ(compressed, c.compressed) << c.entries[0].name;
        EXPECT_EQ(isSigned, c.isSigned) << c.entries[0].name;
        EXPECT_EQ(encrypted, c.encrypted) << c.entries[0].name;
        EXPECT_EQ(binary, c.binary) << c.entries[0].name;
        EXPECT_TRUE(access.GetFileDetails(nullptr, nullptr, nullptr, nullptr));
        access.Close();
    }

    // A password set on a file without encrypted entries does not make it
    // encrypted; an encrypted file read without one is.
    XJRef<XJZipMemFile> clear = Written(kDigested, WriteOptions());
    XJFxAccess withPassword;
    ASSERT_TRUE(withPassword.Open(clear.Get(), 1));
    ASSERT_TRUE(withPassword.SetPassword("pw"));
    bool encrypted = true;
    ASSERT_TRUE(withPassword.GetFileDetails(nullptr, nullptr, &encrypted, nullptr));
    EXPECT_FALSE(encrypted);
    withPassword.Close();
    clear.Reset();

    WriteOptions secret;
    secret.password = "pw";
    XJRef<XJZipMemFile> hidden = Written(kDigested, secret);
    XJFxAccess without;
    ASSERT_TRUE(without.Open(hidden.Get(), 1));
    encrypted = false;
    ASSERT_TRUE(without.GetFileDetails(nullptr, nullptr, &encrypted, nullptr));
    EXPECT_TRUE(encrypted);
    without.Close();
    hidden.Reset();

    XJFxAccess closed;
    EXPECT_FALSE(closed.GetFileDetails(nullptr, nullptr, nullptr, nullptr));
}
