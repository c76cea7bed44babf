/*
 * Checks pattern compilation and matching in the object's wildcard and POSIX modes, together with
 * its size limits and error reports. A compile leaves a state flag and a program in the object,
 * and a later match runs on them, so the tests compile first and then read the match result, at
 * times the fields too. The two modes fail differently: a refused wildcard pattern clears the flag
 * silently and matches nothing, while an invalid POSIX expression is reported at the match.
 * Reports are captured so that silence can be checked as well.
 */
#include "kit_test_util.h"
#include "vsy_regexp.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kitregexp_test
{
using kittest::ReportCapture;

// Ends the object when the scope closes, also after a failed ASSERT. It must not be copied, since
// both copies would end the same object.
struct Rx
{
    vsy_RegExp* p;
    Rx() : p(vsy_RegExpBegin()) {}
    ~Rx() { vsy_RegExpEnd(p); }
    // The -1 start makes a result that was never written differ from both 0 and 1.
    int match(const std::string& text)
    {
        int m = -1;
        vsy_RegExpMatch(p, text.c_str(), &m);
        return m;
    }
};

struct Case
{
    const char* pattern;
    std::vector<const char*> yes;
    std::vector<const char*> no;
};

// All patterns of a table go through one object, so a compile must fully replace the program
// before it. The whole table must also run without a single report.
void runTable(vsy_RegExp* p, const std::vector<Case>& cases)
{
    ReportCapture cap;
    for (const Case& c : cases)
    {
        vsy_RegExpCompile(p, c.pattern);
        for (const char* t : c.yes)
        {
            int m = -1;
            vsy_RegExpMatch(p, t, &m);
            EXPECT_EQ(m, 1) << "pattern \"" << c.pattern << "\" text \"" << t << "\"";
        }
        for (const char* t : c.no)
        {
            int m = -1;
            vsy_RegExpMatch(p, t, &m);
            EXPECT_EQ(m, 0) << "pattern \"" << c.pattern << "\" text \"" << t << "\"";
        }
    }
    EXPECT_TRUE(cap.reports().empty());
}

TEST(KitRegExp, WildcardTable)
{
    Rx r;
    // A pattern has to cover the whole text: "a.b" refuses "a.bc". A star stands for any run of
    // characters and does not repeat the item before it, so "x(a-c)*y" takes "xbQQy" but not "xy";
    // a plus does repeat. The row written "a\\*" is a backslash before a star and accepts "a"
    // followed by any number of dots. A backslash at the very end accepts a dollar sign.
    runTable(r.p, {
        {"*.N", {"D.N", ".N", "ABC.N"}, {"DxN", "D.NX", "N"}},
        {"D?", {"DA", "Dz"}, {"D", "DAB", "dA"}},
        {"", {""}, {"a"}},
        {"(ab)X", {"aX", "bX"}, {"cX", "abX", "X"}},
        {"(^ab)X", {"cX", "zX"}, {"aX", "X", "bX"}},
        {"(a-c)+", {"abcab", "a", "ccc"}, {"", "abd", "d"}},
        {"[a]", {"[a]"}, {"a"}},
        {"a.b", {"a.b"}, {"axb", "a.bc"}},
        {"a\\*", {"a", "a.", "a.."}, {"ab", "a.b"}},
        {"a+", {"a", "aaaa"}, {"", "ab", "b"}},
        {"*_DISP*", {"NODE_DISP", "_DISP_X", "_DISP"}, {"DISP", "_DIS"}},
        {"{x}", {"{x}"}, {"x"}},
        {"ab*cd*ef", {"abcdef", "ab__cd__ef", "abcdcdefef"}, {"abef", "abcdefx"}},
        {"(-a)", {"-", "a"}, {"b"}},
        {"(0-9)(0-9)", {"42"}, {"4", "4a", "423"}},
        {"x(a-c)*y", {"xay", "xbQQy"}, {"xy", "xdy"}},
        {"a\\", {"a$"}, {"a"}},
        {"\\<ab\\>", {"ab"}, {"abc", "ab_"}},
    });
}

TEST(KitRegExp, BracketModeKeepsSquareBracketsAsSets)
{
    Rx r;
    // Parameter 1 adds square brackets as set marks; round ones keep working, as the mixed pattern
    // "(ab)[^c]" shows.
    vsy_RegExpSetParami(r.p, 1, 1);
    runTable(r.p, {
        {"[a]", {"a"}, {"[a]"}},
        {"[a-c]x", {"bx"}, {"dx"}},
        {"(ab)[^c]", {"ad"}, {"ac"}},
    });
}

TEST(KitRegExp, NegatedSetsAndSetsNeverMatchTheEnd)
{
    // the last item of an unanchored tail must not consume the terminator
    Rx r;
    runTable(r.p, {
        {"a(^b)", {"ac"}, {"a", "ab"}},
        {"a(^b)+", {"ac", "acc"}, {"a", "acb"}},
        {"a(x)", {"ax"}, {"a"}},
    });
    // a set spanning code 128 holds bit 0 once taken modulo 128
    std::string pat = "a(\x7f-\x81)";
    // Codes 127, 128 and 129 become 127, 0 and 1, so the set contains the terminator's code. The
    // text "a" must still fail, since nothing is left for the set to match.
    vsy_RegExpCompile(r.p, pat.c_str());
    EXPECT_EQ(r.match("a"), 0);
    EXPECT_EQ(r.match("a\x80"), 1);
    EXPECT_EQ(r.match("a\x7f"), 1);
    // character codes are taken modulo 128: \xC1 stands for 'A' in a set
    vsy_RegExpCompile(r.p, "(A)");
    // 0xC1 is 193, and 193 - 128 = 65, the code of 'A'.
    EXPECT_EQ(r.match("\xC1"), 1);
}

TEST(KitRegExp, FailedCompilesAndUncompiledObjectsMatchNothing)
{
    ReportCapture cap;
    {
        Rx r;
        // An object that was never compiled refuses even the empty text.
        EXPECT_EQ(r.match(""), 0);
        EXPECT_EQ(r.match("abc"), 0);
    }
    for (const char* bad : {"(abc", "+a", "x(", "(^", "\\1", "\\<\\>", "\\<+"})
    {
        Rx r;
        // A pattern that matches everything goes in first, so a program left over from it would
        // show up as a match after the bad compile.
        vsy_RegExpCompile(r.p, "*");
        ASSERT_EQ(r.match("anything"), 1);
        vsy_RegExpCompile(r.p, bad);
        EXPECT_EQ(r.p->sta, 0) << bad;
        EXPECT_EQ(r.match("abc"), 0) << bad;
        EXPECT_EQ(r.match("a"), 0) << bad;
        EXPECT_EQ(r.match(""), 0) << bad;
    }
    EXPECT_TRUE(cap.reports().empty());
}

// Patterns whose translation or program would not fit are refused whole.
TEST(KitRegExp, OverlongPatternsAreRefused)
{
    ReportCapture cap;
    struct Case
    {
        std::string pattern;
        std::string text;
        int compiled;
    };
    // The field compiled is both the expected flag and the expected match result. A plain
    // character takes 2 program bytes with 3 more for the whole, so 500 characters need 1003 and
    // fit. A trailing star adds 3: 500 characters and a star need 1006, 510 need 1026 and are
    // refused.
    const std::vector<Case> cases = {
        {std::string(600, '*'), "abc", 0},      // translation of 1202 characters
        {std::string(600, 'a'), std::string(600, 'a'), 0}, // program of 1203 bytes
        {std::string(514, '*'), "x", 0},
        {std::string(500, 'a'), std::string(500, 'a'), 1},
        {std::string(500, 'b') + "*", std::string(520, 'b'), 1},
        {std::string(510, 'b') + "*", std::string(520, 'b'), 0}, // program of 1026 bytes
        {std::string(60, '(') , "", 0},
        {std::string(60, '?') + std::string(100, 'x'), std::string(160, 'x'), 1},
    };
    for (const Case& c : cases)
    {
        Rx r;
        vsy_RegExpCompile(r.p, c.pattern.c_str());
        // The length is printed in place of the pattern, which would be hundreds of characters
        // long.
        EXPECT_EQ(r.p->sta, c.compiled) << c.pattern.size();
        EXPECT_EQ(r.match(c.text), c.compiled) << c.pattern.size();
    }
    // 60 sets of 17 bytes fit, 61 do not
    {
        Rx r;
        std::string sets;
        for (int k = 0; k < 60; k++)
            sets += "(ab)";
        vsy_RegExpCompile(r.p, sets.c_str());
        EXPECT_EQ(r.p->sta, 1);
        EXPECT_EQ(r.match(std::string(60, 'b')), 1);
        // Compiled into the object that just held the 60 sets, so the refusal must also withdraw
        // the program that worked.
        vsy_RegExpCompile(r.p, (sets + "(ab)").c_str());
        EXPECT_EQ(r.p->sta, 0);
        EXPECT_EQ(r.match(std::string(61, 'b')), 0);
    }
    EXPECT_TRUE(cap.reports().empty());
}

TEST(KitRegExp, PosixMode)
{
    Rx r;
    // Parameter 3 selects POSIX expressions. They are searched for anywhere in the text, so "ab+"
    // is found inside "xabbby"; covering the whole text needs ^ and $.
    vsy_RegExpSetParami(r.p, 3, 1);
    ReportCapture cap;
    vsy_RegExpCompile(r.p, "ab+");
    EXPECT_EQ(r.match("xabbby"), 1);
    EXPECT_EQ(r.match("xay"), 0);
    vsy_RegExpCompile(r.p, "^(NODE|ELEM)_[0-9]{2}$");
    EXPECT_EQ(r.match("ELEM_42"), 1);
    EXPECT_EQ(r.match("ELEM_420"), 0);
    EXPECT_TRUE(cap.reports().empty());

    vsy_RegExpCompile(r.p, "a(");
    EXPECT_EQ(r.match("a("), 0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_RegExpMatch");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_COMPUTE);
    EXPECT_EQ(cap.reports()[0].text, "exp= a(");
    EXPECT_EQ(vsy_RegExpError(r.p), SYS_ERROR_COMPUTE);
    EXPECT_EQ(vsy_RegExpError(r.p), 0);

    // 1023 characters fit the expression buffer, 1024 are refused
    cap.clear();
    // 1023 characters and the terminator make 1024 bytes. One character more is refused without a
    // report and matches nothing.
    std::string fits(1023, 'q');
    vsy_RegExpCompile(r.p, fits.c_str());
    EXPECT_EQ(r.match("x" + fits), 1);
    std::string longer(1024, 'q');
    vsy_RegExpCompile(r.p, longer.c_str());
    EXPECT_EQ(r.match(longer), 0);
    EXPECT_TRUE(cap.reports().empty());
}

TEST(KitRegExp, SetParamiAndCreationFailures)
{
    Rx r;
    ReportCapture cap;
    // Type 2 is not a known parameter: the code is stored and reported, and both mode flags keep
    // their value.
    vsy_RegExpSetParami(r.p, 2, 1);
    vsy_RegExpInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_RegExpSetParami");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[0].text, "type= 2");
    EXPECT_EQ(cap.reports()[1].name, "RegExp");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "Creation Failure");
    EXPECT_EQ(r.p->bracket, 0);
    EXPECT_EQ(r.p->posix, 0);
    EXPECT_EQ(vsy_RegExpError(r.p), SYS_ERROR_ENUM);
    // The destructor of Rx still ends this object afterwards, so Term has to leave it in a state
    // that End can handle.
    vsy_RegExpTerm(r.p);
    EXPECT_EQ(r.p->ierr, 0);
}

TEST(KitRegExp, MatchRecordsTheWholeMatch)
{
    Rx r;
    vsy_RegExpCompile(r.p, "ab*");
    const char* text = "abxyz";
    int m = 0;
    vsy_RegExpMatch(r.p, text, &m);
    ASSERT_EQ(m, 1);
    EXPECT_EQ(r.p->bopat[0], text);
    // The end pointer is one past the last matched character: "abxyz" has 5, so it points at the
    // terminator.
    EXPECT_EQ(r.p->eopat[0], text + 5);
}
} // namespace kitregexp_test

namespace kitregexp_test
{
// A program no compile makes: the attempt fails and is reported, the
// object's own error code stays.
TEST(KitRegExp, ForeignProgramCodesEndTheAttempt)
{
    struct Case
    {
        std::vector<unsigned char> prog;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{5, 15, 0}, "re_exec: bad dfa. [opcode 17]"},
        {{5, 12, 5, 0, 0}, "closure: bad dfa. [opcode 5]"},
    };
    for (const Case& c : cases)
    {
        Rx r;
        // The bytes are written straight into the program and the flag is set by hand, which makes
        // the object look compiled to the match.
        std::copy(c.prog.begin(), c.prog.end(), r.p->nfa);
        r.p->sta = 1;
        ReportCapture cap;
        EXPECT_EQ(r.match("abc"), 0);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vsy_RegExp_Fail");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports()[0].text, c.text);
        EXPECT_EQ(vsy_RegExpError(r.p), 0);
    }
}
} // namespace kitregexp_test
