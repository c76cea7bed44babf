// A database's metadata written as an XML document and read back: every
// list and root member, the optional state result lists, the value forms
// and what a reader makes of documents it did not write.
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOXmlDocument.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace test_metadata_xml
{
// EXPECT and not ASSERT, since gtest's fatal checks cannot be used in a function that returns a
// value. After a failed print the text gathered so far is still returned.
std::string Print(const XJXmlDocument& document)
{
    TiXmlPrinter printer;
    EXPECT_TRUE(document.PrintTo(printer));
    return printer.CStr();
}

// The vector form lets one EXPECT_EQ compare length, order and values, and prints both sides on
// failure.
std::vector<int> Ints(const XJIntArray& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.GetNumItems(); ++i)
        v.push_back(a[i]);
    return v;
}

XJIntArray Array(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Sets just the ID and name; the other members keep the constructor's values, so a test changes
// only what it is about.
XJDataResultInfo* Result(int id, const char* name)
{
    auto* r = new XJDataResultInfo;
    r->m_iID = id;
    r->m_sName = name;
    return r;
}

// One or more entries in every list, with values unlike the defaults.
void Fill(XJDatabaseMetaData& m)
{
    // A new object has 1 here, so a 2 after reading must come from the document.
    m.m_analysisType = 2;
    // The angle brackets, ampersand and quotes have to be escaped in an attribute and turned back
    // on reading.
    m.m_sAnalysisTitle = "Crash <run> & \"1\"";
    m.m_sAnalysisDescription = "Front impact";
    m.m_sLoadCaseHeading = "Load case";
    m.m_sOccurrenceHeading = "Time";
    m.m_bPreComputedFeatures = 1;

    auto* model = new XJDataFEMModelInfo;
    model->m_iID = 3;
    model->m_sName = "Body";
    model->m_bReadFromInterface = true;
    m.m_apFEMModelInfo.Add(model);

    auto* state = new XJDataStateInfo;
    state->m_iID = 7;
    state->m_iParentID = 2;
    state->m_sName = "t = 0.5";
    state->m_fReferenceValue = 0.5f;
    state->m_refType = 1;
    XJIntArray scalars = Array({4, 5});
    // This list is optional: the state holds it through a pointer and it is set by a call, unlike
    // the model and geometry IDs below, which are plain members.
    state->SetScalarResultIDs(&scalars);
    state->m_aiModelIDs = Array({3});
    state->m_aiGeometryIDs = Array({11});
    m.m_apStateInfo.Add(state);
    // The parent named by state 7. It follows its child in the list, and the two states together
    // cover both values of the group flag.
    auto* group = new XJDataStateInfo;
    group->m_iID = 2;
    group->m_bGroup = true;
    m.m_apStateInfo.Add(group);

    auto* geometry = new XJDataFEMGeometryInfo;
    geometry->m_aiIDs = Array({11, 12});
    geometry->m_sName = "Mesh";
    geometry->m_sDescription = "Shells";
    // Two parts with different IDs and names, so that a lost or swapped part is noticed.
    for (int p : {1, 2})
    {
        auto* part = new XJDataFEMPartInfo;
        part->m_iID = p;
        part->m_sName = p == 1 ? "Door" : "Roof";
        part->m_sDescription = "Steel";
        geometry->m_apPartInfo.Add(part);
    }
    m.m_apFEMGeometryInfo.Add(geometry);

    XJDataResultInfo* scalar = Result(4, "Stress");
    scalar->m_iParentID = 1;
    scalar->m_resultType = 0;
    scalar->m_mappingType = 2;
    scalar->m_aiResultSectionIDs = Array({0, 1});
    scalar->m_aiModelIDs = Array({3});
    scalar->m_sUnit = "MPa";
    scalar->m_bLoadDefault = true;
    m.m_apScalarInfo.Add(scalar);
    // The folder is added after scalar 4, which names it as parent. A reader must therefore keep
    // the list order and accept a child ahead of its group.
    XJDataResultInfo* folder = Result(1, "Stresses");
    folder->m_bGroup = true;
    m.m_apScalarInfo.Add(folder);
    // The IDs differ between the result lists, so a list that is read into the wrong member does
    // not pass unnoticed.
    m.m_apVectorInfo.Add(Result(6, "Velocity"));
    XJDataResultInfo* displacement = Result(8, "Displacement");
    // 1.5 is exact in binary and also in the six-decimal text form, so nothing is lost on the way.
    displacement->m_fDefaultScaleFactor = 1.5f;
    m.m_apDisplacementInfo.Add(displacement);
    m.m_apVisibilityResultInfo.Add(Result(9, "Erosion"));
    m.m_apTensorInfo.Add(Result(10, "Strain tensor"));
    m.m_apElementResultInfo.Add(Result(12, "Thickness"));

    // Transformations have an entry type of their own. They cannot join the comparison loop over
    // the six result lists and are checked separately.
    auto* transformation = new XJDataTransformationInfo;
    transformation->m_iID = 13;
    transformation->m_sName = "Rigid";
    transformation->m_aiModelIDs = Array({3});
    transformation->m_bLoadDefault = true;
    m.m_apTransformationInfo.Add(transformation);

    auto* set = new XJDataSetInfo;
    set->m_iID = 14;
    set->m_sName = "Spot welds";
    set->m_sDescription = "picked";
    set->m_type = 4;
    set->m_iNumItems = 25;
    m.m_apSetInfo.Add(set);

    auto* section = new XJDataResultSectionInfo;
    section->m_iID = 1;
    section->m_sName = "Top";
    m.m_apResultSectionInfo.Add(section);

    auto* property = new XJDataElementPropertyInfo;
    property->m_iIndex = 0;
    property->m_sName = "Material";
    // A list inside a list entry, which makes the writer and reader go one level deeper, as the
    // parts of a geometry do.
    auto* name = new XJDataElementPropertyName;
    name->m_iID = 17;
    name->m_sName = "Aluminium";
    property->m_apPropertyNames.Add(name);
    m.m_apElementPropertyInfo.Add(property);
}

// Non-fatal checks, so one run reports all members that differ. A member added to the entry type
// needs a line here and a non-default value in Fill, or its loss in the XML goes unseen.
void ExpectSameResult(const XJDataResultInfo& a, const XJDataResultInfo& b)
{
    EXPECT_EQ(a.m_iID, b.m_iID);
    EXPECT_EQ(a.m_iParentID, b.m_iParentID);
    EXPECT_EQ(a.m_bGroup, b.m_bGroup);
    EXPECT_STREQ(~a.m_sName, ~b.m_sName);
    EXPECT_EQ(a.m_resultType, b.m_resultType);
    EXPECT_EQ(a.m_mappingType, b.m_mappingType);
    EXPECT_EQ(Ints(a.m_aiResultSectionIDs), Ints(b.m_aiResultSectionIDs));
    EXPECT_EQ(Ints(a.m_aiModelIDs), Ints(b.m_aiModelIDs));
    EXPECT_FLOAT_EQ(a.m_fDefaultScaleFactor, b.m_fDefaultScaleFactor);
    EXPECT_STREQ(~a.m_sUnit, ~b.m_sUnit);
    EXPECT_EQ(a.m_bLoadDefault, b.m_bLoadDefault);
}

// Takes the long way: object, document, text, second document, second object. Escaping and number
// formats are therefore tested along with the element structure.
TEST(MetaDataXml, EveryListAndMemberComesBack)
{
    XJDatabaseMetaData written(nullptr);
    Fill(written);
    XJXmlDocument document;
    ASSERT_TRUE(written.WriteXml(&document));

    // Through text, as the cache file holds it.
    XJXmlDocument parsed(false);
    // The temporary string lives until the end of this statement, so its character pointer is
    // valid during the parse.
    ASSERT_TRUE(parsed.ParseText(Print(document).c_str()));
    XJDatabaseMetaData read(nullptr);
    ASSERT_TRUE(read.ReadXml(&parsed));

    EXPECT_EQ(read.m_analysisType, 2);
    EXPECT_STREQ(~read.m_sAnalysisTitle, "Crash <run> & \"1\"");
    EXPECT_STREQ(~read.m_sAnalysisDescription, "Front impact");
    EXPECT_STREQ(~read.m_sLoadCaseHeading, "Load case");
    EXPECT_STREQ(~read.m_sOccurrenceHeading, "Time");
    EXPECT_EQ(read.m_bPreComputedFeatures, 1);

    // The counts are asserted before entries are indexed: a lost entry ends the test instead of
    // being read past the end.
    ASSERT_EQ(read.m_apFEMModelInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apFEMModelInfo[0]->m_iID, 3);
    EXPECT_STREQ(~read.m_apFEMModelInfo[0]->m_sName, "Body");
    EXPECT_TRUE(read.m_apFEMModelInfo[0]->m_bReadFromInterface);

    ASSERT_EQ(read.m_apStateInfo.GetNumItems(), 2);
    const XJDataStateInfo& state = *read.m_apStateInfo[0];
    EXPECT_EQ(state.m_iID, 7);
    EXPECT_EQ(state.m_iParentID, 2);
    EXPECT_FALSE(state.m_bGroup);
    EXPECT_STREQ(~state.m_sName, "t = 0.5");
    EXPECT_FLOAT_EQ(state.m_fReferenceValue, 0.5f);
    EXPECT_EQ(state.m_refType, 1);
    // The pointer is null when the element was absent, and the next line dereferences it.
    ASSERT_NE(state.m_paiScalarResultIDs, nullptr);
    EXPECT_EQ(Ints(*state.m_paiScalarResultIDs), (std::vector<int>{4, 5}));
    EXPECT_EQ(Ints(state.m_aiModelIDs), (std::vector<int>{3}));
    EXPECT_EQ(Ints(state.m_aiGeometryIDs), (std::vector<int>{11}));
    EXPECT_TRUE(read.m_apStateInfo[1]->m_bGroup);

    ASSERT_EQ(read.m_apFEMGeometryInfo.GetNumItems(), 1);
    const XJDataFEMGeometryInfo& geometry = *read.m_apFEMGeometryInfo[0];
    EXPECT_EQ(Ints(geometry.m_aiIDs), (std::vector<int>{11, 12}));
    EXPECT_STREQ(~geometry.m_sName, "Mesh");
    EXPECT_STREQ(~geometry.m_sDescription, "Shells");
    ASSERT_EQ(geometry.m_apPartInfo.GetNumItems(), 2);
    EXPECT_EQ(geometry.m_apPartInfo[1]->m_iID, 2);
    EXPECT_STREQ(~geometry.m_apPartInfo[1]->m_sName, "Roof");
    EXPECT_STREQ(~geometry.m_apPartInfo[1]->m_sDescription, "Steel");

    // Row 0 is the written object and row 1 the one read back. Both rows must name the lists in
    // the same order, as they are compared column by column.
    const XJDataResultInfoINPArray* lists[2][6] = {
        {&written.m_apScalarInfo, &written.m_apVectorInfo, &written.m_apDisplacementInfo,
         &written.m_apVisibilityResultInfo, &written.m_apTensorInfo,
         &written.m_apElementResultInfo},
        {&read.m_apScalarInfo, &read.m_apVectorInfo, &read.m_apDisplacementInfo,
         &read.m_apVisibilityResultInfo, &read.m_apTensorInfo, &read.m_apElementResultInfo}};
    for (int k = 0; k < 6; ++k)
    {
        // Puts the column number into failure messages, since ExpectSameResult does not know which
        // list it compares.
        SCOPED_TRACE(k);
        ASSERT_EQ(lists[1][k]->GetNumItems(), lists[0][k]->GetNumItems());
        for (int i = 0; i < lists[0][k]->GetNumItems(); ++i)
            ExpectSameResult(*(*lists[0][k])[i], *(*lists[1][k])[i]);
    }

    ASSERT_EQ(read.m_apTransformationInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apTransformationInfo[0]->m_iID, 13);
    EXPECT_STREQ(~read.m_apTransformationInfo[0]->m_sName, "Rigid");
    EXPECT_EQ(Ints(read.m_apTransformationInfo[0]->m_aiModelIDs), (std::vector<int>{3}));
    EXPECT_TRUE(read.m_apTransformationInfo[0]->m_bLoadDefault);

    ASSERT_EQ(read.m_apSetInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apSetInfo[0]->m_iID, 14);
    EXPECT_STREQ(~read.m_apSetInfo[0]->m_sName, "Spot welds");
    EXPECT_STREQ(~read.m_apSetInfo[0]->m_sDescription, "picked");
    EXPECT_EQ(read.m_apSetInfo[0]->m_type, 4);
    EXPECT_EQ(read.m_apSetInfo[0]->m_iNumItems, 25);

    ASSERT_EQ(read.m_apResultSectionInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apResultSectionInfo[0]->m_iID, 1);
    EXPECT_STREQ(~read.m_apResultSectionInfo[0]->m_sName, "Top");

    ASSERT_EQ(read.m_apElementPropertyInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apElementPropertyInfo[0]->m_iIndex, 0);
    EXPECT_STREQ(~read.m_apElementPropertyInfo[0]->m_sName, "Material");
    ASSERT_EQ(read.m_apElementPropertyInfo[0]->m_apPropertyNames.GetNumItems(), 1);
    EXPECT_EQ(read.m_apElementPropertyInfo[0]->m_apPropertyNames[0]->m_iID, 17);
    EXPECT_STREQ(~read.m_apElementPropertyInfo[0]->m_apPropertyNames[0]->m_sName, "Aluminium");
}

TEST(MetaDataXml, EmptyMetadataIsABareRootAndReadingClearsTheLists)
{
    // Nothing is set, so the root attributes checked below show that default values are written
    // too and not left out.
    XJDatabaseMetaData empty(nullptr);
    XJXmlDocument document;
    ASSERT_TRUE(empty.WriteXml(&document));
    // The declaration the document started with is gone too.
    const TiXmlNode* first = document.FirstChild();
    ASSERT_NE(first, nullptr);
    // ToElement gives null for other node kinds, so a declaration in first place would be caught
    // here.
    ASSERT_NE(first->ToElement(), nullptr);
    EXPECT_STREQ(first->Value(), "MetaData");
    EXPECT_EQ(first->NextSibling(), nullptr);
    EXPECT_EQ(first->FirstChild(), nullptr);
    EXPECT_STREQ(first->ToElement()->Attribute("m_analysisType"), "1");
    EXPECT_STREQ(first->ToElement()->Attribute("m_bPreComputedFeatures"), "false");
    // Only the presence of the namespace attribute is checked, not its value.
    EXPECT_NE(first->ToElement()->Attribute("xmlns"), nullptr);

    XJDatabaseMetaData target(nullptr);
    // Filled beforehand, because lists that were empty from the start could not show that reading
    // clears them.
    Fill(target);
    ASSERT_TRUE(target.ReadXml(&document));
    EXPECT_EQ(target.m_apFEMModelInfo.GetNumItems(), 0);
    EXPECT_EQ(target.m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(target.m_apScalarInfo.GetNumItems(), 0);
    EXPECT_EQ(target.m_apElementPropertyInfo.GetNumItems(), 0);
    // Root members as written; a blank title keeps the one held.
    EXPECT_EQ(target.m_analysisType, 1);
    EXPECT_EQ(target.m_bPreComputedFeatures, 0);
    EXPECT_STREQ(~target.m_sAnalysisTitle, "Crash <run> & \"1\"");
}

// An optional list has two states that must not be mixed up: set but empty, and not set. The first
// is written as an element without content, the second as no element at all.
TEST(MetaDataXml, OptionalStateListsKeepPresenceAndEmptiness)
{
    XJDatabaseMetaData written(nullptr);
    auto* withEmpty = new XJDataStateInfo;
    withEmpty->m_iID = 1;
    XJIntArray none;
    // Setting an empty array still makes the list present; the second state gets no such call.
    withEmpty->SetScalarResultIDs(&none);
    written.m_apStateInfo.Add(withEmpty);
    auto* without = new XJDataStateInfo;
    without->m_iID = 2;
    written.m_apStateInfo.Add(without);

    XJXmlDocument document;
    ASSERT_TRUE(written.WriteXml(&document));
    const TiXmlElement* first = document.FirstChildElement()->FirstChildElement("m_apStateInfo");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->FirstChildElement("m_paiScalarResultIDs"), nullptr);
    // An existing element without children stands for the empty list.
    EXPECT_EQ(first->FirstChildElement("m_paiScalarResultIDs")->FirstChild(), nullptr);
    EXPECT_EQ(first->FirstChildElement("m_paiVectorResultIDs"), nullptr);

    XJDatabaseMetaData read(nullptr);
    ASSERT_TRUE(read.ReadXml(&document));
    ASSERT_EQ(read.m_apStateInfo.GetNumItems(), 2);
    ASSERT_NE(read.m_apStateInfo[0]->m_paiScalarResultIDs, nullptr);
    // Present with zero items after reading, while the second state's pointer stays null.
    EXPECT_EQ(read.m_apStateInfo[0]->m_paiScalarResultIDs->GetNumItems(), 0);
    EXPECT_EQ(read.m_apStateInfo[0]->m_paiVectorResultIDs, nullptr);
    EXPECT_EQ(read.m_apStateInfo[1]->m_paiScalarResultIDs, nullptr);
}

// Each factor is checked twice, as attribute text and as the value read back. FLT_MAX travels as
// the word "Undefined"; the other factors are written with six decimals.
TEST(MetaDataXml, ValueForms)
{
    struct Case
    {
        float factor;
        const char* text;
        float back;
    } cases[] = {
        {FLT_MAX, "Undefined", FLT_MAX}, {1.5f, "1.500000", 1.5f}, {-2.0f, "-2.000000", -2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        XJDatabaseMetaData written(nullptr);
        XJDataResultInfo* info = Result(1, "D");
        info->m_fDefaultScaleFactor = c.factor;
        written.m_apDisplacementInfo.Add(info);
        XJXmlDocument document;
        ASSERT_TRUE(written.WriteXml(&document));
        const TiXmlElement* e =
            document.FirstChildElement()->FirstChildElement("m_apDisplacementInfo");
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->Attribute("m_fDefaultScaleFactor"), c.text);
        XJDatabaseMetaData read(nullptr);
        ASSERT_TRUE(read.ReadXml(&document));
        ASSERT_EQ(read.m_apDisplacementInfo.GetNumItems(), 1);
        // Exact comparison is possible because 1.5, -2 and the FLT_MAX marker come back without
        // rounding.
        EXPECT_EQ(read.m_apDisplacementInfo[0]->m_fDefaultScaleFactor, c.back);
    }

    // Only exactly 1 means "precomputed".
    for (int value : {0, 1, 2, -1})
    {
        // 2 and -1 are non-zero and still give "false", so a plain truth test in the writer would
        // fail here.
        XJDatabaseMetaData written(nullptr);
        written.m_bPreComputedFeatures = value;
        XJXmlDocument document;
        ASSERT_TRUE(written.WriteXml(&document));
        EXPECT_STREQ(document.FirstChildElement()->Attribute("m_bPreComputedFeatures"),
                     value == 1 ? "true" : "false")
            << value;
    }
}

TEST(MetaDataXml, ForeignDocumentsReadWithDefaults)
{
    // Any child names in an int list; attributes missing or unreadable
    // give the entry's own defaults; unknown elements are ignored.
    const char* text =
        "<MetaData m_analysisType=\"x\" m_bPreComputedFeatures=\" YES \" m_sAnalysisTitle=\"  \">"
        "<m_apStateInfo m_iID=\"4\"><m_aiModelIDs><Item>3</Item><Item>-9</Item><x>q</x>"
        "<Item>99999999999</Item></m_aiModelIDs></m_apStateInfo>"
        "<m_apScalarInfo/><Unknown m_iID=\"5\"/>"
        "<m_apSetInfo m_type=\"4\" m_iNumItems=\"many\"/>"
        "</MetaData>";
    XJXmlDocument document(false);
    ASSERT_TRUE(document.ParseText(text));
    XJDatabaseMetaData read(nullptr);
    read.m_sAnalysisTitle = "kept";
    ASSERT_TRUE(read.ReadXml(&document));
    // "x" is not a number, so the type stays at its default of 1.
    EXPECT_EQ(read.m_analysisType, 1);
    // " YES " counts as true despite its capitals and the blanks around it.
    EXPECT_EQ(read.m_bPreComputedFeatures, 1);
    EXPECT_STREQ(~read.m_sAnalysisTitle, "kept");
    ASSERT_EQ(read.m_apStateInfo.GetNumItems(), 1);
    // Four children give four values: 3, -9, then 0 for the text "q" and INT_MAX for 99999999999,
    // which does not fit an int. An unreadable item keeps its place as 0, so the list length still
    // matches the children.
    EXPECT_EQ(Ints(read.m_apStateInfo[0]->m_aiModelIDs), (std::vector<int>{3, -9, 0, INT_MAX}));
    EXPECT_EQ(read.m_apStateInfo[0]->m_iParentID, -1);
    ASSERT_EQ(read.m_apScalarInfo.GetNumItems(), 1);
    // An element without attributes still creates an entry, filled with defaults: ID -1, mapping
    // 99 and factor 1.
    EXPECT_EQ(read.m_apScalarInfo[0]->m_iID, -1);
    EXPECT_EQ(read.m_apScalarInfo[0]->m_mappingType, 99);
    EXPECT_FLOAT_EQ(read.m_apScalarInfo[0]->m_fDefaultScaleFactor, 1.0f);
    ASSERT_EQ(read.m_apSetInfo.GetNumItems(), 1);
    EXPECT_EQ(read.m_apSetInfo[0]->m_type, 4);
    // "many" leaves the default, which is INT_MAX. This differs from the ID list above, where
    // unreadable text becomes 0.
    EXPECT_EQ(read.m_apSetInfo[0]->m_iNumItems, INT_MAX);
}

TEST(MetaDataXml, AnotherRootOrANullEntryFails)
{
    XJXmlDocument other(false);
    ASSERT_TRUE(other.ParseText("<Meta><m_apStateInfo m_iID=\"1\"/></Meta>"));
    XJDatabaseMetaData read(nullptr);
    // Filled first, to show what a failed read leaves behind.
    Fill(read);
    EXPECT_FALSE(read.ReadXml(&other));
    // The lists are emptied although the root is refused. A caller that wants to keep its old
    // lists on failure must read into a separate object.
    EXPECT_EQ(read.m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(read.m_apFEMGeometryInfo.GetNumItems(), 0);
    EXPECT_FALSE(read.ReadXml(nullptr));

    XJDatabaseMetaData holed(nullptr);
    holed.m_apVectorInfo.Add(Result(1, "V"));
    // The null follows a valid entry, so the writer has to report failure even after a good start
    // to the list.
    holed.m_apVectorInfo.Add(nullptr);
    XJXmlDocument document;
    EXPECT_FALSE(holed.WriteXml(&document));
    EXPECT_FALSE(holed.WriteXml(nullptr));
}
} // namespace test_metadata_xml
