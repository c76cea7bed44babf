/*
 * Checks the built-in catalogue of API properties against its documentation: order, ids, keys,
 * hashes, descriptions, types and classes. Tests that need records read one shared table by
 * position and compare the answers of id and key lookups with it. A key carries meaning in its
 * parts: in XJ_PB_VS_SHOW_TITLE the second part gives the type and the third the class. The
 * expected totals hang together, so adding a property means changing the overall count, the count
 * for its type letters and the row of its class. Only the test of irregular keys builds its own
 * table, because it adds records.
 */
#include "XJOAPIProperties.h"
#include "XJOUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_api_properties
{

namespace APIPropTest
{
// The index is a position in the table, not a property id, and is not range-checked here. The
// reference is to the table's own record, so a lookup result can be compared with it by address.
const XJAPIPropertyRecord& Record(int index)
{
    return *XJGetAPIProperties()->GetRecords()[index];
}

// Scans from the start and returns the first position with this id, or -1 when it is absent; the
// order checks compare positions and the gap checks expect -1.
int IndexOf(int id)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    for (int i = 0; i < table->GetNumProperties(); ++i)
    {
        if (Record(i).m_iId == id)
            return i;
    }
    return -1;
}

// Skips the three characters of the XJ_ prefix and takes two, so XJ_PB_VS_SHOW_TITLE gives PB.
// substr throws for a key shorter than three characters, so this suits catalogue keys but not the
// irregular ones tested at the end.
std::string Letters(const XJAPIPropertyRecord& record)
{
    return std::string(~record.m_key).substr(3, 2);
}

TEST(APIPropertyTable, HoldsTheWholeCatalogueInTableOrder)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    ASSERT_EQ(table->GetNumProperties(), 611);
    EXPECT_STREQ(table->GetClassName(), "XJAPIProperties");

    EXPECT_EQ(Record(0).m_iId, 1001);
    EXPECT_STREQ(~Record(0).m_key, "XJ_PS_VS_VIEW_TITLE");
    EXPECT_EQ(Record(610).m_iId, 22007);
    EXPECT_STREQ(~Record(610).m_key, "XJ_PC_EC_POINT_MARKER_COLOR");

    // The documentation follows the table, not the ids.
    EXPECT_EQ(IndexOf(1009), IndexOf(1002) + 1);
    EXPECT_EQ(IndexOf(1003), IndexOf(1009) + 1);
    EXPECT_GT(IndexOf(1007), IndexOf(1012));
    EXPECT_GT(IndexOf(9032), IndexOf(9019));

    for (int id : {1031, 1032, 12001, 12015, 12018})
        EXPECT_EQ(IndexOf(id), -1) << id;
    // The gap agrees with the class row for CP: 13001 to 13037 spans 37 ids, and the 17 missing
    // here leave its 20 records.
    for (int id = 13013; id <= 13029; ++id)
        EXPECT_EQ(IndexOf(id), -1) << id;
}

TEST(APIPropertyTable, IdsKeysAndHashesAreUnique)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    std::set<int> ids;
    std::set<std::string> keys;
    std::set<int> hashes;
    for (int i = 0; i < table->GetNumProperties(); ++i)
    {
        const XJAPIPropertyRecord& r = Record(i);
        EXPECT_TRUE(ids.insert(r.m_iId).second) << r.m_iId;
        EXPECT_TRUE(keys.insert(~r.m_key).second) << ~r.m_key;
        EXPECT_TRUE(hashes.insert(r.m_iKeyHash).second) << ~r.m_key;
        EXPECT_EQ(r.m_iKeyHash, static_cast<int>(XJHashString(r.m_key))) << ~r.m_key;
        EXPECT_FALSE(r.m_description.IsBlank()) << ~r.m_key;
    }
}

TEST(APIPropertyTable, DescriptionsAreHTMLWithLineBreaksOnly)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    for (int i = 0; i < table->GetNumProperties(); ++i)
    {
        std::string text = ~Record(i).m_description;
        // Removes the four characters of each line-break tag until none is left, so an angle
        // bracket found afterwards is another tag or an unescaped comparison sign. A greater-than
        // sign has to be written as an entity, as in the record checked below.
        for (std::string::size_type at; (at = text.find("<br>")) != std::string::npos;)
            text.erase(at, 4);
        EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << ~Record(i).m_description;
    }
    const XJAPIPropertyRecord* frames = table->FindRecordForValue("XJ_PI_FG_NUM_MODE_SHAPE_FRAMES");
    ASSERT_NE(frames, nullptr);
    EXPECT_NE(std::string(~frames->m_description).find("&gt; 0 makes"), std::string::npos);
}

// Where the documentation gives a property's description, the table holds
// that text word for word rather than one made from the key.
TEST(APIPropertyTable, DocumentedDescriptionsAreKeptWordForWord)
{
    const struct
    {
        const char* key;
        const char* description;
    } cases[] = {
        {"XJ_PB_VS_SH_CLIP_MODEL", "Clip model at drop shadow plane or not"},
        {"XJ_PC_VS_SH_COLOR", "Color for the drop shadow"},
        {"XJ_PI_NC_ANCHOR", "The position of the navigation cube. Legal values:<br>0: Top left, "
                            "1: Top right, 2: Bottom left, 3: Bottom right"},
        {"XJ_PC_NC_X_FACE_COLOR", "The color of the +X and -X face."},
    };
    const XJAPIProperties* table = XJGetAPIProperties();
    for (const auto& c : cases)
    {
        const XJAPIPropertyRecord* record = table->FindRecordForValue(c.key);
        ASSERT_NE(record, nullptr) << c.key;
        EXPECT_STREQ(~record->m_description, c.description) << c.key;
    }
}

TEST(APIPropertyTable, TypesComeFromTheKeyLetters)
{
    // Each pair holds the type number and the number of records with those letters; the counts add
    // up to the table's 611 records. PG, PP and PN share type 9, while PC and PT stay apart as 7
    // and 11 although both types are named Color.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"PB", {3, 184}}, {"PI", {1, 129}}, {"PF", {2, 118}}, {"PC", {7, 65}}, {"PS", {6, 43}},
        {"PV", {4, 31}},  {"PR", {8, 21}},  {"PA", {12, 8}},  {"PG", {9, 7}},  {"PM", {5, 2}},
        {"PT", {11, 1}},  {"PP", {9, 1}},   {"PN", {9, 1}},
    };
    std::map<std::string, int> counts;
    const XJAPIProperties* table = XJGetAPIProperties();
    for (int i = 0; i < table->GetNumProperties(); ++i)
    {
        const XJAPIPropertyRecord& r = Record(i);
        const auto it = expected.find(Letters(r));
        ASSERT_NE(it, expected.end()) << ~r.m_key;
        EXPECT_EQ(r.m_iType, it->second.first) << ~r.m_key;
        ++counts[it->first];
    }
    for (const auto& entry : expected)
        EXPECT_EQ(counts[entry.first], entry.second.second) << entry.first;
}

// One expected row of the class table with the extent of its records. The count can be smaller
// than the id span because ids have gaps: VA covers 8001 to 8025, 25 ids, but has 24 records.
struct ClassCase
{
    int classId;
    const char* name;
    const char* code;
    int lowestId;
    int highestId;
    int count;
};

// In the order of the class table.
const ClassCase kClassCases[] = {
    {101, "XJ_CT_VIEW_SETTINGS", "VS", 1001, 1901, 107},
    {102, "XJ_CT_BACKGROUND", "BG", 2001, 2007, 7},
    {127, "XJ_CT_NAVIGATION_CUBE", "NC", 23001, 23030, 30},
    {103, "XJ_CT_ANIMATION_CONTROL", "AC", 3001, 3011, 11},
    {104, "XJ_CT_ANIMATION_FRAME", "AF", 3501, 3504, 4},
    {105, "XJ_CT_NAVIGATION_SETUP", "NS", 4001, 4012, 12},
    {128, "XJ_CT_LIGHTING", "LT", 5001, 5307, 16},
    {107, "XJ_CT_FRAME_SET_ATTRIBUTES", "FS", 6001, 6015, 15},
    {108, "XJ_CT_SCALAR_SETTINGS", "SA", 7001, 7011, 11},
    {109, "XJ_CT_VECTOR_SETTINGS", "VA", 8001, 8025, 24},
    {110, "XJ_CT_COLOR_LEGEND_SETTINGS", "CL", 9001, 9036, 34},
    {111, "XJ_CT_COLOR_LEGEND_LEVEL", "LL", 9501, 9510, 10},
    {112, "XJ_CT_CLIPPING_SETTINGS", "CS", 10001, 10005, 5},
    {113, "XJ_CT_SET_ATTRIBUTES", "SE", 11001, 11001, 1},
    {114, "XJ_CT_FRAME_GENERATOR_SETTINGS", "FG", 12002, 12023, 20},
    {115, "XJ_CT_CUTPLANE", "CP", 13001, 13037, 20},
    {121, "XJ_CT_CUT_SURFACE", "CU", 18001, 18008, 8},
    {116, "XJ_CT_ISO_SURFACE", "IS", 14001, 14006, 6},
    {129, "XJ_CT_ISO_VOLUME", "IV", 24001, 24007, 7},
    {117, "XJ_CT_PARTICLE_TRACE", "PT", 15001, 15015, 15},
    {118, "XJ_CT_PARTICLE_TRACE_ATTRIBUTES", "TA", 15501, 15545, 36},
    {124, "XJ_CT_PARTICLE_TRACE_METHOD", "TM", 15751, 15759, 9},
    {119, "XJ_CT_PART_ATTRIBUTES", "PA", 16001, 16116, 75},
    {120, "XJ_CT_MIRROR_SETTINGS", "MI", 17001, 17021, 21},
    {122, "XJ_CT_VIEW_TEXT", "VT", 19001, 19013, 13},
    {123, "XJ_CT_ANNOTATION", "AN", 20001, 20112, 65},
    {125, "XJ_CT_EMBEDDED_2D_PLOT", "EP", 21001, 21022, 22},
    {126, "XJ_CT_EMBEDDED_2D_PLOT_CURVE", "EC", 22001, 22007, 7},
};

TEST(APIPropertyTable, ClassesInOrderEachWithItsBlockOfRecords)
{
    const int numClasses = static_cast<int>(sizeof(kClassCases) / sizeof(kClassCases[0]));
    ASSERT_EQ(XJAPIProperties::GetNumClasses(), numClasses);
    EXPECT_EQ(XJAPIProperties::GetClass(numClasses), nullptr);
    EXPECT_EQ(XJAPIProperties::GetClass(-1), nullptr);

    // Records of one class stand together, the classes in table order.
    const XJAPIProperties* table = XJGetAPIProperties();
    // Not reset between classes, so each class continues where the previous one stopped: VS takes
    // positions 0 to 106, BG the 7 from 107, and NC starts at 114. A class split into two blocks
    // would end early and upset its own count and those that follow.
    int next = 0;
    for (int c = 0; c < numClasses; ++c)
    {
        const ClassCase& expected = kClassCases[c];
        const XJAPIPropertyClass* actual = XJAPIProperties::GetClass(c);
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->m_iClassId, expected.classId);
        EXPECT_STREQ(actual->m_szName, expected.name);
        EXPECT_STREQ(actual->m_szCode, expected.code);

        int count = 0;
        // Both start values lie outside the id range, so the first record replaces them; a class
        // without records would keep them and fail below.
        int lowest = 1 << 30;
        int highest = -1;
        for (; next < table->GetNumProperties(); ++next)
        {
            const XJAPIPropertyRecord& r = Record(next);
            if (XJAPIProperties::FindClassOfProperty(&r) != actual)
                break;
            ++count;
            lowest = std::min(lowest, r.m_iId);
            highest = std::max(highest, r.m_iId);
        }
        EXPECT_EQ(count, expected.count) << expected.code;
        EXPECT_EQ(lowest, expected.lowestId) << expected.code;
        EXPECT_EQ(highest, expected.highestId) << expected.code;
    }
    EXPECT_EQ(next, table->GetNumProperties());
}

TEST(APIPropertyTable, ClassTextsAsDocumented)
{
    // The argument is a position in the class table, not a class id: 4 is the entry with id 104,
    // 22 the one with id 119 and 0 the one with id 101.
    const XJAPIPropertyClass* frame = XJAPIProperties::GetClass(4);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->m_szContext,
                 "0: View ID<br>1: Frame Index\t(Index in Animation Control Object)");
    const XJAPIPropertyClass* part = XJAPIProperties::GetClass(22);
    ASSERT_NE(part, nullptr);
    EXPECT_NE(
        std::string(part->m_szContext)
            .find("ISO_SURFACE_PART,   2: CUTPLANE_PART, 3: CUT_SURFACE_PART) <br>2: Model ID"),
        std::string::npos);
    EXPECT_STREQ(XJAPIProperties::GetClass(0)->m_szDescription,
                 "Properties for a view. View title, projection, move as type, info box, axis "
                 "cross, etc.");
}

TEST(APIPropertyTable, LookupsByIdAndKey)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    EXPECT_STREQ(~table->GetKey(1002), "XJ_PB_VS_SHOW_TITLE");
    EXPECT_STREQ(~XJAPIPropertyKeyName(1002), "XJ_PB_VS_SHOW_TITLE");
    // For an unused id the table gives an empty key but the free function gives the text N/A, so
    // callers have to test the two differently.
    EXPECT_TRUE(table->GetKey(12001).IsEmpty());
    EXPECT_STREQ(~XJAPIPropertyKeyName(12001), "N/A");

    const XJAPIPropertyRecord* color = table->FindRecordForValue("XJ_PT_VT_BACKGROUND_COLOR");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_iId, 19008);
    EXPECT_EQ(color->m_iType, 11);
    EXPECT_STREQ(~color->m_defaultText, "<1,0,1,1>");

    EXPECT_EQ(table->FindRecordForValue(""), nullptr);
    EXPECT_EQ(table->FindRecordForValue(XJString()), nullptr);
    EXPECT_EQ(table->FindRecordForValue("XJ_PB_VS_SHOW_TITLEX"), nullptr);
    EXPECT_EQ(table->FindRecordForValue("xj_pb_vs_show_title"), nullptr);

    // Every key finds its own record.
    for (int i = 0; i < table->GetNumProperties(); ++i)
        EXPECT_EQ(table->FindRecordForValue(Record(i).m_key), &Record(i));
}

TEST(APIPropertyTable, ForeignKeyWithACollidingHashFindsNothing)
{
    const XJString foreign("XJ_PB_VS_SHK_EQB_W_");
    // Confirms that the two keys really collide. If the hash function changed, the test would stop
    // here instead of passing without having tried a collision. The checks below then show that an
    // equal hash is not enough and the key text must agree too.
    ASSERT_EQ(XJHashString(foreign), XJHashString(XJString("XJ_PB_VS_SHOW_TITLE")));
    const XJAPIProperties* table = XJGetAPIProperties();
    EXPECT_EQ(table->FindRecordForValue(foreign), nullptr);
    const XJAPIPropertyRecord* own = table->FindRecordForValue("XJ_PB_VS_SHOW_TITLE");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_iId, 1002);
}

TEST(APIPropertyTable, ClassAndTypeNames)
{
    struct Case
    {
        int id;
        const char* name;
    };
    // 106 is the one number from 101 to 129 without a class, so the ids cannot be treated as an
    // unbroken range.
    const Case classes[] = {{119, "XJ_CT_PART_ATTRIBUTES"},
                            {101, "XJ_CT_VIEW_SETTINGS"},
                            {129, "XJ_CT_ISO_VOLUME"},
                            {100, "N/A"},
                            {106, "N/A"},
                            {500, "N/A"}};
    for (const Case& c : classes)
        EXPECT_STREQ(~XJAPIPropertyClassName(c.id), c.name) << c.id;

    // 0 is the type given to keys with unknown letters; it reads N/A just like the numbers tried
    // outside 1 to 12.
    const Case types[] = {{0, "N/A"},       {1, "Int"},     {2, "Float"},     {3, "Bool"},
                          {4, "Vector"},    {5, "Matrix"},  {6, "String"},    {7, "Color"},
                          {8, "ResultID"},  {9, "Pointer"}, {10, "Raw data"}, {11, "Color"},
                          {12, "PartItem"}, {13, "N/A"},    {-1, "N/A"}};
    for (const Case& t : types)
        EXPECT_STREQ(~XJAPIPropertyTypeName(t.id), t.name) << t.id;
}

TEST(APIPropertyTable, ApplicationIdRanges)
{
    // The probes sit on the edges: 15900 and 16000 are both inside the lower range, and the upper
    // one runs from 50000 to the largest 32-bit int. 16001 is already the first id of class PA.
    for (int id : {15900, 15901, 16000, 50000, 2147483647})
        EXPECT_TRUE(XJIsApplicationPropertyID(id)) << id;
    for (int id : {15899, 16001, 49999, 1001, -1})
        EXPECT_FALSE(XJIsApplicationPropertyID(id)) << id;
}

TEST(APIPropertyTable, KeysWithoutTypeLettersOrClass)
{
    struct Case
    {
        const char* key;
        int type;
        const char* classCode; // null: no class
        int hash;
    };
    // Type and class are found separately, and not at fixed offsets: XJ_PBB_VS_FOO gets no type
    // but still finds VS, one character further along. In XJ_PT_PT_METHOD the first PT gives type
    // 11 and the second the class. The single byte E9 is 233 unsigned, so as a signed byte it
    // hashes to 233 - 256 = -23.
    const Case cases[] = {
        // No known letters: documented as "N/A".
        {"XJ_PX_VS_FOO", 0, "VS", static_cast<int>(XJHashString(XJString("XJ_PX_VS_FOO")))},
        {"XJ_PBB_VS_FOO", 0, "VS", static_cast<int>(XJHashString(XJString("XJ_PBB_VS_FOO")))},
        {"XJ", 0, nullptr, static_cast<int>(XJHashString(XJString("XJ")))},
        {"XJ_PB", 3, nullptr, static_cast<int>(XJHashString(XJString("XJ_PB")))},
        {"XJ_PT_PT_METHOD", 11, "PT", static_cast<int>(XJHashString(XJString("XJ_PT_PT_METHOD")))},
        {"XJ_PA_ZZ_ITEM", 12, nullptr, static_cast<int>(XJHashString(XJString("XJ_PA_ZZ_ITEM")))},
        {"", 0, nullptr, 0},
        // Characters count as signed bytes.
        {"\xE9", 0, nullptr, -23},
    };
    // A new table already holds the full catalogue, and adding to it leaves the shared table
    // unchanged, as the last check confirms.
    XJAPIProperties table;
    ASSERT_EQ(table.GetNumProperties(), 611);
    for (const Case& c : cases)
        ASSERT_TRUE(table.AddProperty(90000, 0, c.key, "", ""));
    table.AssignTypesFromKeys();
    ASSERT_EQ(table.GetNumProperties(), 611 + static_cast<int>(sizeof(cases) / sizeof(cases[0])));

    // The added records all share id 90000, which AddProperty accepts, so they are told apart by
    // position; the first one follows the 611 built-in records.
    int i = 611;
    for (const Case& c : cases)
    {
        const XJAPIPropertyRecord& r = *table.GetRecords()[i++];
        EXPECT_EQ(r.m_iType, c.type) << c.key;
        EXPECT_EQ(r.m_iKeyHash, c.hash) << c.key;
        const XJAPIPropertyClass* found = XJAPIProperties::FindClassOfProperty(&r);
        if (c.classCode)
        {
            ASSERT_NE(found, nullptr) << c.key;
            EXPECT_STREQ(found->m_szCode, c.classCode);
        }
        else
        {
            EXPECT_EQ(found, nullptr) << c.key;
        }
    }
    EXPECT_EQ(XJAPIProperties::FindClassOfProperty(nullptr), nullptr);
    // Only the table's own records are visible through the global lookups.
    EXPECT_STREQ(~XJAPIPropertyKeyName(90000), "N/A");
}
} // namespace APIPropTest

} // namespace test_api_properties
