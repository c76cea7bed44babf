/*
 * Checks a result property object: typed values, its own text fields, and a dataset name that is
 * either stored as given or rebuilt from the fields. Each test holds its object in a small guard
 * that ends it on leaving the scope. Refused calls are followed through captured reports and
 * through the error code, which is cleared by reading it. The text tests fill their buffers with a
 * marker first, so that a missing terminator or a write too far shows up.
 */
#include "kit/kit_test_util.h"
#include "vis_rprop.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace test_rprop
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Owns one object for the length of a scope, also when an ASSERT leaves the test early. It must
// not be copied: both copies would end the same pointer.
struct RProp
{
    vis_RProp* p = vis_RPropBegin();
    ~RProp() { vis_RPropEnd(p); }
};

// The buffer takes the longest name, 255 characters and the terminator. The 'z' filling keeps an
// unwritten buffer from passing as an empty name.
std::string datasetName(vis_RProp* p)
{
    char name[256];
    memset(name, 'z', sizeof name);
    vis_RPropGetDatasetName(p, name);
    return name;
}

TEST(KitRProp, FreshObjectPrintsItsDefaults)
{
    RProp r;
    ErrorFileCapture out;
    vis_RPropPrint(r.p);
    const std::string t = out.text();
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(t.rfind("\n RProp Object:\n", 0), 0u);
    for (const char* line : {" type    = -1\n", " analysis= 1\n", " solution= 1\n", " dsindex = -1\n",
                             " ntyps    = 35\n", " name     = NULL\n", " iqua    =\n",
                             " LoadFactor: undefined\n", " Scalar3: undefined\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line;
    size_t count = 0;
    // Each of the 35 value types prints one such line while unset; moving on by one character
    // after a match finds the next.
    for (size_t at = t.find(" undefined\n"); at != std::string::npos; at = t.find(" undefined\n", at + 1))
        count++;
    EXPECT_EQ(count, 35u);
}

TEST(KitRProp, ValuesAreTypedAndCopied)
{
    ReportCapture cap;
    RProp r;
    vis_RPropSetValuef(r.p, RPROP_TIME, 1.5f);
    double d = 0;
    vis_RPropValueDouble(r.p, RPROP_TIME, &d);
    EXPECT_EQ(d, 1.5);
    int i = 7;
    // A real value is not converted to an integer: the read is refused and the 7 stays.
    vis_RPropValueInteger(r.p, RPROP_TIME, &i);
    EXPECT_EQ(i, 7);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[0].text, "Improper data type, type= 3");
    // Reading the error code also clears it, hence 0 on the second call.
    EXPECT_EQ(vis_RPropError(r.p), SYS_ERROR_OPERATION);
    EXPECT_EQ(vis_RPropError(r.p), 0);

    // Reading a value that was never set is no error: nothing is reported and the output keeps its
    // 9.
    float f = 9.f;
    vis_RPropValueFloat(r.p, RPROP_FREQUENCY, &f);
    EXPECT_EQ(f, 9.f);
    EXPECT_EQ(cap.reports().size(), 1u);

    // Text is cut to 80 characters. The 'b' at index 79 is the last one kept, which proves the cut
    // is not one short.
    std::string hundred(100, 'a');
    hundred[79] = 'b';
    vis_RPropSetValuec(r.p, RPROP_TITLE, hundred.c_str());
    char text[81];
    memset(text, 'x', sizeof text);
    vis_RPropValueString(r.p, RPROP_TITLE, text);
    EXPECT_EQ(std::strlen(text), 80u);
    EXPECT_EQ(text[79], 'b');

    int num = 0, dt = 0;
    vis_RPropValueParams(r.p, RPROP_CONTENTS, &num, &dt);
    EXPECT_EQ(num, 81);
    EXPECT_EQ(dt, 3);
    vis_RPropValueParams(r.p, RPROP_LOADCASE, &num, &dt);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(dt, 1);

    int types[35], n = 0;
    vis_RPropValueTypes(r.p, &n, types);
    // Only the two values set so far are listed, in rising order of their type.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(types[0], 3);
    EXPECT_EQ(types[1], 12);

    vis_RPropSetValuei(r.p, 35, 1);
    EXPECT_EQ(cap.reports().back().text, "type= 35");
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_ENUM);

    vis_RPropSetName(r.p, std::string(90, 'n').c_str());
    vis_RPropSetIds(r.p, 4, 0, 0);
    RProp copy;
    // The copy gets its own analysis code first: copying brings values, name and ids across but
    // leaves this 7 alone.
    vis_RPropSetAnalysis(copy.p, 7);
    vis_RPropCopy(copy.p, r.p);
    char name[81];
    vis_RPropGetName(copy.p, name);
    EXPECT_EQ(std::string(name), std::string(80, 'n'));
    vis_RPropValueDouble(copy.p, RPROP_TIME, &d);
    EXPECT_EQ(d, 1.5);
    // Clearing the buffer makes sure the 'b' comes from the copy and not from the earlier read.
    memset(text, 0, sizeof text);
    vis_RPropValueString(copy.p, RPROP_TITLE, text);
    EXPECT_EQ(text[79], 'b');
    int a = 0;
    vis_RPropGetAnalysis(copy.p, &a);
    EXPECT_EQ(a, 7);
    int i1, i2, i3;
    vis_RPropGetIds(copy.p, &i1, &i2, &i3);
    EXPECT_EQ(i1, 4);

    vis_RPropUnsetValue(r.p, RPROP_TIME);
    int flag = 1;
    vis_RPropValueFlag(r.p, RPROP_TIME, &flag);
    EXPECT_EQ(flag, 0);
}

TEST(KitRProp, DatasetNameIsStoredThenRebuiltFromTheFields)
{
    RProp r;
    vis_RPropDef(r.p, 4, 1);
    EXPECT_EQ(datasetName(r.p), "");
    // Giving a dataset name also sets the type to 35, while the parent and child types still read
    // 4 and 1.
    vis_RPropSetDatasetName(r.p, "S.[VONMISES].EL:3");
    EXPECT_EQ(datasetName(r.p), "S.[VONMISES].EL:3");
    int type = 0, et = 0, st = 0;
    vis_RPropGetType(r.p, &type);
    vis_RPropInq(r.p, &et, &st);
    EXPECT_EQ(type, 35);
    EXPECT_EQ(et, 4);
    EXPECT_EQ(st, 1);
    // Changing a field drops the stored name, so the next query builds it from the fields. Ids 3
    // and 7 are appended and the zero id is left out.
    vis_RPropSetIds(r.p, 3, 7, 0);
    EXPECT_EQ(datasetName(r.p), "S.[VONMISES].EL:3:7");

    ReportCapture cap;
    // Both pairs are refused, and the object keeps the pair 4 and 1.
    vis_RPropDef(r.p, 5, 0);
    vis_RPropDef(r.p, 4, 2);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "parenttype= 5, childtype= 0");
    vis_RPropInq(r.p, &et, &st);
    EXPECT_EQ(et, 4);
    EXPECT_EQ(st, 1);
}

TEST(KitRProp, SixKnownQualifiersKeepFourCodesAndTheRestAsText)
{
    RProp r;
    vis_RPropSetDatasetName(r.p, "S.[X,Y,Z,MAG,XX,YY].N");
    int nqua = -1, iqua[4] = {0, 0, 0, 0};
    char cqua[256];
    vis_RPropGetQual(r.p, &nqua, iqua, cqua);
    // The first four qualifiers become codes, with MAG as 3 in the last place; XX and YY no longer
    // fit and stay as text.
    EXPECT_EQ(nqua, 4);
    EXPECT_EQ(iqua[3], 3);
    EXPECT_EQ(std::string(cqua), "XX,YY");
    // Setting a field forces a rebuild, so the equal name below is joined from the codes and the
    // text, not read back from storage.
    vis_RPropSetHist(r.p, 0);
    EXPECT_EQ(datasetName(r.p), "S.[X,Y,Z,MAG,XX,YY].N");
}

TEST(KitRProp, LongNamesAreCutTo255)
{
    RProp r;
    std::string longq = "S.[" + std::string(300, 'q') + "].N";
    vis_RPropSetDatasetName(r.p, longq.c_str());
    EXPECT_EQ(datasetName(r.p).size(), 255u);

    // a rebuilt name is cut as well, within the caller's 256 bytes
    int none[1] = {0};
    vis_RPropSetType(r.p, 35);
    // The qualifier text alone is 255 characters long, so the prefix, brackets and ids push the
    // rebuilt name over the limit.
    vis_RPropSetQual(r.p, 0, none, std::string(255, 'w').c_str());
    vis_RPropSetIds(r.p, 123456, 234567, 345678);
    char name[300];
    memset(name, 'z', sizeof name);
    vis_RPropGetDatasetName(r.p, name);
    EXPECT_LE(std::strlen(name), 255u);
    EXPECT_EQ(name[299], 'z');
}
} // namespace test_rprop
