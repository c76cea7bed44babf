// Property values of the simple kinds: their text parsers with the status
// each refusal leaves, the save texts, copies and comparisons.
#include "NGPropInfo.h"
#include "NGPropVal.h"

#include "XJOCommandTableBase.h"
#include "XJOObject.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace test_property_values
{
// An info held for the test's length, and values made from it.
template <class Info> struct ValueInfo
{
    // The tests declare this holder before the values they make from it, so the values are
    // destroyed first and the info outlives them.
    XJRef<Info> info{new Info};
    std::unique_ptr<NGPropVal> Make(bool temporary = true)
    {
        // The caller owns the value that CreateValue returns.
        return std::unique_ptr<NGPropVal>(info->CreateValue(temporary));
    }
};

struct TextCase
{
    const char* text;
    bool accepted;
    int status;       // the flags expected, unchanged bit excluded
    // Null for refused texts, where it is not read: RunTable then compares with the text from
    // before the parse.
    const char* back; // GetText after the parse, for accepted texts
};

template <class Info> void RunTable(ValueInfo<Info>& held, const TextCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const TextCase& c = cases[i];
        // A new value for each case, so that no result depends on the order of the table.
        std::unique_ptr<NGPropVal> value = held.Make();
        const std::string before = ~value->GetText();
        // Starting with all bits set shows that the parser clears the word itself. If it only
        // added flags, or left the word alone on success, the comparison below would fail.
        int status = -1;
        EXPECT_EQ(value->SetFromText(c.text, &status), c.accepted) << '"' << c.text << '"';
        // The unchanged bit is masked because it depends on what a new value holds. "off" for a
        // bool, for example, is accepted and changes nothing.
        EXPECT_EQ(status & ~NGPropVal::kUnchanged, c.status) << '"' << c.text << '"';
        if (c.accepted)
            EXPECT_STREQ(~value->GetText(), c.back) << '"' << c.text << '"';
        else if (value->GetKind() != NGPropInfo::kFloat)
        {
            // A refused text leaves the value alone. Floats are exempt because a number refused
            // for its range has already cleared the auto flag, so a text that was "auto" before
            // reads as a number afterwards.
            EXPECT_EQ(~value->GetText(), before) << '"' << c.text << '"';
        }
    }
}
} // namespace test_property_values

using namespace test_property_values;

TEST(PropertyValues, IntTexts)
{
    ValueInfo<NGPropInfoInt> held;
    held.info->m_bPositiveOnly = true;
    held.info->m_iMaximum = 1000;
    // Reading stops at the first character that is no digit, so "1e3" gives 1 and not 1000.
    // 2147483647 and longer numbers are illegal rather than out of range, although the maximum is
    // 1000: that check comes before the limits. 0 fails because only positive numbers are allowed.
    const TextCase cases[] = {
        {"1e3", true, 0, "1"},          {" 42 ", true, 0, "42"},
        {"0", false, NGPropVal::kOutOfRange, nullptr},
        {"1001", false, NGPropVal::kOutOfRange, nullptr},
        {"", false, NGPropVal::kMissing, nullptr},
        {" \t\r\n", false, NGPropVal::kMissing, nullptr},
        {"x", false, NGPropVal::kIllegal, nullptr},
        {"2147483647", false, NGPropVal::kIllegal, nullptr},
        {"99999999999999999999", false, NGPropVal::kIllegal, nullptr},
    };
    RunTable(held, cases, sizeof cases / sizeof cases[0]);

    ValueInfo<NGPropInfoInt> plain;
    plain.info->m_iMinimum = -5;
    // The minimum itself is allowed. A negative number too long for an int counts as out of range,
    // unlike a positive one, which is illegal.
    const TextCase open[] = {{"-5", true, 0, "-5"},
                         {"-6", false, NGPropVal::kOutOfRange, nullptr},
                         {"-99999999999999999999", false, NGPropVal::kOutOfRange, nullptr}};
    RunTable(plain, open, sizeof open / sizeof open[0]);
}

TEST(PropertyValues, IntSettersReportUnchangedAndCopy)
{
    ValueInfo<NGPropInfoInt> held;
    held.info->m_iSpinMaximum = 20;
    std::unique_ptr<NGPropVal> a = held.Make(false);
    // The spin limit is taken over from the info when the value is made.
    EXPECT_EQ(static_cast<NGPropValInt*>(a.get())->m_iSpinMaximum, 20);
    int status = -1;
    // A new int holds 0, so setting 0 succeeds and reports the unchanged bit alone.
    EXPECT_TRUE(a->SetInt(0, &status));
    EXPECT_EQ(status, NGPropVal::kUnchanged);
    EXPECT_TRUE(a->SetInt(3, &status));
    EXPECT_EQ(status, 0);
    std::unique_ptr<NGPropVal> b = held.Make();
    EXPECT_FALSE(a->IsEqual(b.get()));
    EXPECT_TRUE(b->CopyFrom(a.get(), &status));
    EXPECT_TRUE(a->IsEqual(b.get()));
    EXPECT_FLOAT_EQ(b->GetFloat(), 3.0f);
    // Setters the kind does not give refuse and change nothing.
    EXPECT_FALSE(a->SetString("x"));
    // Reading an int as a float works, setting it through a float does not.
    EXPECT_FALSE(a->SetFloat(1.0f, &status));
    EXPECT_EQ(a->GetInt(), 3);
}

TEST(PropertyValues, FloatTexts)
{
    ValueInfo<NGPropInfoFloat> held;
    held.info->m_bAutoAllowed = true;
    held.info->m_fMinimum = -10.0f;
    held.info->m_fMaximum = 10.0f;
    // The word "auto" is matched in any case but without trimming, so "auto " is illegal, while a
    // number may have blanks around it. Unlike an int, a float must be read to its end: "1e3x" is
    // refused. 3.0e38 fits into a float and is still illegal, not out of range, so that test too
    // comes before the limits.
    const TextCase cases[] = {
        {"AUTO", true, 0, "auto"},
        {"2.5", true, 0, "2.5"},
        {" -1e-1 ", true, 0, "-0.1"},
        {"auto ", false, NGPropVal::kIllegal, nullptr},
        {"1e3x", false, NGPropVal::kIllegal, nullptr},
        {"nan", false, NGPropVal::kIllegal, nullptr},
        {"-nan", false, NGPropVal::kIllegal, nullptr},
        {"inf", false, NGPropVal::kIllegal, nullptr},
        {"-infinity", false, NGPropVal::kIllegal, nullptr},
        {"1e39", false, NGPropVal::kIllegal, nullptr},
        {"3.0e38", false, NGPropVal::kIllegal, nullptr},
        {"11", false, NGPropVal::kOutOfRange, nullptr},
        {"", false, NGPropVal::kMissing, nullptr},
    };
    RunTable(held, cases, sizeof cases / sizeof cases[0]);

    // "auto" is only a word where the info allows it.
    ValueInfo<NGPropInfoFloat> noAuto;
    std::unique_ptr<NGPropVal> v = noAuto.Make();
    int status = 0;
    EXPECT_FALSE(v->SetFromText("auto", &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
}

TEST(PropertyValues, FloatAutoFlagFollowsTheText)
{
    ValueInfo<NGPropInfoFloat> held;
    held.info->m_bAutoAllowed = true;
    held.info->m_bPositiveOnly = true;
    std::unique_ptr<NGPropVal> v = held.Make(false);
    NGPropValFloat* f = static_cast<NGPropValFloat*>(v.get());
    EXPECT_TRUE(f->IsAuto()); // a new value starts as auto where allowed
    EXPECT_TRUE(v->SetFromText("3", nullptr));
    EXPECT_FALSE(f->IsAuto());
    // The flag is set again while the number 3 stays stored beneath it, which is why GetFloat
    // still gives 3 further down.
    EXPECT_TRUE(v->SetFromText("auto", nullptr));
    // A number refused as out of range has already cleared the flag.
    int status = 0;
    // Only the number is protected by a refusal: the value ends as 3 and no longer auto.
    EXPECT_FALSE(v->SetFromText("-1", &status));
    EXPECT_EQ(status, NGPropVal::kOutOfRange);
    EXPECT_FALSE(f->IsAuto());
    EXPECT_EQ(v->GetFloat(), 3.0f);
    // NaN from an engine is no value either.
    EXPECT_FALSE(v->SetFloat(std::numeric_limits<float>::quiet_NaN(), &status));
    // Comparisons with NaN are false, so limit checks of the form "below minimum" or "above
    // maximum" would let it pass. It needs a test of its own.
    EXPECT_EQ(status, NGPropVal::kIllegal);
    EXPECT_EQ(v->GetFloat(), 3.0f);
    // Copying takes the flag; a flag change is a change.
    std::unique_ptr<NGPropVal> other = held.Make();
    EXPECT_TRUE(other->SetFromText("3", nullptr));
    // Both values hold 3 now and differ in the flag alone, which is enough to make them unequal
    // and to make the copy count as a change.
    f->SetAuto(true);
    EXPECT_FALSE(v->IsEqual(other.get()));
    EXPECT_TRUE(v->CopyFrom(other.get(), &status));
    EXPECT_EQ(status & NGPropVal::kUnchanged, 0);
    EXPECT_FALSE(f->IsAuto());
    EXPECT_TRUE(v->IsEqual(other.get()));
    EXPECT_EQ(v->GetInt(), 3);
}

TEST(PropertyValues, FloatSliderRangeComesFromTheInfo)
{
    ValueInfo<NGPropInfoFloat> held;
    held.info->m_fMinimum = 0.0f;
    held.info->m_fMaximum = 10.0f;
    held.info->m_fSliderMaximum = 5.0f;
    std::unique_ptr<NGPropVal> v = held.Make();
    const NGPropValFloat* f = static_cast<const NGPropValFloat*>(v.get());
    EXPECT_EQ(f->m_fSliderLow, 0.0f);
    // The slider maximum of 5 goes before the value's maximum of 10. The value itself may still be
    // set up to 10.
    EXPECT_EQ(f->m_fSliderHigh, 5.0f);
    ValueInfo<NGPropInfoFloat> unset;
    std::unique_ptr<NGPropVal> w = unset.Make();
    // Without any limits in the info the upper slider bound is 0.
    EXPECT_EQ(static_cast<const NGPropValFloat*>(w.get())->m_fSliderHigh, 0.0f);
    EXPECT_FALSE(static_cast<const NGPropValFloat*>(w.get())->IsAuto());
}

TEST(PropertyValues, FloatSaveTextRoundTripsAndKeepsToTheLimits)
{
    ValueInfo<NGPropInfoFloat> held;
    held.info->m_fMinimum = 0.0f;
    held.info->m_fMaximum = 10.0f;
    held.info->m_bPositiveOnly = true;
    std::unique_ptr<NGPropVal> v = held.Make(false);
    ASSERT_TRUE(v->SetFromText("2.5", nullptr));
    // The words are value, slider low, slider high and auto flag. No slider maximum is set here,
    // so the upper bound comes from the maximum of 10.
    EXPECT_STREQ(~v->GetSaveText(), "2.500000 0.000000 10.000000 0");

    std::unique_ptr<NGPropVal> back = held.Make(false);
    // Bounds and flag differ from those of a new value, so each of the four words is seen to be
    // read. The flag takes words such as "yes" and "false" as well as digits.
    EXPECT_TRUE(back->SetFromSaveText("7 1 9 yes"));
    EXPECT_EQ(back->GetFloat(), 7.0f);
    const NGPropValFloat* f = static_cast<const NGPropValFloat*>(back.get());
    EXPECT_EQ(f->m_fSliderLow, 1.0f);
    EXPECT_EQ(f->m_fSliderHigh, 9.0f);
    EXPECT_TRUE(f->IsAuto());

    // A project file cannot set what typed input cannot: a scale of 0, a
    // value past the maximum or NaN keeps the value there was.
    for (const char* text : {"0 1 9 1", "11,1,9,1", "nan 1 9 1", "-inf"})
    {
        // "0 1 9 1" fails because only positive numbers are allowed, "11,1,9,1" because 11 is
        // above 10. The first word decides whether the text is accepted.
        EXPECT_FALSE(back->SetFromSaveText(text)) << text;
        EXPECT_EQ(back->GetFloat(), 7.0f) << text;
    }
    // Missing and unreadable words keep the bounds and the flag.
    EXPECT_TRUE(back->SetFromSaveText("4 x"));
    // Only the 4 is taken. "x" is no number, so the lower bound stays 1, and the missing flag
    // stays set from the text before.
    EXPECT_EQ(back->GetFloat(), 4.0f);
    EXPECT_EQ(f->m_fSliderLow, 1.0f);
    EXPECT_TRUE(f->IsAuto());
    EXPECT_TRUE(back->SetFromSaveText("4 1 9 false"));
    EXPECT_FALSE(f->IsAuto());
}

// Every float of the save text reads back as it was; ordinary ones keep
// their six decimals, the ones those would change get the digits they need.
TEST(PropertyValues, FloatSaveTextKeepsSmallAndLongNumbers)
{
    ValueInfo<NGPropInfoFloat> held;
    // Six decimals would turn 1.0e-8 into 0.000000, so it is written with nine significant digits,
    // which are enough to bring any float back exactly. 0.1 reads back as the same float from
    // 0.100000 and keeps the short form.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{2.5f, "2.500000 0.000000 0.000000 0"},
                 {-1000.0f, "-1000.000000 0.000000 0.000000 0"},
                 {1.0e-8f, "9.99999994e-09 0.000000 0.000000 0"},
                 {0.1f, "0.100000 0.000000 0.000000 0"},
                 {123.456789f, "123.456787 0.000000 0.000000 0"},
                 {-1.0e-7f, "-1.00000001e-07 0.000000 0.000000 0"}};
    for (const auto& c : cases)
    {
        std::unique_ptr<NGPropVal> v = held.Make(false);
        ASSERT_TRUE(v->SetFloat(c.value, nullptr)) << c.text;
        EXPECT_STREQ(~v->GetSaveText(), c.text);
        std::unique_ptr<NGPropVal> back = held.Make(false);
        EXPECT_TRUE(back->SetFromSaveText(v->GetSaveText())) << c.text;
        // An exact comparison on purpose: a nearly equal result would mean that saving and loading
        // shifts the value.
        EXPECT_EQ(back->GetFloat(), c.value) << c.text;
    }
    // The slider bounds too.
    std::unique_ptr<NGPropVal> v = held.Make(false);
    auto* f = static_cast<NGPropValFloat*>(v.get());
    // The bounds are set directly and the value is left alone, so this checks that each word
    // chooses its own number of digits.
    f->m_fSliderLow = -2.0e-9f;
    f->m_fSliderHigh = 4.0e-9f;
    std::unique_ptr<NGPropVal> back = held.Make(false);
    EXPECT_TRUE(back->SetFromSaveText(v->GetSaveText())) << ~v->GetSaveText();
    EXPECT_EQ(static_cast<const NGPropValFloat*>(back.get())->m_fSliderLow, -2.0e-9f);
    EXPECT_EQ(static_cast<const NGPropValFloat*>(back.get())->m_fSliderHigh, 4.0e-9f);
}

TEST(PropertyValues, BoolTexts)
{
    ValueInfo<NGPropInfoBool> held;
    // Blanks around the word and its case are ignored, and the text given back is "on" or "off"
    // whatever word was typed. Words must be complete: "y" is refused, where an enum would accept
    // a prefix. An empty text is illegal here, while the numbers and the enum call it missing.
    const TextCase cases[] = {
        {" Yes ", true, 0, "on"},   {"TRUE", true, 0, "on"}, {"1", true, 0, "on"},
        {"off", true, 0, "off"},    {"No", true, 0, "off"},  {"\t0\n", true, 0, "off"},
        {"y", false, NGPropVal::kIllegal, nullptr},
        {"", false, NGPropVal::kIllegal, nullptr},
        {"onn", false, NGPropVal::kIllegal, nullptr},
    };
    RunTable(held, cases, sizeof cases / sizeof cases[0]);
}

TEST(PropertyValues, EnumTextsByKeywordAndPrefix)
{
    ValueInfo<NGPropInfoEnum> held;
    // The numbers 10 and 20 are the items' own values and differ from their positions 0 and 1, so
    // the two cannot be mixed up unnoticed in the checks below.
    held.info->AddItem("Steps", "steps", 10);
    held.info->AddItem("Levels", "levels", 20);
    // A prefix is enough if it fits one keyword only, in any case. Blanks are not trimmed, so
    // "levels " matches nothing.
    const TextCase cases[] = {
        {"LEVELS", true, 0, "levels"},
        {"lev", true, 0, "levels"},
        {"s", true, 0, "steps"},
        {"", false, NGPropVal::kMissing, nullptr},
        {"x", false, NGPropVal::kIllegal, nullptr},
        {"levels ", false, NGPropVal::kIllegal, nullptr},
    };
    RunTable(held, cases, sizeof cases / sizeof cases[0]);

    std::unique_ptr<NGPropVal> v = held.Make();
    ASSERT_TRUE(v->SetFromText("lev", nullptr));
    EXPECT_EQ(static_cast<NGPropValEnum*>(v.get())->GetIndex(), 1);
    EXPECT_EQ(v->GetInt(), 20);
    int status = 0;
    // SetInt takes the item's value, not its index: 10 selects "steps", and 30 belongs to no item
    // and is illegal.
    EXPECT_TRUE(v->SetInt(10, &status));
    EXPECT_EQ(v->GetText(), "steps");
    EXPECT_FALSE(v->SetInt(30, &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
}

TEST(PropertyValues, EnumPrefixOverTheLegendKeywords)
{
    ValueInfo<NGPropInfoEnum> held;
    const char* keywords[] = {"normal",      "reverted",  "blacktowhite",
                              "whitetoblack", "blurtored", "redtoblue"};
    for (int i = 0; i < 6; ++i)
        held.info->AddItem(keywords[i], keywords[i], i);
    // Starts at -1 so that a count of 0 has to be written by the search.
    int count = -1;
    // "bl" fits "blacktowhite" and "blurtored". The index is -1 both for several matches and for
    // none; the count tells the two apart, and SetFromText needs it to choose between ambiguous
    // and illegal.
    EXPECT_EQ(held.info->FindKeywordByPrefix("bl", &count), -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(held.info->FindKeywordByPrefix("WHI", &count), 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(held.info->FindKeywordByPrefix("x", &count), -1);
    EXPECT_EQ(count, 0);

    std::unique_ptr<NGPropVal> v = held.Make();
    int status = 0;
    EXPECT_FALSE(v->SetFromText("bl", &status));
    EXPECT_EQ(status, NGPropVal::kAmbiguous);
    EXPECT_TRUE(v->SetFromText("WHI", &status));
    EXPECT_EQ(v->GetText(), "whitetoblack");
}

TEST(PropertyValues, ColorRangeVectorAndPlaneTexts)
{
    ValueInfo<NGPropInfoColor> colour;
    // Each part must lie within 0 to 255, and 256 or -1 is illegal rather than out of range.
    // Commas do not separate the parts, so "12,34,56" counts as incomplete.
    const TextCase colours[] = {
        {"255 0 0", true, 0, "255 0 0"},
        {"256 0 0", false, NGPropVal::kIllegal, nullptr},
        {"-1 0 0", false, NGPropVal::kIllegal, nullptr},
        {"12 34", false, NGPropVal::kIncomplete, nullptr},
        {"12,34,56", false, NGPropVal::kIncomplete, nullptr},
        {" ", false, NGPropVal::kMissing, nullptr},
    };
    RunTable(colour, colours, sizeof colours / sizeof colours[0]);

    ValueInfo<NGPropInfoFloatRange> range;
    // The low end comes first. A reversed pair is refused and not swapped.
    const TextCase ranges[] = {
        {"1 5", true, 0, "1 5"},
        {"5 1", false, NGPropVal::kIllegal, nullptr},
        {"1", false, NGPropVal::kIncomplete, nullptr},
        {"nan 1", false, NGPropVal::kIllegal, nullptr},
        {"0 inf", false, NGPropVal::kIllegal, nullptr},
        {"1 3.0e38", false, NGPropVal::kIllegal, nullptr},
    };
    RunTable(range, ranges, sizeof ranges / sizeof ranges[0]);

    ValueInfo<NGPropInfoVector> vector;
    // Too few numbers make the text incomplete, no text at all makes it missing, and NaN is
    // illegal, so a caller can tell the user which it was.
    const TextCase vectors[] = {
        {"1 2 3", true, 0, "1 2 3"},
        {"1 2", false, NGPropVal::kIncomplete, nullptr},
        {"1 nan 3", false, NGPropVal::kIllegal, nullptr},
        {"", false, NGPropVal::kMissing, nullptr},
    };
    RunTable(vector, vectors, sizeof vectors / sizeof vectors[0]);

    ValueInfo<NGPropInfoPlane> plane;
    const TextCase planes[] = {
        {"0 0 1 -2", true, 0, "0 0 1 -2"},
        {"0 0 1", false, NGPropVal::kIncomplete, nullptr},
        {"0 0 inf 1", false, NGPropVal::kIllegal, nullptr},
    };
    RunTable(plane, planes, sizeof planes / sizeof planes[0]);

    // Planes compare normalised: a scaled plane is the same plane.
    std::unique_ptr<NGPropVal> a = plane.Make();
    std::unique_ptr<NGPropVal> b = plane.Make();
    ASSERT_TRUE(a->SetFromText("0 0 1 -2", nullptr));
    // Divided by 2 this is 0 0 1 -2, the same plane as a. The next text gives 0 0 1 -1.5, which is
    // the same direction at another offset.
    ASSERT_TRUE(b->SetFromText("0 0 2 -4", nullptr));
    EXPECT_TRUE(a->IsEqual(b.get()));
    ASSERT_TRUE(b->SetFromText("0 0 2 -3", nullptr));
    EXPECT_FALSE(a->IsEqual(b.get()));
}

TEST(PropertyValues, UnchangedFlagOnlyWhenTheValueStays)
{
    ValueInfo<NGPropInfoColor> colour;
    std::unique_ptr<NGPropVal> c = colour.Make();
    int status = 0;
    ASSERT_TRUE(c->SetFromText("1 2 3", &status));
    // A successful change must leave 0, so callers may test the unchanged bit to skip work.
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(c->SetFromText("1 2 3", &status));
    EXPECT_EQ(status, NGPropVal::kUnchanged);
    ValueInfo<NGPropInfoBool> flag;
    std::unique_ptr<NGPropVal> b = flag.Make();
    // A new bool is off already, so even the first parse changes nothing.
    ASSERT_TRUE(b->SetFromText("off", &status));
    EXPECT_EQ(status, NGPropVal::kUnchanged);
    ASSERT_TRUE(b->SetFromText("on", &status));
    EXPECT_EQ(status, 0);
}

TEST(PropertyValues, StringsVoidAndStatusTexts)
{
    ValueInfo<NGPropInfoString> text;
    std::unique_ptr<NGPropVal> s = text.Make();
    // Strings are kept as typed: blanks are neither trimmed nor merged, and a text with blanks is
    // one value.
    EXPECT_TRUE(s->SetFromText("  keep  blanks ", nullptr));
    EXPECT_EQ(s->GetText(), "  keep  blanks ");
    std::unique_ptr<NGPropVal> t = text.Make();
    EXPECT_FALSE(s->IsEqual(t.get()));
    EXPECT_TRUE(t->CopyFrom(s.get(), nullptr));
    EXPECT_TRUE(s->IsEqual(t.get()));

    ValueInfo<NGPropInfoVoid> button;
    std::unique_ptr<NGPropVal> v = button.Make();
    // A push button holds nothing, so any text is accepted. It is not even equal to itself, so a
    // comparison cannot make a second press look like no change.
    EXPECT_TRUE(v->SetFromText("anything", nullptr));
    EXPECT_FALSE(v->IsEqual(v.get()));

    // With several flags set one text wins: illegal goes before out of range, and a general error
    // before the section message. The unchanged bit alone is no error, so the call returns false,
    // but the output is still filled with "Unknown error".
    struct
    {
        int status;
        const char* text;
        bool known;
    } texts[] = {{NGPropVal::kIllegal | NGPropVal::kOutOfRange, "Illegal parameter value", true},
                 {NGPropVal::kNotInSection | NGPropVal::kGeneralError, "General error", true},
                 {NGPropVal::kNotInSection,
                  "The result cannot be selected as it is not defined for the current result "
                  "section",
                  true},
                 {NGPropVal::kUnchanged, "Unknown error", false}};
    for (const auto& c : texts)
    {
        XJString out;
        EXPECT_EQ(NGPropVal::GetStatusText(c.status, &out), c.known);
        EXPECT_STREQ(~out, c.text);
    }
}

TEST(PropertyInfos, CommandItemsAndSeparators)
{
    ValueInfo<NGPropInfoBool> flag;
    flag.info->m_iPropertyID = 12;
    flag.info->m_keyword = "autorange";
    flag.info->m_helpText = "Automatic range";
    // The token is the given prefix, a blank and the info's keyword. The caller owns the item.
    std::unique_ptr<XJCommandItem> item(flag.info->CreateCommandItem("scalar"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetID(), 12);
    EXPECT_EQ(item->GetToken(), "scalar autorange");
    EXPECT_EQ(item->GetSyntax(), "{on | off}");
    EXPECT_EQ(item->GetDescription(), "Automatic range");
    EXPECT_EQ(flag.info->GetCommandMinParams(), 1);

    ValueInfo<NGPropInfoEnum> choice;
    choice.info->m_keyword = "mode";
    // The syntax is built from the items present at the time of the call, so an enum needs its
    // items before its command item is made. With none the braces stay empty.
    std::unique_ptr<XJCommandItem> empty(choice.info->CreateCommandItem("scalar"));
    EXPECT_EQ(empty->GetSyntax(), "{}");
    choice.info->AddItem("A", "steps", 0);
    choice.info->AddItem("B", "levels", 1);
    std::unique_ptr<XJCommandItem> two(choice.info->CreateCommandItem("scalar"));
    EXPECT_EQ(two->GetSyntax(), "{steps | levels}");

    ValueInfo<NGPropInfoInt> number;
    std::unique_ptr<XJCommandItem> plain(number.info->CreateCommandItem("scalar"));
    EXPECT_EQ(plain->GetSyntax(), "");
    EXPECT_EQ(number.info->GetCommandMinParams(), 0);
    number.info->m_bDisplayOnly = true;
    // A property that is only displayed cannot be set, so it gets no command. Callers must expect
    // null here.
    EXPECT_EQ(number.info->CreateCommandItem("scalar"), nullptr);

    NGPropInfoIDPtrArray table;
    // The arguments are the tab and the subtype mask. The table keeps the separator and returns a
    // plain pointer to it.
    NGPropInfoSeparator* separator = table.AddSeparator(3, 4);
    // The largest int, shared by the separators, so it cannot serve to find one of them.
    EXPECT_EQ(separator->m_iPropertyID, 2147483647);
    EXPECT_EQ(separator->m_iWidgetKind, 1);
    EXPECT_EQ(separator->m_iTabID, 3);
    EXPECT_EQ(separator->m_iSubtypeMask, 4);
    EXPECT_EQ(separator->CreateValue(true), nullptr);
    EXPECT_EQ(separator->CreateCommandItem("scalar"), nullptr);
    // The table holds the only reference, so the pointer is good only while the table keeps the
    // entry.
    EXPECT_EQ(XJRefCountClass::GetRefCount(separator), 1);
}
