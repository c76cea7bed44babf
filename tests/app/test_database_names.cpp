// Result names of the application's databases: their translation with the
// result translator, and finding results by whole or partial name.
#include <gtest/gtest.h>

#include "NGDatabase.h"

#include "XJODataMetaInfo.h"
#include "XJOStringArray.h"

#include <QString>
#include <QTranslator>

#include <map>
#include <string>

namespace test_database_names
{

// A translator with a table of its own, in the context the names use.
class TableTranslator : public QTranslator
{
  public:
    // Read at each lookup, so an entry added after the translator was built counts from the next
    // call on; the unit test below relies on that.
    std::map<std::string, std::string> table;
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Qt takes a null QString as "no translation", so a name looked up under another context
        // would come back in its source text.
        if (std::string(context) != "Template_Translations")
            return QString();
        // A std::string must not be built from a null pointer, hence the empty key in its place.
        const auto found = table.find(source ? source : "");
        return found == table.end() ? QString() : QString::fromUtf8(found->second.c_str());
    }
};

// Names are translated in place within their list, so one name travels in a list of its own and is
// read back from slot 0.
std::string TranslateOne(const char* name, const QTranslator* translator)
{
    XJStringArray names;
    names.Add(name);
    NGTranslateResultNames(names, translator);
    return ~names[0];
}

TEST(DatabaseNames, TranslationOfHeadTailAndUnit)
{
    TableTranslator translator;
    translator.table = {{"Stress", "Spannung"}, {"head", "Kopf"}, {"tail", "Ende"}};
    // With a translator the first two "@" go and head and tail are looked up apart:
    // "head@mid@tail" becomes Kopf + mid + Ende, while "a@b@c@d" keeps its third "@". The
    // separators go even where the table knows neither part, and a missing "]" is added.
    const struct
    {
        const char* name;
        bool withTranslator;
        const char* expected;
    } cases[] = {
        {"head@mid@tail", false, "head@mid@tail"},
        {"head@mid@tail", true, "KopfmidEnde"},
        {"unknown@mid@other", true, "unknownmidother"},
        {"Stress [MPa]", true, "Spannung [MPa]"},
        {"Stress [MPa", true, "Spannung [MPa]"},
        {"Stress", true, "Spannung"},
        {"a@b@c@d", true, "abc@d"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TranslateOne(row.name, row.withTranslator ? &translator : nullptr), row.expected)
            << row.name;
    // A unit the table knows is translated too.
    translator.table["MPa"] = "N/mm2";
    EXPECT_EQ(TranslateOne("Stress [MPa]", &translator), "Spannung [N/mm2]");
}

// A list of result entries with the names given; empty names for empty
// slots are kept as entries.
struct ResultList
{
    // IDs count up from 0 in the order of the names, so an entry's ID equals its index.
    explicit ResultList(std::initializer_list<const char*> names)
    {
        int id = 0;
        for (const char* name : names)
        {
            XJDataResultInfo* info = new XJDataResultInfo;
            info->m_iID = id++;
            info->m_sName = name;
            list.Add(info);
        }
    }
    XJDataResultInfoINPArray list;
};

TEST(DatabaseNames, PartialSearchPrefersTheEarliestPosition)
{
    // Only hits at the earliest position count, in any case of letters: "von" is at 1 in "Avon"
    // but at 0 in "Von Mises". Order matters too: "S" as the first entry gives a count of 1, as
    // the second a count of 3.
    const struct
    {
        ResultList names;
        const char* text;
        int index;
        int count;
    } cases[] = {
        {ResultList{"Avon", "Von Mises"}, "von", 1, 1},
        {ResultList{"S", "S11", "S22"}, "S", 0, 1},
        {ResultList{"S11", "S", "S22"}, "S", 0, 3},
        {ResultList{"Stress"}, "", -1, 0},
        {ResultList{"Stress"}, "x", -1, 0},
    };
    for (const auto& row : cases)
    {
        // Starts at -1 so that a count never written cannot pass for the expected 0.
        int count = -1;
        XJIntArray indices;
        EXPECT_EQ(NGFindResultByPartialName(row.names.list, row.text, &count, &indices, nullptr),
                  row.index)
            << row.text;
        EXPECT_EQ(count, row.count) << row.text;
        EXPECT_EQ(indices.GetNumItems(), row.count) << row.text;
    }
}

TEST(DatabaseNames, ExactSearchWithCandidates)
{
    ResultList names{"A", "B", "A", "C", "B", "A", "D", "A"};
    XJIntArray indices;
    EXPECT_EQ(NGFindResultsByName(names.list, "A", false, indices, nullptr), 0);
    EXPECT_EQ(indices.GetNumItems(), 4);

    // The first matching candidate is 5: 7 follows, 0 and 2 never.
    XJIntArray candidates;
    // The -1 is no valid index and 3 is "C"; both must be passed over before 5 matches.
    candidates.Add(-1);
    candidates.Add(3);
    candidates.Add(5);
    candidates.Add(0);
    EXPECT_EQ(NGFindResultsByName(names.list, "A", false, indices, &candidates), 5);
    ASSERT_EQ(indices.GetNumItems(), 2);
    EXPECT_EQ(indices[1], 7);

    // Entry 1 is "B", so nothing matches. The list still holds two hits from the call before, and
    // the 0 shows that a failed search empties it.
    XJIntArray none;
    none.Add(1);
    EXPECT_EQ(NGFindResultsByName(names.list, "A", false, indices, &none), -1);
    EXPECT_EQ(indices.GetNumItems(), 0);
    // With the flag true the case is ignored: "b" finds the "B" at 1 and at 4.
    EXPECT_EQ(NGFindResultsByName(names.list, "b", true, indices, nullptr), 1);
    EXPECT_EQ(indices.GetNumItems(), 2);
}

} // namespace test_database_names
