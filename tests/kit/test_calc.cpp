/*
 * Drives the expression calculator token by token and checks its results, its conversion to
 * postfix order and its refusals. The feed helper turns a readable string into coded tokens, and
 * evaluate runs the required sequence of clearing, feeding, terminating and reading the outcome.
 * Integer query 1 gives the failure reason, with 0 for success, and a result can be read only
 * after that. Long tables of expressions carry most of the expected behaviour, so a new rule
 * usually means a new row.
 */
#include "kit_test_util.h"
#include "vsy_calc.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kitcalc_test
{
using kittest::ReportCapture;

// Feeds a space-separated expression: integers, reals (with '.' or 'e'),
// 'texts', u+ u- for the unary signs, ** for the power, function names.
void feed(vsy_Calc* c, const std::string& expr)
{
    // Codes 10, 11 and 12 are absent because they carry values: integer, real and text. Unary
    // signs need their own words, since feed does not look at neighbouring tokens to tell them
    // from the binary ones.
    static const std::map<std::string, int> codes = {
        {"(", 1},     {")", 2},      {"u+", 3},    {"u-", 4},   {"+", 5},     {"-", 6},
        {"/", 7},     {"*", 8},      {"**", 9},    {"abs", 13}, {"acos", 14}, {"asin", 15},
        {"atan", 16}, {"cos", 17},   {"log", 18},  {"log10", 19}, {"pow", 20}, {"sin", 21},
        {"sqrt", 22}, {"tan", 23},   {"int", 24},  {"float", 25}, {"str", 26}, {"nop", 27}};
    std::istringstream in(expr);
    std::string w;
    while (in >> w)
    {
        // The order of these tests matters. Operators are looked up first, so a lone - is the
        // operator while -1 falls through and becomes one negative integer token. Texts are
        // recognised before reals, because a quoted word may contain an e or a dot. A text cannot
        // contain spaces, as the stream splits on them.
        auto it = codes.find(w);
        if (it != codes.end())
            vsy_CalcSetToken(c, it->second, 0, nullptr, 0.0);
        else if (w[0] == '\'')
            vsy_CalcSetToken(c, 12, 0, w.substr(1, w.size() - 2).c_str(), 0.0);
        else if (w.find_first_of(".e") != std::string::npos || w == "inf")
            vsy_CalcSetToken(c, 11, 0, nullptr, std::stod(w));
        else
            vsy_CalcSetToken(c, 10, (int)std::stoll(w), nullptr, 0.0);
    }
}

// The value fields keep these defaults unless reason is 0. A reason of -1 would mean that the
// query wrote nothing.
struct Result
{
    int type = 0;
    int ival = 0;
    double dval = 0;
    std::string text;
    int reason = -1;
    size_t reports = 0;
};

// Clearing first makes one calculator reusable for a whole table. The report count is taken before
// the result is read, so it covers only clearing, feeding, terminating and the reason query.
Result evaluate(vsy_Calc* c, const std::string& expr)
{
    ReportCapture cap;
    vsy_CalcClear(c);
    feed(c, expr);
    vsy_CalcTerm(c);
    Result r;
    vsy_CalcGetInteger(c, 1, &r.reason);
    r.reports = cap.reports().size();
    if (r.reason == 0)
    {
        vsy_CalcGetEvalType(c, &r.type);
        char text[VSY_CALC_MAXTEXT + 1] = "";
        double d = 0;
        vsy_CalcGetValue(c, r.type, &r.ival, &d, text);
        // The real output can be filled for other requested types too, so it is kept only for a
        // real result.
        if (r.type == 11)
            r.dval = d;
        r.text = text;
    }
    return r;
}

// Integer results are stored as double, which represents every 32-bit int exactly, so the cast
// back loses nothing.
struct Case
{
    std::string expr;
    int type;
    double value; // the integer or real result
    std::string text;
};

TEST(KitCalc, Evaluations)
{
    // 78 characters plus the two of 'ab' make 80, the longest text a token accepts.
    const std::string longText(78, 'x');
    // Some rows pin down grouping. Powers group from the left, so 2 ** 3 ** 2 is 8 ** 2 = 64 and
    // not 512. Unary minus binds tighter than the power: u- 2 ** 31 is (-2) ** 31, which just
    // fits, while 2 ** 31 alone would not. Integer division truncates toward zero, so -7 / 2 is
    // -3. Two values without an operator leave the last one as the result.
    const std::vector<Case> cases = {
        {"2 * 3 + 4", 10, 10, ""},
        {"7 / 2", 10, 3, ""},
        {"7.0 / 2", 11, 3.5, ""},
        {"u- 7 / 2", 10, -3, ""},
        {"2 ** 3 ** 2", 10, 64, ""},
        {"u- ( 1 + 2 )", 10, -3, ""},
        {"2 * u- 3", 10, -6, ""},
        {"10 - 4 - 3", 10, 3, ""},
        {"'ab' + 'cd'", 12, 0, "abcd"},
        {"'ab' + 1", 12, 0, "ab1"},
        {"'ab' + 1.5", 12, 0, "ab1.500000e+00"},
        {"acos ( 1 )", 11, 0, ""},
        {"int ( -2.7 )", 10, -2, ""},
        {"str ( 5 )", 12, 0, "5"},
        {"sin ( 0 )", 11, 0, ""},
        {"pow ( 2 3 )", 11, 8, ""},
        {"1 2", 10, 2, ""},
        {"nop 4 nop", 10, 4, ""},
        // functions anywhere in the expression apply to their own parenthesis
        {"2 * sin ( 0.5 )", 11, 2 * std::sin(0.5), ""},
        {"sin ( 0.5 ) + 1", 11, std::sin(0.5) + 1, ""},
        {"pow ( 2 3 ) * 2", 11, 16, ""},
        {"1 + sqrt ( 2 * 8 ) - abs ( u- 3 )", 11, 2, ""},
        {"cos ( sin ( 0 ) ) * 3", 11, 3, ""},
        {"abs ( u- 2.5 )", 11, 2.5, ""},
        {"abs ( u- 4 )", 10, 4, ""},
        {"log10 ( 1000 ) + log ( 1 )", 11, 3, ""},
        {"float ( 'x' )", 12, 0, "x"},
        {"float ( 3 ) / 2", 11, 1.5, ""},
        {"str ( 2.5 )", 12, 0, "2.500000e+00"},
        {"2 ** 0.5", 11, std::sqrt(2.0), ""},
        {"2 ** 10", 10, 1024, ""},
        {"7.0 / 0", 11, HUGE_VAL, ""},
        // integer results at the ends of the int range still stand
        {"2147483646 + 1", 10, INT_MAX, ""},
        {"u- 2147483647 - 1", 10, INT_MIN, ""},
        {"46340 * 46340", 10, 2147395600, ""},
        {"u- 2 ** 31", 10, INT_MIN, ""},
        {"abs ( u- 2147483647 )", 10, INT_MAX, ""},
        {"2 ** u- 1", 10, 0, ""},
        // an out-of-range conversion of a real gives INT_MIN
        {"int ( 1.0e300 )", 10, INT_MIN, ""},
        {"'" + longText + "' + 'ab'", 12, 0, longText + "ab"},
    };
    vsy_Calc* c = vsy_CalcBegin();
    vsy_CalcDef(c, 1);
    for (const Case& k : cases)
    {
        Result r = evaluate(c, k.expr);
        ASSERT_EQ(r.reason, 0) << k.expr;
        EXPECT_EQ(r.reports, 0u) << k.expr;
        EXPECT_EQ(r.type, k.type) << k.expr;
        // The type decides which field is meaningful. Reals are compared within a few units in the
        // last place, and an infinite result matches HUGE_VAL.
        if (k.type == 10)
            EXPECT_EQ(r.ival, (int)k.value) << k.expr;
        else if (k.type == 11)
            EXPECT_DOUBLE_EQ(r.dval, k.value) << k.expr;
        else
            EXPECT_EQ(r.text, k.text) << k.expr;
    }
    vsy_CalcEnd(c);
}

TEST(KitCalc, PostfixOrderOfTheConversion)
{
    vsy_Calc* c = vsy_CalcBegin();
    vsy_CalcDef(c, 1);
    struct Case
    {
        std::string expr;
        std::vector<int> codes;
    };
    // Operands keep their order and operators follow them, with the parenthesis codes 1 and 2
    // gone. For 2 * sin ( 0.5 ) that is integer, real, sin (21), multiply (8): the function is
    // applied before the product.
    const std::vector<Case> cases = {
        {"2 * 3 + 4", {10, 10, 8, 10, 5}},
        {"u- ( 1 + 2 )", {10, 10, 5, 4}},
        {"2 * sin ( 0.5 )", {10, 11, 21, 8}},
        {"sin ( 0.5 ) + 1", {11, 21, 10, 5}},
    };
    for (const Case& k : cases)
    {
        evaluate(c, k.expr);
        std::vector<int> got;
        // List positions start at 1 and end at npost inclusive. A missing entry becomes -1, so it
        // shows up as a mismatch instead of a null access.
        for (int i = 1; i <= c->npost; i++)
        {
            void* v = nullptr;
            vsy_ListLookup(c->postfix, i, &v);
            got.push_back(v ? ((vsy_CalcToken*)v)->code : -1);
        }
        EXPECT_EQ(got, k.codes) << k.expr;
    }
    vsy_CalcEnd(c);
}

TEST(KitCalc, FailureReasons)
{
    const std::string t80(80, 'y');
    struct Fail
    {
        std::string expr;
        int reason;
    };
    // Reason 1 stands for unbalanced parentheses, 2 for a missing operand, 3 for an operation its
    // operands do not allow. The overflow rows sit right at the limit: 46341 * 46341 is
    // 2147488281, which is 4634 above INT_MAX, and negating -2147483648 gives one more than
    // INT_MAX.
    const std::vector<Fail> cases = {
        {")", 1},
        {"( 1", 1},
        {"1 + 2 )", 1},
        {"+", 2},
        {"2 * ", 2},
        {"pow ( 2 )", 2},
        {"u- 'ab'", 3},
        {"'ab' * 2", 3},
        {"sin ( 'ab' )", 3},
        {"int ( 'ab' )", 3},
        {"7 / 0", 3},
        {"-2147483648 / -1", 3},
        // integer overflow is refused the same way instead of wrapping
        {"2147483647 + 1", 3},
        {"-2147483648 - 1", 3},
        {"1 - -2147483648", 3},
        {"46341 * 46341", 3},
        {"-2147483648 * -1", 3},
        {"2 ** 40", 3},
        {"10 ** 20", 3},
        {"2 ** 31", 3},
        {"0 ** u- 1", 3},
        {"u- -2147483648", 3},
        {"abs ( -2147483648 )", 3},
        {"'" + t80 + "' + 'z'", 3}, // the joined text would not fit a record
    };
    // No input order is defined here, so the table also covers the default order 0, which converts
    // and evaluates infix tokens.
    vsy_Calc* c = vsy_CalcBegin();
    for (const Fail& k : cases)
    {
        ReportCapture cap;
        vsy_CalcClear(c);
        feed(c, k.expr);
        vsy_CalcTerm(c);
        int reason = -1;
        vsy_CalcGetInteger(c, 1, &reason);
        EXPECT_EQ(reason, k.reason) << k.expr;
        // The report is the same for the three reasons; only the integer query tells them apart,
        // and asking it adds no report.
        ASSERT_EQ(cap.reports().size(), 1u) << k.expr;
        EXPECT_EQ(cap.reports()[0].name, "vsy_CalcTerm");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_COMPUTE);
        EXPECT_EQ(cap.reports()[0].text, "Illegal operation");
        EXPECT_EQ(vsy_CalcError(c), SYS_ERROR_COMPUTE);
        // no partial value stands as a result
        vsy_CalcGetEvalType(c, &reason);
        ASSERT_EQ(cap.reports().size(), 2u);
        EXPECT_EQ(cap.reports()[1].name, "vsy_CalcGetEvalType");
        // the same tokens fail the same way again
        vsy_CalcTerm(c);
        // Terminating does not consume the tokens, so a repeated run must start from clean working
        // state to reach the same reason.
        vsy_CalcGetInteger(c, 1, &reason);
        EXPECT_EQ(reason, k.reason) << k.expr;
        // Resets the stored error so that the next row starts without one.
        vsy_CalcError(c);
    }
    vsy_CalcEnd(c);
}

TEST(KitCalc, TokenAndTextLimits)
{
    vsy_Calc* c = vsy_CalcBegin();
    ReportCapture cap;
    std::string expr = "1";
    // One operand and 49 pairs make 99 tokens, and the nop fills the last of the 100 places
    // without changing the sum of 50.
    for (int k = 0; k < 49; k++)
        expr += " + 1";
    expr += " nop"; // the 100th token
    vsy_CalcClear(c);
    feed(c, expr);
    EXPECT_TRUE(cap.reports().empty());
    vsy_CalcSetToken(c, 10, 7, nullptr, 0.0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_CalcSetToken");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OVERFLOW);
    EXPECT_EQ(cap.reports()[0].text, "ntokens= 101");
    EXPECT_EQ(vsy_CalcError(c), SYS_ERROR_OVERFLOW);
    // The refused token leaves the stored 100 intact, so the expression still evaluates.
    vsy_CalcTerm(c);
    int v = 0;
    vsy_CalcGetValue(c, 10, &v, nullptr, nullptr);
    EXPECT_EQ(v, 50);

    cap.clear();
    vsy_CalcClear(c);
    std::string t80(80, 'q'), t81(81, 'q');
    vsy_CalcSetToken(c, 12, 0, t80.c_str(), 0.0);
    EXPECT_TRUE(cap.reports().empty());
    vsy_CalcSetToken(c, 12, 0, t81.c_str(), 0.0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "length= 81");
    // A text that is too long is refused whole, not cut to 80 characters, so the count stays at
    // one.
    EXPECT_EQ(c->ntok, 1);
    vsy_CalcTerm(c);
    char text[VSY_CALC_MAXTEXT + 1] = "";
    vsy_CalcGetValue(c, 12, nullptr, nullptr, text);
    EXPECT_EQ(std::string(text), t80);
    vsy_CalcEnd(c);
}

TEST(KitCalc, GetValueConversions)
{
    vsy_Calc* c = vsy_CalcBegin();
    struct Case
    {
        std::string expr;
        int asInt;
        double asReal;
        std::string asText;
    };
    // The rows read one result as integer, real and text in turn. A real is truncated toward zero,
    // -2.5 to -2, and a text yields its leading number, 12 from '12abc'.
    const std::vector<Case> cases = {
        {"42", 42, 42.0, "42"},
        {"-2.5", -2, -2.5, "-2.500000e+00"},
        {"'12abc'", 12, 12.0, "12abc"},
        {"'abc'", -99, -99.0, "abc"}, // no number: the outputs stay
    };
    for (const Case& k : cases)
    {
        evaluate(c, k.expr);
        int i = -99;
        double d = -99.0;
        char text[VSY_CALC_MAXTEXT + 1] = "";
        vsy_CalcGetValue(c, 10, &i, &d, text);
        EXPECT_EQ(i, k.asInt) << k.expr;
        vsy_CalcGetValue(c, 11, &i, &d, text);
        EXPECT_EQ(d, k.asReal) << k.expr;
        // Set to 0 so that the check below proves the text request itself also writes the real
        // output.
        d = 0;
        vsy_CalcGetValue(c, 12, &i, &d, text);
        EXPECT_EQ(std::string(text), k.asText) << k.expr;
        if (k.expr == "-2.5")
        {
            EXPECT_EQ(d, -2.5);
        }
        // other types leave everything alone
        i = 5;
        // Code 13 is the abs function and not a value type, so the marker 5 must survive.
        vsy_CalcGetValue(c, 13, &i, &d, text);
        EXPECT_EQ(i, 5);
    }
    vsy_CalcEnd(c);
}

TEST(KitCalc, ObjectConventionAndInputOrders)
{
    ReportCapture cap;
    vsy_CalcInit(nullptr);
    vsy_Calc* c = vsy_CalcBegin();
    int order = -1;
    vsy_CalcInq(c, &order);
    EXPECT_EQ(order, 0);
    vsy_CalcDef(c, 3);
    // 28 and 0 are the nearest codes outside the accepted range 1..27. Neither may enter the token
    // list, which the count of 0 confirms.
    vsy_CalcSetToken(c, 28, 0, nullptr, 0.0);
    vsy_CalcSetToken(c, 0, 0, nullptr, 0.0);
    int v = 0;
    vsy_CalcGetInteger(c, 2, &v);
    ASSERT_EQ(cap.reports().size(), 5u);
    EXPECT_EQ(cap.reports()[0].name, "Calc");
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
    EXPECT_EQ(cap.reports()[1].name, "vsy_CalcDef");
    EXPECT_EQ(cap.reports()[1].text, "type= 3");
    EXPECT_EQ(cap.reports()[2].name, "vsy_CalcSetToken");
    EXPECT_EQ(cap.reports()[2].text, "type= 28");
    EXPECT_EQ(cap.reports()[3].text, "type= 0");
    EXPECT_EQ(cap.reports()[4].name, "vsy_CalcGetInteger");
    EXPECT_EQ(cap.reports()[4].code, SYS_ERROR_ENUM);
    EXPECT_EQ(c->ntok, 0);
    EXPECT_EQ(vsy_CalcError(c), SYS_ERROR_ENUM);
    EXPECT_EQ(vsy_CalcError(c), 0);

    // no tokens: Term succeeds, there is no result
    cap.clear();
    vsy_CalcClear(c);
    vsy_CalcTerm(c);
    int type = -5;
    vsy_CalcGetEvalType(c, &type);
    // The output keeps its earlier value when there is no result, so callers cannot rely on it
    // being reset.
    EXPECT_EQ(type, -5);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_CalcGetEvalType");
    EXPECT_EQ(cap.reports()[0].text, "Illegal operation");
    vsy_CalcEnd(c);

    // postfix input is stored in both lists but not evaluated
    c = vsy_CalcBegin();
    vsy_CalcDef(c, 2);
    vsy_CalcInq(c, &order);
    EXPECT_EQ(order, 2);
    feed(c, "1 2 +");
    // The third postfix entry is looked up before terminating, so it must have been stored as the
    // tokens came in.
    void* v3 = nullptr;
    vsy_ListLookup(c->postfix, 3, &v3);
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(((vsy_CalcToken*)v3)->code, 5);
    cap.clear();
    vsy_CalcTerm(c);
    EXPECT_TRUE(cap.reports().empty());
    vsy_CalcGetEvalType(c, &type);
    // The silent termination above produced no value, so asking for the result type is what gets
    // reported.
    EXPECT_EQ(cap.reports().size(), 1u);
    vsy_CalcEnd(c);
}
} // namespace kitcalc_test
