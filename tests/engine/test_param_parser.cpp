#include "XJOGeometryMath.h"
#include "XJOParamParser.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_param_parser
{

namespace ParamTest
{
int Code(XJParamParser& parser)
{
    XJError error;
    parser.GetError(error);
    return error.GetCode();
}

std::string Text(XJParamParser& parser)
{
    XJError error;
    parser.GetError(error);
    return std::string(~error.GetText());
}

std::vector<std::string> All(XJParamParser& parser)
{
    XJStringArray array;
    const int n = parser.GetAllParams(array);
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back(~array[i]);
    return items;
}

// One read that fails: the parser's text, its separator, the read, and the
// code and full text of the error it must hold.
struct FailureCase
{
    const char* text;
    char separator;
    std::function<bool(XJParamParser&)> read;
    int code;
    const char* message;
};

TEST(ParamErrors, Table)
{
    const FailureCase cases[] = {
        {"5 7", ' ',
         [](XJParamParser& p) {
             int a = 0, b = 0, c = 0;
             return p.GetFirstParam(a) && p.GetNextParam(b) && p.GetNextParam(c, 2);
         },
         1003, "Error parsing parameter number 3.\nRequired paramter missing"},
        {"12", ' ', [](XJParamParser& p) { int v = 0; return p.GetFirstParam(v, 0, 1, 10); },
         1004, "Error parsing parameter number 1.\nParameter out of range. Value: 12. Legal "
               "range: 1 - 10"},
        {"abc", ' ', [](XJParamParser& p) { int v = 0; return p.GetFirstParam(v, 2); }, 1004,
         "Error parsing parameter number 1.\nNumerical parameter expected. \"abc\" is not a "
         "number."},
        {"1 2.5", ' ',
         [](XJParamParser& p) {
             int a = 0;
             float f = 0;
             return p.GetFirstParam(a) && p.GetNextParam(f, 0, 0.0f, 2.0f);
         },
         1004, "Error parsing parameter number 2.\nParameter out of range. Value: 2.5. Legal "
               "range: 0 - 2"},
        {"-1e300", ' ', [](XJParamParser& p) { double d = 0; return p.GetFirstParam(d, 0, -1.0, 1.0); },
         1004, "Error parsing parameter number 1.\nParameter out of range. Value: -1e+300. Legal "
               "range: -1 - 1"},
        {"1 2", ' ', [](XJParamParser& p) { XJVector v(9, 9, 9); return p.GetFirstParam(v, true); },
         1003, "Error parsing parameter number 1.\nRequired paramter missing"},
        {"", ' ', [](XJParamParser& p) { XJVector v; return p.GetFirstParam(v, true); }, 1003,
         "Error parsing parameter number 1.\nRequired paramter missing"},
        {"1 x 3", ' ', [](XJParamParser& p) { XJVector v; return p.GetFirstParam(v, true); }, 1004,
         "Error parsing parameter number 1.\nNumerical vector parameter expected. \"<1 x 3>\" is "
         "not a numerical vector."},
        {"1 5 3", ' ',
         [](XJParamParser& p) { XJVector v; return p.GetFirstParam(v, true, 0.0f, 4.0f); }, 1004,
         "Error parsing parameter number 1.\nParameter out of range. Value: <1 5 3>. Legal range: "
         "0 - 4"},
        {"1 2 3 q", ' ', [](XJParamParser& p) { XJVector4 v{}; return p.GetFirstParam(v, true); },
         1004, "Error parsing parameter number 1.\nNumerical vector parameter expected. \"<1 2 3 "
               "q>\" is not a numerical 4D vector."},
        {"1 2 3 9", ' ',
         [](XJParamParser& p) { XJVector4 v{}; return p.GetFirstParam(v, true, 0.0f, 4.0f); },
         1004, "Error parsing parameter number 1.\nParameter out of range. Value: <1 2 3 9>. "
               "Legal range: 0 - 4"},
        {"255 0 256", ' ', [](XJParamParser& p) { XJColor c; return p.GetFirstParam(c, true); },
         1004, "Error parsing parameter number 1.\nParameter out of range. Value: <255 0 256>. "
               "Legal range: 0 - 255"},
        {"-1 0 0", ' ', [](XJParamParser& p) { XJColor c; return p.GetFirstParam(c, true); }, 1004,
         "Error parsing parameter number 1.\nParameter out of range. Value: <-1 0 0>. Legal "
         "range: 0 - 255"},
        {"red 0 0", ' ', [](XJParamParser& p) { XJColor c; return p.GetFirstParam(c, true); },
         1004, "Error parsing parameter number 1.\nNumerical color parameter expected. \"<red 0 "
               "0>\" is not a numerical color."},
        {"0.5 2 0", ' ', [](XJParamParser& p) { XJColorF c; return p.GetFirstParam(c, 2); }, 1004,
         "Error parsing parameter number 1.\nParameter out of range. Value: <0.5 2 0>. Legal "
         "range: 0 - 1"},
        {"yes", ' ', [](XJParamParser& p) { XJTristate t = 7; return p.GetFirstParam(t, true); },
         1004, "Error parsing parameter number 1.\nIllegal parameter specified for tristate "
               "variable"},
        {"", ' ', [](XJParamParser& p) { XJTristate t = 7; return p.GetFirstParam(t, true); },
         1003, "Error parsing parameter number 1.\nRequired paramter missing"},
        {"a,  ,c", ',',
         [](XJParamParser& p) {
             XJString a, b;
             return p.GetFirstParam(a, true) && p.GetNextParam(b, true);
         },
         1003, "Error parsing parameter number 2.\nRequired paramter missing"},
        {"cmd", ' ',
         [](XJParamParser& p) {
             XJString a, b;
             return p.GetFirstParam(a, true) && p.GetNextParam(b, true, 2);
         },
         1003, "Error parsing parameter number 2.\nRequired paramter missing"},
        {"v, 1 2", ',',
         [](XJParamParser& p) {
             XJString a;
             XJVector v;
             return p.GetFirstParam(a) && p.GetNextParam(v, true);
         },
         1003, "Error parsing parameter number 2.\nRequired paramter missing"},
        // A user's text holding a format is shown as it is, never formatted.
        {"%s%n", ' ', [](XJParamParser& p) { int v = 0; return p.GetFirstParam(v, 2); }, 1004,
         "Error parsing parameter number 1.\nNumerical parameter expected. \"%s%n\" is not a "
         "number."},
    };
    for (const FailureCase& c : cases)
    {
        XJParamParser parser(c.text);
        parser.SetSeparator(c.separator);
        EXPECT_FALSE(c.read(parser)) << c.text;
        EXPECT_EQ(Code(parser), c.code) << c.text;
        EXPECT_EQ(Text(parser), c.message) << c.text;
    }
}

TEST(ParamNumbers, IntsAndFloats)
{
    XJParamParser parser("5 7");
    int a = 0;
    int b = 0;
    int c = -1;
    EXPECT_TRUE(parser.GetFirstParam(a));
    EXPECT_TRUE(parser.GetNextParam(b));
    EXPECT_FALSE(parser.GetNextParam(c));
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, -1);

    XJParamParser floats("3.5 -2e3 1e39");
    float f = 0.0f;
    double d = 0.0;
    EXPECT_TRUE(floats.GetFirstParam(f, 2, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_TRUE(floats.GetNextParam(f, 2, -1e4f, 0.0f));
    EXPECT_EQ(f, -2000.0f);
    EXPECT_TRUE(floats.GetNextParam(d, 2));
    EXPECT_EQ(d, 1e39);

    XJParamParser ranged("10");
    EXPECT_TRUE(ranged.GetFirstParam(a, 2, 1, 10));
    EXPECT_EQ(a, 10);
}

TEST(ParamNumbers, TentativeLeavesTheParameter)
{
    XJParamParser parser("x 4");
    int value = 3;
    EXPECT_FALSE(parser.GetFirstParam(value, 1));
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(value, 3);
    XJString text;
    EXPECT_TRUE(parser.GetNextParam(text));
    EXPECT_STREQ(~text, "x");
    EXPECT_EQ(parser.GetParamNumber(), 1u);
    EXPECT_TRUE(parser.GetNextParam(value, 1));
    EXPECT_EQ(value, 4);
}

TEST(ParamText, SeparatorsAndQuotes)
{
    XJParamParser blanks("a  b");
    EXPECT_EQ(All(blanks), (std::vector<std::string>{"a", "", "b"}));

    XJParamParser quoted("\"a b\" c");
    quoted.SetAllowQuotes(true);
    XJString text;
    bool removed = true;
    EXPECT_TRUE(quoted.GetFirstParam(text, true, 0, &removed));
    EXPECT_STREQ(~text, "\"a b\"");
    EXPECT_FALSE(removed);
    EXPECT_TRUE(quoted.GetNextParam(text));
    EXPECT_STREQ(~text, "c");

    quoted.SetRemoveQuotes(true);
    EXPECT_TRUE(quoted.GetFirstParam(text, true, 0, &removed));
    EXPECT_STREQ(~text, "a b");
    EXPECT_TRUE(removed);

    // Quotes only count where they are allowed, or asked for by the mode.
    XJParamParser plain("\"a b\" c");
    EXPECT_TRUE(plain.GetFirstParam(text));
    EXPECT_STREQ(~text, "\"a");
    EXPECT_TRUE(plain.GetFirstParam(text, false, 1));
    EXPECT_STREQ(~text, "\"a b\"");
    EXPECT_FALSE(plain.GetFirstParam(text, false, 7));
}

TEST(ParamText, CommandStyle)
{
    // As the command handler sets the parser up.
    XJParamParser parser(" open ,  \"D:\\a,b.xjf\" , 3 ,\"x\"\"y\"");
    parser.SetSeparator(',');
    parser.SetAllowQuotes(true);
    parser.SetRemoveQuotes(true);
    XJString text;
    int n = 0;
    EXPECT_TRUE(parser.GetFirstParam(text, true));
    EXPECT_STREQ(~text, "open");
    EXPECT_TRUE(parser.GetNextParam(text, true));
    EXPECT_STREQ(~text, "D:\\a,b.xjf");
    EXPECT_TRUE(parser.GetNextParam(n, 2));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(All(parser), (std::vector<std::string>{"open", "D:\\a,b.xjf", "3", "xy"}));

    XJParamParser rest("name, the rest, of it  ");
    rest.SetSeparator(',');
    EXPECT_TRUE(rest.GetFirstParam(text));
    EXPECT_TRUE(rest.GetNextParam(text, true, 2));
    EXPECT_STREQ(~text, " the rest, of it  ");
    EXPECT_TRUE(rest.GetNextParam(text));
    EXPECT_STREQ(~text, "the rest");

    XJParamParser trailing("a,b,");
    trailing.SetSeparator(',');
    EXPECT_EQ(All(trailing), (std::vector<std::string>{"a", "b"}));
    XJParamParser empty("");
    EXPECT_TRUE(All(empty).empty());
    EXPECT_FALSE(empty.HasParams());
    EXPECT_TRUE(trailing.HasParams());
}

TEST(ParamVectors, Forms)
{
    XJParamParser parser("1,2,3 next");
    XJVector v(0, 0, 0);
    EXPECT_TRUE(parser.GetFirstParam(v, true));
    EXPECT_EQ(v, XJVector(1, 2, 3));
    XJString text;
    EXPECT_TRUE(parser.GetNextParam(text));
    EXPECT_STREQ(~text, "next");

    XJParamParser optional("1 2");
    XJVector kept(7, 8, 9);
    EXPECT_TRUE(optional.GetFirstParam(kept, false));
    EXPECT_EQ(kept, XJVector(7, 8, 9));
    EXPECT_FALSE(optional.HasError());

    XJParamParser commas("0.5 0.25 1, 10 20 30 40, 1 2 3, 0 128 255");
    commas.SetSeparator(',');
    XJColorF colorF;
    XJVector4 v4{0, 0, 0, 0};
    XJColor color;
    EXPECT_TRUE(commas.GetFirstParam(colorF, 2));
    EXPECT_EQ(colorF, XJColorF(0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(commas.GetNextParam(v4, true));
    EXPECT_EQ(v4.x, 10.0f);
    EXPECT_EQ(v4.w, 40.0f);
    EXPECT_TRUE(commas.GetNextParam(v, true));
    EXPECT_EQ(v, XJVector(1, 2, 3));
    EXPECT_TRUE(commas.GetNextParam(color, true));
    EXPECT_EQ(color, XJColor(0, 128, 255));
    EXPECT_EQ(commas.GetParamNumber(), 4u);
    // Nothing left: an absent optional vector is no value and no error.
    EXPECT_FALSE(commas.GetNextParam(v, false));
    EXPECT_FALSE(commas.HasError());
}

TEST(ParamSwitch, Tristate)
{
    struct Case
    {
        const char* text;
        XJTristate value;
    } cases[] = {{"On", 1},  {"1", 1},   {"TRUE", 1},  {"off", 0},
                 {"0", 0},   {"False", 0}, {"*", 255}};
    for (const Case& c : cases)
    {
        XJParamParser parser(c.text);
        XJTristate t = 7;
        EXPECT_TRUE(parser.GetFirstParam(t)) << c.text;
        EXPECT_EQ(t, c.value) << c.text;
    }
    XJParamParser absent("");
    XJTristate preset = 255;
    EXPECT_FALSE(absent.GetFirstParam(preset));
    EXPECT_FALSE(absent.HasError());
    EXPECT_EQ(preset, 255);
}

TEST(ParamState, FirstErrorStopsEveryGetter)
{
    XJParamParser parser("x 5 6");
    int value = 0;
    EXPECT_FALSE(parser.GetFirstParam(value, 2));
    EXPECT_TRUE(parser.HasError());
    XJString text;
    XJVector v;
    XJTristate t = 0;
    EXPECT_FALSE(parser.GetNextParam(value));
    EXPECT_FALSE(parser.GetNextParam(text));
    EXPECT_FALSE(parser.GetNextParam(v));
    EXPECT_FALSE(parser.GetNextParam(t));
    EXPECT_EQ(Text(parser), "Error parsing parameter number 1.\nNumerical parameter expected. "
                            "\"x\" is not a number.");
    parser.ClearError();
    EXPECT_TRUE(parser.GetNextParam(value));
    EXPECT_EQ(value, 5);
}

TEST(ParamState, SilentParser)
{
    XJParamParser parser("x 5");
    parser.SetReportErrors(false);
    int value = 0;
    EXPECT_FALSE(parser.GetFirstParam(value, 2));
    EXPECT_FALSE(parser.HasError());
    EXPECT_TRUE(parser.GetNextParam(value, 2));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(parser.GetNextParam(value, 2));
    EXPECT_FALSE(parser.HasError());
}

TEST(ParamState, CopiesAndReplacedText)
{
    XJParamParser original("a b c");
    original.SetSeparator(',');
    original.SetReportErrors(false);
    XJString text;
    EXPECT_TRUE(original.GetFirstParam(text));

    XJParamParser copy(original);
    EXPECT_EQ(copy.GetSeparator(), ' ');
    EXPECT_TRUE(copy.GetReportErrors());
    EXPECT_EQ(All(copy), (std::vector<std::string>{"a", "b", "c"}));

    XJParamParser parser("one two three");
    EXPECT_TRUE(parser.GetFirstParam(text));
    parser.SetParams(XJString("uno dos tres"));
    EXPECT_TRUE(parser.GetNextParam(text));
    EXPECT_STREQ(~text, "dos");
    EXPECT_EQ(parser.GetParamNumber(), 2u);

    parser.InitDefaults();
    EXPECT_EQ(parser.GetParamNumber(), 0u);
    EXPECT_TRUE(parser.GetNextParam(text));
    EXPECT_STREQ(~text, "tres");

    int marker = 0;
    parser.SetCommand(&marker);
    EXPECT_EQ(parser.GetCommand(), &marker);
}

TEST(ParamWords, NextWords)
{
    XJParamParser parser("  1\t2,3   4");
    XJString words("x ");
    parser.GetNextWords(words, 3);
    EXPECT_STREQ(~words, "x 1 2 3 ");
    EXPECT_EQ(parser.GetParamNumber(), 0u);
}
} // namespace ParamTest

} // namespace test_param_parser
