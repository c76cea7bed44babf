/*
 * Exercises the element, material and solution property stores through their own calls: set and
 * read back, flags, arrays sized by counts, ids, strings, printing and evaluation at element
 * nodes. Values are addressed by integer type codes, and a flag tells whether a type is unset,
 * holds numbers or holds an id. A refusal shows in two places, as an error code kept in the object
 * until it is read and as a report text, so a capture has to be open before the calls it observes.
 * Order matters in many tests, since a count must be set before the arrays that take their length
 * from it.
 */
#include "kit/kit_test_util.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_propstore
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// One row per check that the three objects share, driven through small
// adapters so the same expectations run against each.
struct Ops
{
    const char* label;
    // Returns a new object on which Def has already been called, with its type erased. The caller
    // hands it to end of the same row once.
    void* (*make)();
    void (*end)(void*);
    // Reading the error also resets it to 0, so a second call in a row tells nothing about the
    // first refusal.
    int (*error)(void*);
    void (*seti)(void*, int, int);
    void (*setd)(void*, int, double);
    void (*flag)(void*, int, int*);
    void (*getd)(void*, int, double*);
    // realType must take real data and hold a single number, because the shared test reads it back
    // into one double. lastType is the highest accepted code, so lastType + 1 is the first one
    // refused.
    int realType, intType, lastType;
    std::string rangeText; // text of a type beyond the table in a setter
};

// The lambdas capture nothing and therefore convert to plain function pointers. Each casts the
// void pointer back to the type that make of its own row created, so entries must not be mixed
// between rows. The last four entries are realType, intType, lastType and rangeText and belong
// together: with a last type of 139 the first row expects the text for 139 + 1 = 140.
const Ops kOps[] = {
    {"EProp", [] { void* p = vis_EPropBegin(); vis_EPropDef((vis_EProp*)p, 2); return p; },
     [](void* p) { vis_EPropEnd((vis_EProp*)p); }, [](void* p) { return vis_EPropError((vis_EProp*)p); },
     [](void* p, int t, int v) { vis_EPropSetValuei((vis_EProp*)p, t, v); },
     [](void* p, int t, double v) { vis_EPropSetValued((vis_EProp*)p, t, v); },
     [](void* p, int t, int* f) { vis_EPropValueFlag((vis_EProp*)p, t, f); },
     [](void* p, int t, double* d) { vis_EPropValueDouble((vis_EProp*)p, t, d); }, 9, 0, 139,
     "Improper type= 140"},
    {"MProp", [] { void* p = vis_MPropBegin(); vis_MPropDef((vis_MProp*)p, 0); return p; },
     [](void* p) { vis_MPropEnd((vis_MProp*)p); }, [](void* p) { return vis_MPropError((vis_MProp*)p); },
     [](void* p, int t, int v) { vis_MPropSetValuei((vis_MProp*)p, t, v); },
     [](void* p, int t, double v) { vis_MPropSetValued((vis_MProp*)p, t, v); },
     [](void* p, int t, int* f) { vis_MPropValueFlag((vis_MProp*)p, t, f); },
     [](void* p, int t, double* d) { vis_MPropValueDouble((vis_MProp*)p, t, d); }, 0, 18, 38, "type= 39"},
    {"SProp", [] { void* p = vis_SPropBegin(); vis_SPropDef((vis_SProp*)p, 1); return p; },
     [](void* p) { vis_SPropEnd((vis_SProp*)p); }, [](void* p) { return vis_SPropError((vis_SProp*)p); },
     [](void* p, int t, int v) { vis_SPropSetValuei((vis_SProp*)p, t, v); },
     [](void* p, int t, double v) { vis_SPropSetValued((vis_SProp*)p, t, v); },
     [](void* p, int t, int* f) { vis_SPropValueFlag((vis_SProp*)p, t, f); },
     [](void* p, int t, double* d) { vis_SPropValueDouble((vis_SProp*)p, t, d); }, 5, 0, 78, "type= 79"},
};

// One object goes through the whole sequence, so each step starts from what the one before left
// behind. The error reads in between are part of the sequence, as they clear the code for the next
// step.
TEST(KitPropStore, SharedChecksAcrossTheThreeObjects)
{
    for (const Ops& o : kOps)
    {
        // Adds the label to failure messages, which would otherwise not tell which of the three
        // objects failed.
        SCOPED_TRACE(o.label);
        // Opened anew for each object, so the count of exactly one report below covers this
        // object's first refusal and nothing from the previous row.
        ReportCapture cap;
        void* p = o.make();
        // range: one past the table
        o.setd(p, o.lastType + 1, 1.0);
        EXPECT_EQ(o.error(p), SYS_ERROR_ENUM);
        // An assertion that stops the test, because the next line indexes the first report.
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, o.rangeText);
        // data type
        o.seti(p, o.realType, 3);
        // An integer offered to a type that holds reals is refused as a wrong operation, not as an
        // unknown type: the code itself is in the table.
        EXPECT_EQ(o.error(p), SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports().back().text, "Improper data type, type= " + std::to_string(o.realType));
        // Starting at -1 shows that the call wrote the 0, which means the refused integer left the
        // type unset.
        int flag = -1;
        o.flag(p, o.realType, &flag);
        EXPECT_EQ(flag, 0);
        // a good set reads back and the error stays cleared
        o.setd(p, o.realType, 2.5);
        double d = 0.0;
        o.getd(p, o.realType, &d);
        EXPECT_EQ(d, 2.5);
        o.flag(p, o.realType, &flag);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(o.error(p), 0);
        // a refused code leaves the error until it is read, even after good calls
        o.flag(p, o.lastType + 5, &flag);
        // The flag query just before was refused for its code. This valid set succeeds but does
        // not wipe that error, so a caller may make several calls and check once at the end.
        o.setd(p, o.realType, 3.5);
        EXPECT_EQ(o.error(p), SYS_ERROR_ENUM);
        EXPECT_EQ(o.error(p), 0);
        o.end(p);
    }
}

// A refused Def must leave the object as it was, class and values included. The stores differ in
// the classes they accept and in what a good Def does to stored values.
TEST(KitPropStore, DefRefusesClassesOutsideTheRange)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 4);
    vis_EPropSetValued(e, 14, 3.0);
    // These are the nearest codes on either side of the accepted classes: class 1 is used by other
    // tests here and class 16 is accepted further down.
    for (int bad : {0, 17})
    {
        vis_EPropDef(e, bad);
        EXPECT_EQ(vis_EPropError(e), SYS_ERROR_ENUM);
        EXPECT_EQ(cap.reports().back().text, "class= " + std::to_string(bad));
    }
    // Both refused calls are over, so class 4 and the value under type 14 must still be the ones
    // set before the loop.
    int cls = 0, flag = 0;
    vis_EPropInq(e, &cls);
    vis_EPropValueFlag(e, 14, &flag);
    EXPECT_EQ(cls, 4);
    EXPECT_EQ(flag, 1);
    // a good Def drops every value but keeps the id
    vis_EPropSetId(e, 12);
    vis_EPropDef(e, 16);
    vis_EPropValueFlag(e, 14, &flag);
    int id = 0, num = -1;
    vis_EPropGetId(e, &id);
    vis_EPropNumValue(e, &num);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(num, 0);
    vis_EPropEnd(e);

    vis_MProp* m = vis_MPropBegin();
    // Set before any Def. It is still readable after Def with 6, the refused -1 and ReDef with 3,
    // so the material store keeps values where the element store drops them.
    vis_MPropSetValued(m, 7, 2.0e11);
    vis_MPropDef(m, 6);
    vis_MPropDef(m, -1);
    EXPECT_EQ(cap.reports().back().text, "proptype= -1");
    vis_MPropReDef(m, 3);
    // One number was set, yet the first and the third entry both come back as 2.0e11, so the
    // buffer needs room for three.
    double e3[3] = {0, 0, 0};
    vis_MPropValueDouble(m, 7, e3);
    EXPECT_EQ(e3[0], 2.0e11);
    EXPECT_EQ(e3[2], 2.0e11);
    vis_MPropEnd(m);

    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 11);
    EXPECT_EQ(cap.reports().back().text, "class= 11");
    EXPECT_EQ(vis_SPropError(s), SYS_ERROR_ENUM);
    // Class 0 is valid for a solution property although the element store refuses it. The error is
    // 0 here because the line above has read the earlier one.
    vis_SPropDef(s, 0);
    EXPECT_EQ(vis_SPropError(s), 0);
    vis_SPropEnd(s);
}

// Type 96 holds a count, and types 97, 98, 99, 100 and 130 take their length from it. The test
// follows that length through a first count, a changed one, a negative one and one set by the
// vector call.
TEST(KitPropStore, LayerCountSizesAndResizesItsDependents)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    const double t3[3] = {1, 2, 3};
    // With no count stored yet, the setter cannot know how many numbers to take from the pointer,
    // so it refuses instead of assuming a length.
    vis_EPropSetValuedv(e, 97, t3);
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Undefined length, type= 97");

    vis_EPropSetValuei(e, 96, 3);
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(e, 97, &len, &nloc, &dt);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(nloc, 1);
    EXPECT_EQ(dt, 4);
    const int ids[3] = {7, 8, 9};
    // The reals go into 97 and 98 and the integers into 99, 100 and 130. One error check after all
    // five is enough, because a refusal in any of them would stay until read.
    vis_EPropSetValuedv(e, 97, t3);
    vis_EPropSetValuedv(e, 98, t3);
    vis_EPropSetValueiv(e, 99, ids);
    vis_EPropSetValueiv(e, 100, ids);
    vis_EPropSetValueiv(e, 130, ids);
    EXPECT_EQ(vis_EPropError(e), 0);

    // Going from 3 to 5 unsets the dependents as well as resizing them: three stored numbers
    // cannot fill five places. Callers must set the arrays again after changing the count.
    vis_EPropSetValuei(e, 96, 5);
    for (int t : {97, 98, 99, 100, 130})
    {
        int flag = -1;
        vis_EPropValueFlag(e, t, &flag);
        EXPECT_EQ(flag, 0) << t;
        vis_EPropValueParams(e, t, &len, &nloc, &dt);
        EXPECT_EQ(len, 5) << t;
    }
    // a negative count stays stored but sizes nothing
    vis_EPropSetValuei(e, 96, -2);
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "type= 96, iparam= -2 ");
    int n96 = 0;
    vis_EPropValueInteger(e, 96, &n96);
    EXPECT_EQ(n96, -2);
    // The length is still 5, from the last accepted count, so the stored -2 and the length in use
    // now differ.
    vis_EPropValueParams(e, 97, &len, &nloc, &dt);
    EXPECT_EQ(len, 5);
    // only the scalar setter resizes
    const int four = 4;
    vis_EPropSetValueiv(e, 96, &four);
    vis_EPropValueParams(e, 97, &len, &nloc, &dt);
    EXPECT_EQ(len, 5);
    // coupling points size locations
    vis_EPropSetValuei(e, 57, 3);
    // Type 57 changes the number of locations of 58 and leaves the length alone: a count of 3
    // gives length 1 at 3 locations, where 96 changed the length at one location.
    vis_EPropValueParams(e, 58, &len, &nloc, &dt);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(nloc, 3);
    vis_EPropEnd(e);
}

// An element value whose count is 0 is set without numbers, and quietly:
// there is nothing to allocate, so no allocator report of an empty request
// reaches the handler as if the set had failed.
TEST(KitPropStore, ElementValueOfCountZeroIsSetQuietly)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    vis_EPropSetValuei(e, 96, 0);
    // An entry is passed although the count is 0. If the setter took it, the read further down
    // would show 1.5.
    const double none[1] = {1.5};
    const int ids[1] = {7};
    vis_EPropSetValuedv(e, 97, none);
    vis_EPropSetValueiv(e, 99, ids);
    EXPECT_EQ(vis_EPropError(e), 0);
    EXPECT_TRUE(cap.reports().empty());
    for (int t : {97, 99})
    {
        // A set type can have length 0, so a flag of 1 alone does not promise that there are
        // numbers to read.
        int flag = -1, len = -1, nloc = 0, dt = 0;
        vis_EPropValueFlag(e, t, &flag);
        EXPECT_EQ(flag, 1) << t;
        vis_EPropValueParams(e, t, &len, &nloc, &dt);
        EXPECT_EQ(len, 0) << t;
    }
    // and reads back nothing
    double got[2] = {-1.0, -1.0};
    vis_EPropValueDouble(e, 97, got);
    // The buffer still holds its starting -1.0, so the read wrote nothing at all, not even a zero.
    EXPECT_EQ(got[0], -1.0);
    EXPECT_TRUE(cap.reports().empty());
    vis_EPropEnd(e);
}

TEST(KitPropStore, StringsAreCutToTheirLength)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 3);
    // Type 69 keeps eight characters, so the twelve letters end at H. The cut happens without the
    // caller being asked to shorten the text.
    vis_EPropSetValuec(e, 69, "ABCDEFGHIJKL");
    char text[128] = "";
    vis_EPropValueString(e, 69, text);
    EXPECT_STREQ(text, "ABCDEFGH");
    vis_EPropEnd(e);

    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 1);
    std::string title(100, 'T');
    // The mark lies beyond the 80 characters that type 19 keeps. The expected text of 80 times T
    // has neither the mark nor the rest of the tail.
    title[85] = 'x';
    vis_SPropSetValuec(s, 19, title.c_str());
    vis_SPropValueString(s, 19, text);
    EXPECT_EQ(std::string(text), std::string(80, 'T'));
    vis_SPropEnd(s);
}

TEST(KitPropStore, IdsFlagTwoAndTheUndefinedPrint)
{
    // Collects what the print call writes, so it must exist before vis_EPropPrint runs.
    ErrorFileCapture out;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 4);
    // An id of 0 means no id: the type stays unset with flag 0, and the print below calls it
    // undefined.
    vis_EPropSetValueId(e, 14, 0);
    int flag = -1, id = 0;
    vis_EPropValueFlag(e, 14, &flag);
    EXPECT_EQ(flag, 0);
    vis_EPropSetValueId(e, 15, 42);
    vis_EPropValueFlag(e, 15, &flag);
    vis_EPropValueId(e, 15, &id);
    // Flag 2 marks a type that refers to an id, next to 0 for unset and 1 for numbers.
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(id, 42);
    // setting numbers again turns the id into numbers
    vis_EPropSetValued(e, 15, 1.5);
    vis_EPropValueFlag(e, 15, &flag);
    EXPECT_EQ(flag, 1);
    vis_EPropSetValueId(e, 16, 9);
    vis_EPropSetName(e, "PBAR 4");
    vis_EPropPrint(e);
    // Copied out while this capture is the one in use, since a second one is opened for the
    // material print below.
    const std::string text = out.text();
    EXPECT_NE(text.find("\n EProp Object:\n etype    = 4\n nvecs    = 3\n mvecs    = 5\n pid      = 0\n"
                        " name     = PBAR 4\n"),
              std::string::npos)
        << text;
    // The three texts show the three states. Type 14 got id 0 and prints as undefined, 15 got the
    // single number 1.5 and prints it at both locations, and 16 prints its id 9.
    EXPECT_NE(text.find(" Area: undefined\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Moment of inertia about y axis:\n  location 1 1.500000e+00\n  location 2 1.500000e+00\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Moment of inertia about z axis: id= 9\n"), std::string::npos) << text;
    // negative codes are no table types for ids
    ReportCapture cap;
    // The same code reads the numbers of a user value in another test, but the id setter does not
    // accept it.
    vis_EPropSetValueId(e, -5000000, 3);
    EXPECT_EQ(cap.reports().back().text, "Improper type= -5000000");
    vis_EPropEnd(e);

    ErrorFileCapture out2;
    vis_MProp* m = vis_MPropBegin();
    // Type 3 was never set, so unsetting it has nothing to remove and must not disturb the set and
    // print that follow.
    vis_MPropUnSetValue(m, 3);
    vis_MPropSetValued(m, 0, 7850.0);
    vis_MPropPrint(m);
    EXPECT_NE(out2.text().find(" name     = NULL\n Density: 7.850000e+03\n Shear Modulus: undefined\n"),
              std::string::npos)
        << out2.text();
    vis_MPropEnd(m);
}

// Type 2 gives the length of type 3, but the length is applied when 3 is set, not when the count
// changes. That differs from the element store, where a new count unsets its dependents at once.
TEST(KitPropStore, SolutionCountsSizeEachSetAfresh)
{
    ReportCapture cap;
    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 1);
    const int four[4] = {11, 12, 13, 14};
    vis_SPropSetValueiv(s, 3, four);
    EXPECT_EQ(vis_SPropError(s), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Undefined length, type= 3");
    vis_SPropSetValuei(s, 2, 4);
    vis_SPropSetValueiv(s, 3, four);
    int got[4] = {0, 0, 0, 0};
    vis_SPropValueInteger(s, 3, got);
    EXPECT_EQ(got[3], 14);
    // the count drops to 2: the old ids stay until 3 is set again
    vis_SPropSetValuei(s, 2, 2);
    int again[4] = {0, 0, 0, 0};
    vis_SPropValueInteger(s, 3, again);
    // The read still delivers four ids although the count is now 2, which is why this buffer also
    // has four places.
    EXPECT_EQ(again[3], 14);
    const int two[2] = {21, 22};
    vis_SPropSetValueiv(s, 3, two);
    int len = 0, dt = 0;
    vis_SPropValueParams(s, 3, &len, &dt);
    EXPECT_EQ(len, 2);
    // a count of 0 sets nothing and reports nothing
    size_t before = cap.reports().size();
    // With count 0 the next set leaves type 3 unset, so the 21 and 22 stored before are gone too.
    // In the element store the same case gives flag 1.
    vis_SPropSetValuei(s, 2, 0);
    vis_SPropSetValueiv(s, 3, two);
    int flag = -1;
    vis_SPropValueFlag(s, 3, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(cap.reports().size(), before);
    // user values counted by 59
    vis_SPropSetValuei(s, 59, 2);
    // The number of user values may grow but not shrink, so going from 2 to 1 is reported.
    vis_SPropSetValuei(s, 59, 1);
    EXPECT_EQ(cap.reports().back().text, "Decreasing user number, num= 1");
    // ids only on reals
    vis_SPropSetValueId(s, 7, 5);
    int id = 0;
    vis_SPropValueId(s, 7, &id);
    EXPECT_EQ(id, 5);
    vis_SPropSetValueId(s, 19, 5);
    EXPECT_EQ(cap.reports().back().text, "Improper data type, type= 19");
    vis_SPropEnd(s);
}

TEST(KitPropStore, SuperelementMatrixFromTheIndependentDofs)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 15);
    // The matrix size depends on the independent freedoms, and none are given yet. The refusal
    // therefore names the missing freedoms and not the value 7.
    vis_EPropSetValuei(e, 122, 7);
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Independent Dof undefined, type= 122, iparam= 7 ");

    vis_EPropSetValuei(e, 83, 2);
    // One mask for each of the two entries counted by 83. The mask 7 has its three lowest bits
    // set, so each entry gives three freedoms and both together 2 * 3 = 6.
    const int masks[2] = {7, 7};
    vis_EPropSetValueiv(e, 85, masks);
    int g = 0;
    vis_EPropNumIndepDof(e, &g);
    EXPECT_EQ(g, 6);
    int ix[6], tags[6];
    vis_EPropIndepDof(e, ix, tags);
    // The two arrays run in parallel, entry after entry, and count from 1: freedoms 0 to 2 belong
    // to entry 1 with tags up to 3, and freedom 3 starts entry 2.
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(tags[2], 3);
    EXPECT_EQ(ix[3], 2);
    EXPECT_EQ(tags[5], 3);
    // The form stored in 123 decides how many numbers 125 needs for n = 6 freedoms: 6 is n, 21 is
    // 6 * 7 / 2 and 36 is 6 * 6.
    struct Case
    {
        int t, length;
    } cases[] = {{6, 6}, {7, 21}, {8, 36}};
    for (const Case& c : cases)
    {
        vis_EPropSetValuei(e, 123, c.t);
        int len = 0, nloc = 0, dt = 0;
        vis_EPropValueParams(e, 125, &len, &nloc, &dt);
        EXPECT_EQ(len, c.length) << c.t;
    }
    // The freedoms exist by now, so this refusal is about the value 9 itself and has a different
    // text from the first one.
    vis_EPropSetValuei(e, 122, 9);
    EXPECT_EQ(cap.reports().back().text, "type= 122, iparam= 9 ");
    // a shorter mask list than the count reads its missing words as 0
    const int three = 3;
    // The vector setter stores the 3 without resizing 85, so three entries are counted over two
    // masks. They read as 7, 7 and 0, which keeps the sum at 6.
    vis_EPropSetValueiv(e, 83, &three);
    vis_EPropNumIndepDof(e, &g);
    EXPECT_EQ(g, 6);
    vis_EPropEnd(e);
}

TEST(KitPropStore, UserValuesCountedByTheirType)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 1);
    // The dimensions multiply to the count of numbers: one dimension of 3 gives three reals, and 1
    // by 2 below gives two integers. The data type passed with them, 4 or 1, must match the array
    // behind the pointer.
    const int dims[1] = {3};
    const double vals[3] = {1.0, 2.0, 3.0};
    vis_EPropAddUserValue(e, 1, "alpha", dims, 4, vals);
    const int idims[2] = {1, 2};
    const int ivals[2] = {5, 6};
    vis_EPropAddUserValue(e, 2, "beta", idims, 1, ivals);
    EXPECT_EQ(vis_EPropError(e), 0);
    // Adding user values keeps their number in type 134 up to date; the test never sets it
    // directly.
    int n134 = 0;
    vis_EPropValueInteger(e, 134, &n134);
    EXPECT_EQ(n134, 2);
    double back[3] = {0, 0, 0};
    // A user value is addressed by a base code plus its index from 0. Its numbers start at
    // -5000000 and its name at -3000000, so 1 - 5000000 reads the second one, "beta".
    vis_EPropValueDouble(e, -5000000, back);
    EXPECT_EQ(back[2], 3.0);
    int iback[2] = {0, 0};
    vis_EPropValueInteger(e, 1 - 5000000, iback);
    EXPECT_EQ(iback[1], 6);
    char name[128] = "";
    vis_EPropValueString(e, 1 - 3000000, name);
    EXPECT_STREQ(name, "beta");
    int num = 0;
    vis_EPropNumValue(e, &num);
    // Type 134 itself counts as 1, and the other 10 come from the two user values.
    EXPECT_EQ(num, 1 + 10);
    // ValueTypes writes through a bare pointer, so the number of types has to be asked for first
    // to size the array.
    std::vector<int> types(num);
    vis_EPropValueTypes(e, &num, types.data());
    EXPECT_EQ(types[0], 134);
    EXPECT_EQ(types[1], -1000000);
    vis_EPropEnd(e);
}

// Nodes x length above 256 numbers: the float form must serve them all.
TEST(KitPropStore, EvalAtElementNodes)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    const double t4[4] = {1.0, 2.0, 3.0, 4.0};
    vis_EPropSetValuedv(e, 7, t4);
    double out[64];
    vis_EPropEvaldv(e, 7, SYS_SHAPE_TRIANGLE, 2, 0, out);
    // Four numbers are stored, and a triangle with three nodes takes the first three, one for each
    // corner.
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 3.0);
    // a quadratic triangle interpolates its midside nodes from the corners
    vis_EPropEvaldv(e, 7, SYS_SHAPE_TRIANGLE, 3, 0, out);
    // Node 3 lies between corners with 1 and 2 and gets (1 + 2) / 2 = 1.5. Node 5 lies between
    // those with 3 and 1 and gets 2.0.
    EXPECT_DOUBLE_EQ(out[3], 1.5);
    EXPECT_DOUBLE_EQ(out[5], 2.0);

    // Two locations cannot serve the three corners of a triangle, so that call is refused with the
    // corner count. The same value fits the two ends of a line.
    const double a2[2] = {5.0, 6.0};
    vis_EPropSetValuedv(e, 14, a2);
    vis_EPropEvaldv(e, 14, SYS_SHAPE_TRIANGLE, 2, 0, out);
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "numcor= 3");
    vis_EPropEvaldv(e, 14, SYS_SHAPE_LINE, 2, 0, out);
    EXPECT_DOUBLE_EQ(out[1], 6.0);

    // A single number has no variation over the element, so every node gets the same 0.75.
    vis_EPropSetValued(e, 9, 0.75);
    float fout[64];
    vis_EPropEval(e, 9, SYS_SHAPE_TRIANGLE, 2, 0, fout);
    EXPECT_FLOAT_EQ(fout[0], 0.75);
    EXPECT_FLOAT_EQ(fout[2], 0.75);
    vis_EPropEvaldv(e, 9, 4, 2, 0, out);
    EXPECT_EQ(cap.reports().back().text, "shape= 4");
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_ENUM);

    std::vector<double> matrix(21);
    // Each number differs from the others, so a wrong offset in the result shows up as a wrong
    // value.
    for (int i = 0; i < 21; i++)
        matrix[i] = i + 0.5;
    vis_EPropSetValuedv(e, 90, matrix.data());
    int nodes = 0;
    vis_ElemNodeNum(SYS_SHAPE_QUADRILATERAL, 4, 4, 0, &nodes);
    // Makes sure that the case really passes 256 numbers. With 21 numbers a node that takes at
    // least 13 nodes, as 12 * 21 is only 252.
    ASSERT_GT(nodes * 21, 256);
    std::vector<float> big(nodes * 21, -1.0f);
    vis_EPropEval(e, 90, SYS_SHAPE_QUADRILATERAL, 4, 4, big.data());
    EXPECT_EQ(vis_EPropError(e), 0);
    // The last number of the last node is also the last entry of the buffer. Any part left
    // unwritten at the end would still hold -1.
    EXPECT_FLOAT_EQ(big[(nodes - 1) * 21 + 20], 20.5f);
    vis_EPropEnd(e);
}
} // namespace test_propstore
