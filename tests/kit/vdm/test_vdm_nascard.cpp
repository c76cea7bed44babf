#include "vdm_nascard.h"
#include "vdm_nasfilfields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_nascard
{
std::string tempDir()
{
    static std::string dir;
    if (dir.empty())
    {
        std::string t = testing::TempDir() + "nascardXXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    return dir + "/";
}

std::string writeFile(const std::string& name, const std::string& text)
{
    std::string path = tempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Card
{
    std::string name;
    std::vector<std::string> fields;
};

struct ReadCard
{
    std::string name;
    std::vector<std::string> fields;
    int line = 0;
    bool held = false;
};

// Every card of a bulk data text, read whole; with plain, as
// vdm_NASCardReadPlain gives it: a card held as its plain image has its
// eight fields cut from the image, any other those of the table.
std::vector<ReadCard> readHeld(const std::string& text, bool plain, const char* file = "deck.bdf")
{
    std::string path = writeFile(file, text);
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = -1;
    vdm_NASCardOpen(c, path.c_str(), &err);
    EXPECT_EQ(err, 0);
    std::vector<ReadCard> out;
    vdm_NASCardReadImage(c);
    while (!vdm_NASCardAtEnd(c))
    {
        if (c->comment)
        {
            vdm_NASCardReadImage(c);
            continue;
        }
        ReadCard card;
        card.name = c->name;
        vdm_NASCardClearFields(c);
        if (plain)
            card.held = vdm_NASCardReadPlain(c) != 0;
        else
            vdm_NASCardRead(c);
        if (card.held)
        {
            vdm_NASFilImageFields f(vdm_NASCardPlainImage(c));
            for (int i = 0; i < f.count(); i++)
                card.fields.push_back(f.text(i));
        }
        else
            for (int i = 0; i < vdm_NASCardNumFields(c); i++)
                card.fields.push_back(vdm_NASCardText(c, i));
        vdm_NASCardGetInteger(c, 2, &card.line);
        out.push_back(card);
        if (card.name == "INCLUDE")
            vdm_NASCardReadImage(c);
    }
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
    return out;
}

std::vector<Card> readCards(const std::string& text, const char* file = "deck.bdf")
{
    std::vector<Card> out;
    for (const ReadCard& r : readHeld(text, false, file))
        out.push_back({r.name, r.fields});
    return out;
}

// A card of one plain small field line is held unsplit; its fields cut
// from the image are those the table would hold, and whatever follows
// (continuations, replication of its values, the next card) reads as it
// does after a split card.
TEST(NASCard, PlainImagesHeldGiveTheTableFields)
{
    const std::string deck =
        "GRID    1               1.5     -2.25   +3.75\n"
        "GRID    12345678        -1.234+5.5E+2   -.5e-1  0       123456  7\n"
        "grid           2       0   1.5-3\n"
        "CQUAD4  14      1       1       2       3       4       1.5+1           +Q14\n"
        "+Q14            1       .1      .2      .3      .4\n"
        "CTRIA3  15      1       1       2       3\n"
        "$ a comment between a card and its continuation\n"
        "+               1       .5\n"
        "GRID    5               1.      2.      3.\n"
        "=,*1,,*(0.5),=,=\n"
        "=(2)\n"
        "GRID    6               1.      2.      3.      $ a comment\n"
        "GRID\t7\t\t1.\t2.\n"
        "GRID*   8                               1.5             2.25\n"
        "CTRIA3  16      1       1       2       3\n"
        "GRID,9,,1.,2.,3.\n"
        "CTETRA  17      1       1       2       3       5\n";
    std::vector<ReadCard> table = readHeld(deck, false);
    std::vector<ReadCard> plain = readHeld(deck, true);
    ASSERT_EQ(plain.size(), table.size());
    const bool held[] = {true,  true,  true,  false, false, true, false, false,
                         false, false, false, false, true,  false, true};
    ASSERT_EQ(plain.size(), sizeof held / sizeof held[0]);
    for (size_t i = 0; i < plain.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(plain[i].held, held[i]);
        EXPECT_EQ(plain[i].name, table[i].name);
        EXPECT_EQ(plain[i].line, table[i].line);
        EXPECT_EQ(plain[i].fields, table[i].fields);
    }
    EXPECT_EQ(plain[1].fields, (std::vector<std::string>{"12345678", "", "-1.234+5", ".5E+2",
                                                         "-.5E-1", "0", "123456", "7"}));
    EXPECT_EQ(plain[2].fields[0], "       2");
    EXPECT_EQ(plain[2].fields[2], "   1.5-3");
    // the replicas count on from the held grid's values
    EXPECT_EQ(plain[7].name, "GRID");
    EXPECT_EQ(plain[7].fields[0], "7");
    EXPECT_DOUBLE_EQ(vdm_NASCardParseReal(plain[7].fields[2].c_str()), 2.0);
}

TEST(NASCard, FieldFormatsGiveTheSameFields)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<std::string> first5;
    } cases[] = {
        {"small field, lower case", "grid    1       0       1.5-3   2.+4    1.0D2\n",
         {"1", "0", "1.5-3", "2.+4", "1.0D2"}},
        {"free field", "GRID,1,0,1.5-3,2.+4,1.0D2\n", {"1", "0", "1.5-3", "2.+4", "1.0D2"}},
        {"free field with blanks", "GRID, 1, 0, 1.5-3 , 2.+4, 1.0D2\n",
         {"1", "0", "1.5-3", "2.+4", "1.0D2"}},
        {"large field",
         "GRID*   1               0               1.5-3           2.+4            *G1\n"
         "*G1     1.0D2\n",
         {"1", "0", "1.5-3", "2.+4", "1.0D2"}},
        {"tab", "GRID\t1\t0\t1.5-3\t2.+4\t1.0D2\n", {"1", "0", "1.5-3", "2.+4", "1.0D2"}},
    };
    for (const Case& k : cases)
    {
        auto cards = readCards(k.text);
        ASSERT_EQ(cards.size(), 1u) << k.what;
        EXPECT_EQ(cards[0].name, "GRID") << k.what;
        ASSERT_GE(cards[0].fields.size(), 5u) << k.what;
        for (size_t i = 0; i < 5; i++)
            EXPECT_EQ(cards[0].fields[i], k.first5[i]) << k.what << " field " << i;
    }
}

TEST(NASCard, LargeFieldGivesFourFieldsPerLine)
{
    auto cards = readCards("GRID*   1               0               1.0             2.0             +G1\n"
                           "*G1     3.0             0\n");
    ASSERT_EQ(cards.size(), 1u);
    ASSERT_EQ(cards[0].fields.size(), 8u);
    EXPECT_EQ(cards[0].fields[3], "2.0");
    EXPECT_EQ(cards[0].fields[4], "3.0");
    EXPECT_EQ(cards[0].fields[5], "0");
}

TEST(NASCard, LargeFieldFreeFormGivesFourFieldsPerLine)
{
    // the continuation's data must land where the fixed large form puts it
    const char* cases[] = {
        "GRID*,1,0,1.0,2.0\n*,3.0,0\nCROD,5,1,1,2\n",
        "GRID*,1,0,1.0,2.0,+G1\n*G1,3.0,0\nCROD,5,1,1,2\n",
        "GRID*, 1, 0, 1.0, 2.0\n*, 3.0, 0\nCROD,5,1,1,2\n",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        auto cards = readCards(text);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].name, "GRID");
        ASSERT_EQ(cards[0].fields.size(), 8u);
        EXPECT_EQ(cards[0].fields[3], "2.0");
        EXPECT_EQ(cards[0].fields[4], "3.0");
        EXPECT_EQ(cards[0].fields[5], "0");
        EXPECT_EQ(cards[1].name, "CROD");
        ASSERT_EQ(cards[1].fields.size(), 8u);
        EXPECT_EQ(cards[1].fields[3], "2");
    }
}

TEST(NASCard, FreeFieldItemsBeyondTheMarkerAreAnError)
{
    struct
    {
        const char* text;
        int error;
        int line;
    } cases[] = {
        {"$ c\nGRID,1,,0.,0.,0.,,,,+A,9.\n", 12, 2},
        {"GRID*,1,,0.,0.,+A,9.\n", 12, 1},
        {"GRID,1,,0.,0.,0.,,,,+A\n", 0, 0},
        {"GRID,1,,0.,0.,0.,,,,+A,\n", 0, 0},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.text);
        std::string path = writeFile("beyond.bdf", k.text);
        vdm_NASCard* c = vdm_NASCardBegin();
        int err = -1;
        vdm_NASCardOpen(c, path.c_str(), &err);
        ASSERT_EQ(err, 0);
        int seen = 0, line = 0;
        vdm_NASCardReadImage(c);
        while (!vdm_NASCardAtEnd(c))
        {
            if (c->comment)
            {
                vdm_NASCardReadImage(c);
                continue;
            }
            vdm_NASCardClearFields(c);
            vdm_NASCardRead(c);
            if (!seen && c->error)
                line = c->errorline;
            if (!seen)
                seen = vdm_NASCardError(c);
        }
        EXPECT_EQ(seen, k.error);
        EXPECT_EQ(line, k.line);
        EXPECT_EQ(vdm_NASCardError(c), 0); // cleared by the call
        vdm_NASCardCloseAll(c);
        vdm_NASCardEnd(c);
    }
}

// The deck is read in blocks: lines that straddle a block's end, an
// over-long comment and a NUL inside a line must read as if line by line.
TEST(NASCard, LinesAcrossBlockEndsReadWhole)
{
    std::string text = "$" + std::string(70000, 'x') + "\n";
    int n = 0;
    while (text.size() < 150000)
    {
        n++;
        text += "GRID," + std::to_string(n) + ",," + std::to_string(n) + ".5,0.,0.\n";
    }
    text += std::string("GRID,999999,,7.") + '\0' + "junk\n";
    auto cards = readCards(text);
    ASSERT_EQ(cards.size(), (size_t)n + 1);
    for (int i = 0; i < n; i++)
    {
        ASSERT_EQ(cards[(size_t)i].fields[0], std::to_string(i + 1));
        ASSERT_EQ(cards[(size_t)i].fields[2], std::to_string(i + 1) + ".5");
    }
    EXPECT_EQ(cards[(size_t)n].fields[0], "999999");
    EXPECT_EQ(cards[(size_t)n].fields[2], "7.");
    EXPECT_EQ(cards[(size_t)n].fields[3], "");
}

TEST(NASCard, RealForms)
{
    struct
    {
        const char* text;
        double value;
    } cases[] = {{"1.5-3", 1.5e-3}, {"2.+4", 2.0e4}, {"1.0D2", 100.0}, {"-7.", -7.0},
                 {"", 0.0},         {" 3.5 ", 3.5},  {"1.E+2", 100.0}, {"-1.25+1", -12.5},
                 {"+2.5", 2.5},     {".5-1", 0.05},  {"7", 7.0},       {"1.5x", 1.5}};
    for (auto& k : cases)
        EXPECT_DOUBLE_EQ(vdm_NASCardParseReal(k.text), k.value) << k.text;
    // a number longer than the converted width is cut, not overflowed
    std::string lng(500, '9');
    EXPECT_TRUE(std::isfinite(vdm_NASCardParseReal(lng.c_str())));
    // the same value as the C library's conversion of the written-out
    // form, to the last bit, whichever way the text is read
    struct
    {
        const char* nastran;
        const char* plain;
    } exact[] = {{"0.1", "0.1"},
                 {"-0.3", "-0.3"},
                 {"123.456", "123.456"},
                 {"3.14159265358979", "3.14159265358979"},
                 {"1.5-3", "1.5E-3"},
                 {"7.2D+21", "7.2E+21"},
                 {"1.+22", "1.E+22"},
                 {"1.+23", "1.E+23"},
                 {"4.9-324", "4.9E-324"},
                 {"12345678901234567890", "12345678901234567890"},
                 {"9007199254740993.", "9007199254740993."},
                 {".000000000000000000000000123", ".000000000000000000000000123"},
                 {"-0.", "-0."},
                 {"2.5e3 ", "2.5e3"},
                 {"1 .5", "1.5"},
                 {"1.5E", "1.5"}};
    for (auto& k : exact)
    {
        double want = strtod(k.plain, nullptr);
        double got = vdm_NASCardParseReal(k.nastran);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << k.nastran << " " << got;
    }
    // beyond the double range as the C library gives it, not 0
    EXPECT_TRUE(std::isinf(vdm_NASCardParseReal("1.+400")));
    EXPECT_EQ(vdm_NASCardParseInt("1.0"), 1);
    EXPECT_EQ(vdm_NASCardParseInt("  -12abc"), -12);
    EXPECT_EQ(vdm_NASCardParseInt("99999999999999999999"), 2147483647);
}

TEST(NASCard, FreeFieldShorthandsAndReplication)
{
    auto cards = readCards("GRID,1,,0.,0.,0.\n"
                           "GRID,2,,*(1.),=,=\n"
                           "=(3)\n"
                           "CQUAD4,7,1,1,2,3,4\n");
    ASSERT_EQ(cards.size(), 6u);
    EXPECT_EQ(cards[1].fields[0], "2");
    EXPECT_EQ(cards[1].fields[1], "");
    EXPECT_EQ(cards[1].fields[2], "1.000000");
    EXPECT_EQ(cards[1].fields[3], "0.");
    EXPECT_EQ(cards[1].fields[4], "0.");
    for (int k = 0; k < 3; k++)
    {
        EXPECT_EQ(cards[2 + k].name, "GRID");
        // the increment is applied again for each replication
        EXPECT_DOUBLE_EQ(vdm_NASCardParseReal(cards[2 + k].fields[2].c_str()), 2.0 + k);
    }
    EXPECT_EQ(cards[5].name, "CQUAD4");
    EXPECT_EQ(cards[5].fields.size() % 8, 0u);
}

TEST(NASCard, ContinuationByMarker)
{
    auto cards = readCards("CBAR    1       2       3       4       1.0     0.0     0.0             +C1\n"
                           "+C1             456\n"
                           "CBAR    5       2       3       4       1.0     0.0     0.0             +C1\n"
                           "+C2             456\n");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].name, "CBAR");
    ASSERT_GE(cards[0].fields.size(), 16u);
    EXPECT_EQ(cards[0].fields[9], "456");
    EXPECT_EQ(cards[1].fields.size(), 8u);
    EXPECT_EQ(cards[2].name, "+C2");
}

TEST(NASCard, StarContinuesPlusMarker)
{
    auto cards = readCards("CBAR    1       2       3       4       1.0     0.0     0.0             +C1\n"
                           "*C1     0               456\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].fields.size(), 12u);
    EXPECT_EQ(cards[0].fields[9], "456");
}

TEST(NASCard, CommentInsideACard)
{
    // with a marker in field 10 the comment is skipped
    auto a = readCards("CBAR    1       2       3       4       1.0     0.0     0.0             +C1\n"
                       "$ a note\n"
                       "+C1             456\n");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].fields[9], "456");
    // without one the line after the comment decides: a blank name goes on
    // (real decks put comments between a free-field line and its
    // continuation), any other name starts the next card
    auto b = readCards("CBAR    1       2       3       4       1.0     0.0     0.0\n"
                       "$ a note\n"
                       "                456\n"
                       "$ another\n"
                       "GRID,1,,0.,0.,0.\n");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].fields.size(), 16u);
    EXPECT_EQ(b[0].fields[9], "456");
    EXPECT_EQ(b[1].name, "GRID");
    // a large field line without a marker goes on with a line named '*'
    auto l = readCards("CQUAD4* 115             24              152             147\n"
                       "*       148             153\n");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].fields[4], "148");
    EXPECT_EQ(l[0].fields[5], "153");
}

TEST(NASCard, EndDataStopsButEndDatDoesNot)
{
    auto a = readCards("GRID,1,,0.,0.,0.\nENDDATA\nGRID,2,,0.,0.,0.\n");
    EXPECT_EQ(a.size(), 1u);
    auto b = readCards("GRID,1,,0.,0.,0.\nENDDAT\nGRID,2,,0.,0.,0.\n");
    EXPECT_EQ(b.size(), 3u);
}

TEST(NASCard, PreprocessorLinesAreCards)
{
    auto cards = readCards("$UGSPE,NODSRF,4,0\n$ plain comment\nGRID,1,,0.,0.,0.\n");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].name, "VUGSPE");
    EXPECT_EQ(cards[0].fields[0], "NODSRF");
    EXPECT_EQ(cards[0].fields[1], "4");
}

TEST(NASCard, QuotedTextKeepsCaseAndDollar)
{
    // fixed format: a quoted '$' stays, one outside quotes ends the image
    auto cards = readCards("LABEL   'Mi$Ca' 2       $ 3\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].fields[0], "'Mi$Ca'");
    EXPECT_EQ(cards[0].fields[1], "2");
    EXPECT_EQ(cards[0].fields[2], "");
}

TEST(NASCard, IncludeCardGivesItsFileName)
{
    auto cards = readCards("INCLUDE 'sub/a.bdf'\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, "INCLUDE");
    EXPECT_EQ(cards[0].fields[0], "'sub/a.bdf'");
}

TEST(NASCard, OverlongLinesAndItemsAreCut)
{
    std::string line = "GRID," + std::string(300, '7') + ",0," + std::string(200, '1') + "\n";
    auto cards = readCards(line + std::string(1000, 'X') + "\nGRID,2,,0.,0.,0.\n");
    ASSERT_GE(cards.size(), 2u);
    EXPECT_LE(cards[0].fields[0].size(), 24u);
    EXPECT_EQ(cards.back().fields[0], "2");
}

TEST(NASCard, ControlLineWordAndItems)
{
    std::string path = writeFile("ctl.dat", "DISPLACEMENT(SORT1,REAL) = ALL\nSET 5 = 1,2\n"
                                            "TITLE = Keep Case\n");
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    vdm_NASCardOpen(c, path.c_str(), &err);
    ASSERT_EQ(err, 0);
    vdm_NASCardReadControl(c);
    EXPECT_STREQ(c->name, "DISPLACEMENT");
    ASSERT_EQ(vdm_NASCardNumFields(c), 2);
    EXPECT_STREQ(vdm_NASCardText(c, 0), "SORT1");
    EXPECT_STREQ(vdm_NASCardText(c, 1), "REAL");
    char text[100];
    vdm_NASCardValueText(c, text, sizeof text);
    EXPECT_STREQ(text, "ALL");
    vdm_NASCardReadControl(c);
    EXPECT_STREQ(c->name, "SET");
    ASSERT_EQ(vdm_NASCardNumFields(c), 1);
    EXPECT_STREQ(vdm_NASCardText(c, 0), "5");
    vdm_NASCardReadControl(c);
    vdm_NASCardValueText(c, text, sizeof text);
    EXPECT_STREQ(text, "Keep Case");
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
}

TEST(NASCard, OpenRefusesMissingEmptyAndBinary)
{
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    vdm_NASCardOpen(c, (tempDir() + "nothere.bdf").c_str(), &err);
    EXPECT_EQ(err, 6);
    vdm_NASCardOpen(c, writeFile("empty.bdf", "").c_str(), &err);
    EXPECT_EQ(err, 12);
    vdm_NASCardOpen(c, writeFile("bin.bdf", std::string("GRID\x01\x02", 6)).c_str(), &err);
    EXPECT_EQ(err, 12);
    EXPECT_EQ(vdm_NASCardDepth(c), 0);
    vdm_NASCardEnd(c);
}

TEST(NASCard, IncludedFileIsReadAndAFileOnTheStackIsRefused)
{
    std::string a = writeFile("inc_a.bdf", "GRID,5,,0.,0.,0.\n");
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    std::string main = writeFile("inc_main.bdf", "GRID,1,,0.,0.,0.\nGRID,2,,0.,0.,0.\n");
    vdm_NASCardOpen(c, main.c_str(), &err);
    vdm_NASCardReadImage(c);
    vdm_NASCardClearFields(c);
    vdm_NASCardRead(c);
    EXPECT_EQ(vdm_NASCardDepth(c), 1);
    vdm_NASCardOpen(c, a.c_str(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(vdm_NASCardDepth(c), 2);
    // the deck itself again: a cycle
    vdm_NASCardOpen(c, main.c_str(), &err);
    EXPECT_EQ(err, 12);
    EXPECT_EQ(vdm_NASCardDepth(c), 2);
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
}
/* the values an image's fields give from their columns against the
   values the text readers give the same fields */
void expectImageReadsAsText(const std::string& field)
{
    std::string img = "GRID    ";
    for (int k = 0; k < 8; k++)
        img += k == 3 ? field : std::string("1       ");
    img.resize(96, ' ');
    vdm_NASFilImageFields f(img.c_str());
    const char* text = f.text(3);
    SCOPED_TRACE("field '" + field + "'");
    EXPECT_EQ(vdm_NASFilFieldInt(f, 3), vdm_NASCardParseInt(text));
    double a = vdm_NASFilFieldReal(f, 3), b = vdm_NASCardParseReal(text);
    /* the same double, bit for bit (a negative zero stays one) */
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;
    int g = 0;
    vdm_NASFilFieldGrids(f, 3, 1, &g);
    EXPECT_EQ(g, vdm_NASCardTextAsGrid(text));
    EXPECT_EQ(vdm_NASFilFieldBlank(f, 3), vdm_NASCardTextIsBlank(text) != 0);
}

TEST(NASCard, ImageFieldsReadFromColumnsAsTheirText)
{
    const struct
    {
        const char* field;
        int i;
        double r;
    } cases[] = {
        {"12345678", 12345678, 12345678.0}, {"1       ", 1, 1.0},
        {"     123", 123, 123.0},           {"  -45   ", -45, -45.0},
        {"+7      ", 7, 7.0},               {"-0      ", 0, -0.0},
        {"0.0     ", 0, 0.0},               {"-0.     ", 0, -0.0},
        {"123.456 ", 123, 123.456},         {".5      ", 0, 0.5},
        {"-.125   ", 0, -0.125},            {"1234567.", 1234567, 1234567.0},
        {".1234567", 0, 0.1234567},         {"9999999.", 9999999, 9999999.0},
        {"1.5-3   ", 1, 1.5e-3},            {"2.+4    ", 2, 2.0e4},
        {"1.0D2   ", 1, 100.0},             {"1.E+5   ", 1, 1.0e5},
        {"1. 5    ", 1, 1.5},               {"1.2.3   ", 1, 0.0},
        {".       ", 0, 0.0},               {"-       ", 0, 0.0},
        {"        ", 0, 0.0},               {"ABC     ", 0, 0.0},
        {"12A     ", 12, 0.0},              {"--1     ", 0, 0.0},
        {"0.1     ", 0, 0.1},               {"3.14159 ", 3, 3.14159},
    };
    for (const auto& t : cases)
    {
        expectImageReadsAsText(t.field);
        std::string img = std::string("GRID    ") + t.field;
        img.resize(96, ' ');
        vdm_NASFilImageFields f(img.c_str());
        EXPECT_EQ(vdm_NASFilFieldInt(f, 0), t.i) << t.field;
        /* the forms the text reader refuses are left as it gives them */
        if (std::strcmp(t.field, "1.2.3   ") && std::strcmp(t.field, "12A     ") &&
            std::strcmp(t.field, "ABC     ") && std::strcmp(t.field, "--1     "))
        {
            EXPECT_EQ(vdm_NASFilFieldReal(f, 0), t.r) << t.field;
        }
    }
    /* every field of eight columns over a few characters, a deterministic
       sweep of the mixes a deck may hold */
    const char alphabet[] = "0123456789.+- E9";
    unsigned state = 12345u;
    for (int n = 0; n < 20000; n++)
    {
        std::string field(8, ' ');
        for (char& ch : field)
        {
            state = state * 1103515245u + 12345u;
            ch = alphabet[(state >> 16) % 16];
        }
        expectImageReadsAsText(field);
    }
}
/* what reading one image leaves: the image and every mark on it */
std::string imageState(const std::string& text)
{
    /* a first line of more than the columns an open looks at for binary
       bytes, so that any byte may follow */
    std::string path = writeFile("image.bdf", "$" + std::string(89, 'x') + "\n" + text);
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    vdm_NASCardOpen(c, path.c_str(), &err);
    EXPECT_EQ(err, 0);
    std::string out;
    /* the image, then the line after it, which must start where the
       first ended */
    vdm_NASCardReadImage(c);
    for (int k = 0; k < 2; k++)
    {
        vdm_NASCardReadImage(c);
        char marks[512];
        std::snprintf(marks, sizeof marks,
                      "[%.81s] len=%d text=%d plain=%d free=%d name=%s width=%d comment=%d "
                      "include=%d end=%d off=%lld before=%d line=%d/%d replica=%d\n",
                      c->line, c->length, c->textlen, c->plain, c->freefield, c->name, c->width,
                      c->comment, c->include, c->end, c->imageoff, c->imagebefore, c->cardline,
                      c->imageline, c->replica);
        out += marks;
    }
    /* the image read again as a card: the image it keeps and its fields */
    vdm_NASCardRewind(c);
    vdm_NASCardReadImage(c);
    vdm_NASCardReadImage(c);
    if (!c->comment && !c->end)
    {
        vdm_NASCardClearFields(c);
        vdm_NASCardRead(c);
        char image[128] = {};
        vdm_NASCardGetCardImage(c, image);
        out += std::string("card [") + image + "]";
        for (int k = 0; k < vdm_NASCardNumFields(c); k++)
            out += std::string(" '") + vdm_NASCardText(c, k) + "'";
    }
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
    return out;
}

TEST(NASCard, LineReadInItsBlockMarksItAsNearTheBlockEnd)
{
    /* a line followed by enough text is read where it lies in the read
       block; the same line with less after it goes the general way:
       both must leave the same image and marks */
    const std::string lines[] = {
        "GRID    1               1.0     2.0     3.0",
        "grid    7               -1.5    2.+4    0.0",
        "CQUAD4  1       1       1       2       3       4",
        "CQUAD4  12345678123456781234567812345678123456781234567812345678123456781234567",
        "CQUAD4  123456781234567812345678123456781234567812345678123456781234567812345678",
        "CQUAD4  1234567812345678123456781234567812345678123456781234567812345678123456789",
        "GRID    1       0       1.0     2.0     3.0      \r",
        "GRID\t1\t\t1.0",
        "GRID    2               1.0         ",
        "GRID,3,,1.0,2.0,3.0",
        "GRID    1=      ",
        "=,*1,,*(1.0)",
        "INCLUDE 'sub.bdf'",
        "include 'sub.bdf'",
        "ENDDATA",
        "enddata",
        " ENDDATA",
        "$ a comment",
        "        ",
        "+C1     1.0",
        "*C1     1.0",
        "GRID*   1                               1.0",
        "$UGSPE  1",
        "XUGSPE  1",
        "XHMNAME COMP 1",
        "PSHELL  1       1       'a'",
        std::string("GRID    1") + '\0' + "       1.0",
        "GRID    1       \xc3\xa9      1.0",
        "\xc3\xa9GRID   1",
        "GRID    1       \f       1.0",
        "GRID    1       \x7f       1.0",
        "GRID    1       0       1.0     2.0     3.0     0       0       0       +G1",
        "G",
    };
    std::string pad;
    while (pad.size() < 300)
        pad += "$ a comment line after the image\n";
    auto same = [&](const std::string& l) {
        SCOPED_TRACE(l);
        std::string near = imageState(l + "\n" + "$ last\n");
        std::string far = imageState(l + "\n" + pad);
        /* the second image differs only past its first line */
        EXPECT_EQ(far.substr(0, far.find('\n')), near.substr(0, near.find('\n')));
        EXPECT_EQ(far.substr(far.find(" off=", far.find('\n'))),
                  near.substr(near.find(" off=", near.find('\n'))));
        /* the card: the trailing lines differ, the card itself not */
        auto card = [](const std::string& st) {
            size_t at = st.find("card [");
            return at == std::string::npos ? std::string() : st.substr(at);
        };
        EXPECT_EQ(card(far), card(near));
    };
    for (const std::string& l : lines)
        same(l);
    /* a line of every length, its end in each block of sixteen columns
       and on their edges, with text or blanks last */
    const std::string full =
        "GRID    1       0       1.0     2.0     3.0     0       0       0       12345678";
    for (size_t n = 9; n <= full.size(); n++)
        same(full.substr(0, n));
    /* a card's kept image is its text without trailing blanks */
    for (const char* l : {"GRID,3,,1.0,2.0,3.0     ", "GRID    2               1.0         "})
    {
        std::string got = imageState(std::string(l) + "\n" + pad);
        std::string text = l;
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_NE(got.find("card [" + text + "]"), std::string::npos) << got;
    }
    /* and the usual line's values as such */
    std::string usual = imageState(lines[1] + "\n" + pad);
    EXPECT_EQ(usual.substr(0, usual.find('\n')),
              "[GRID    7               -1.5    2.+4    0.0" + std::string(37, ' ') +
                  "] len=80 text=43 plain=1 free=0 name=GRID width=8 comment=0 include=0 "
                  "end=0 off=91 before=1 line=2/2 replica=0");
}
// Skipping to a letter passes over comments, numbers, continuations and
// blank lines, also past a block's end; the letter's line is read next
// and is not counted before it is.
TEST(NASCard, SkipToAlphaLeavesTheLetterLineNext)
{
    // the letter's line begins 6 bytes before the first block's end
    std::string many;
    for (int i = 0; i < 32765; i++)
        many += "1\n";
    struct
    {
        const char* label;
        std::string text;
        int before;
        const char* next; // null: the deck ends
    } cases[] = {
        {"mixed", "$ c\n 123\n\n+CONT   1\nGRID,1,,0.,0.,0.\n", 4, "GRID,1,,0.,0.,0."},
        {"across blocks", many + "cbar,2,1,3,4\n", 32765, "CBAR,2,1,3,4"},
        {"at hand", "PSHELL,1\n", 0, "PSHELL,1"},
        {"none", "$ a\n12\n", 2, nullptr},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.label);
        std::string path = writeFile("skip.bdf", k.text);
        vdm_NASCard* c = vdm_NASCardBegin();
        int err = -1;
        vdm_NASCardOpen(c, path.c_str(), &err);
        ASSERT_EQ(err, 0);
        vdm_NASCardSkipToAlpha(c);
        int lines = -1;
        vdm_NASCardGetInteger(c, 1, &lines);
        EXPECT_EQ(lines, k.before);
        if (!k.next)
        {
            EXPECT_TRUE(vdm_NASCardAtEnd(c));
        }
        else
        {
            EXPECT_FALSE(vdm_NASCardAtEnd(c));
            vdm_NASCardReadImage(c);
            char image[256] = {0};
            vdm_NASCardGetImage(c, image);
            std::string got(image);
            for (char& ch : got)
                ch = (char)toupper((unsigned char)ch);
            EXPECT_EQ(got.substr(0, strlen(k.next)), k.next);
            vdm_NASCardGetInteger(c, 1, &lines);
            EXPECT_EQ(lines, k.before + 1);
        }
        vdm_NASCardCloseAll(c);
        vdm_NASCardEnd(c);
    }
}
} // namespace test_vdm_nascard
