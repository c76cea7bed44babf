/*
 * Turns property objects into flat arrays and back, and checks copies and merges between objects.
 * An element property is saved as four streams chosen by kind: 0 for flags, 1 for integers, 2 for
 * reals and 3 for characters. They are loaded in that order, because the flags say which types
 * have a slot and the integers hold the counts that size the real arrays. Other tests feed
 * headerless fixed layouts, damaged or shortened streams and oversized counts, where the object
 * must report an error instead of accepting the data.
 */
#include "kit/kit_test_util.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_sprop.h"
#include "vis_uprop.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_propstream
{
using kittest::ReportCapture;

// Asks for the size of one stream and saves into a vector made to fit. T must match the kind,
// since the save writes through an untyped view of the data: int for 0 and 1, double for 2 and
// char for 3.
template <class T> std::vector<T> saveE(vis_EProp* e, int kind)
{
    int n = -1;
    vis_EPropStreamSize(e, kind, &n);
    // The size of kind 3 counts words of four bytes, the other kinds count entries of T. A size of
    // 3 read as char thus gives 4 * 3 / 1 = 12 entries.
    std::vector<T> v(kind == 3 ? 4 * n / sizeof(T) : n);
    // An empty stream skips the save, since data() of an empty vector may be null.
    if (!v.empty())
        vis_EPropStreamSave(e, kind, v.data());
    return v;
}

TEST(KitPropStream, EmptyElementProperty)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    std::vector<int> flags = saveE<int>(e, 0);
    // One entry for each type from 0 to 139, then two more. The last one is 0 here and 1 in the
    // copy test, where one user value has been added.
    ASSERT_EQ(flags.size(), 142u);
    EXPECT_EQ(flags[139], 0);
    EXPECT_EQ(flags[140], -1);
    EXPECT_EQ(flags[141], 0);
    // Only the flag stream has a size that does not depend on content. With nothing set, the other
    // three are empty and not filled with zeros.
    for (int kind = 1; kind <= 3; kind++)
    {
        int n = -1;
        vis_EPropStreamSize(e, kind, &n);
        EXPECT_EQ(n, 0) << kind;
    }
    vis_EPropEnd(e);
}

// The layered example: counts make the slots of their dependents, integers
// come before reals, and a load rebuilds the sizes from the counts.
TEST(KitPropStream, LayeredGoldenArraysAndReload)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    vis_EPropSetValuei(e, 96, 2);
    const double t[2] = {1.5, 2.5};
    vis_EPropSetValuedv(e, 97, t);
    // The flag array holds slot numbers from 1, and 0 for a type without a slot. Setting 96 gives
    // slots to its dependents too, so 130 has slot 6 although it has no value.
    std::vector<int> k0 = saveE<int>(e, 0);
    std::vector<int> k1 = saveE<int>(e, 1);
    std::vector<double> k2 = saveE<double>(e, 2);
    // Each slot starts with a header of flag and id, and numbers follow only if the flag is 1. So
    // 1, 0, 2 is type 96 with its count 2, and the three pairs of zeros are the unset 99, 100 and
    // 130.
    EXPECT_EQ(k1, (std::vector<int>{1, 0, 2, 0, 0, 0, 0, 0, 0}));
    // Type 97 gives header 1, 0 and its two numbers, and the unset 98 gives only a header of
    // zeros.
    EXPECT_EQ(k2, (std::vector<double>{1.0, 0.0, 1.5, 2.5, 0.0, 0.0}));
    EXPECT_EQ(k0[96], 1);
    EXPECT_EQ(k0[97], 2);
    EXPECT_EQ(k0[130], 6);

    vis_EProp* f = vis_EPropBegin();
    vis_EPropDef(f, 2);
    // The order of the three loads matters: the flags make the slots, the integers bring the count
    // 2, and only then is it known that two reals follow the header of 97.
    vis_EPropStreamLoad(f, 0, (int)k0.size(), k0.data());
    vis_EPropStreamLoad(f, 1, (int)k1.size(), k1.data());
    vis_EPropStreamLoad(f, 2, (int)k2.size(), k2.data());
    EXPECT_EQ(vis_EPropError(f), 0);
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(f, 97, &len, &nloc, &dt);
    EXPECT_EQ(len, 2);
    double back[2] = {0, 0};
    vis_EPropValueDouble(f, 97, back);
    EXPECT_EQ(back[1], 2.5);
    // Saving the loaded object again must give the same reals, which checks the load against the
    // save as a whole.
    EXPECT_EQ(saveE<double>(f, 2), k2);
    // slots come back in code order whatever numbers were saved
    std::vector<int> f0 = saveE<int>(f, 0);
    EXPECT_EQ(f0[96], 1);
    EXPECT_EQ(f0[97], 2);
    EXPECT_EQ(f0[98], 3);
    vis_EPropEnd(f);
    vis_EPropEnd(e);
}

TEST(KitPropStream, IdAndStringHeaders)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 3);
    vis_EPropSetValueId(e, 9, 5);
    vis_EPropSetValuec(e, 69, "QUAD4");
    std::vector<double> k2 = saveE<double>(e, 2);
    // A type that holds an id writes flag 2 and the id in its header, and no numbers after it.
    EXPECT_EQ(k2, (std::vector<double>{2.0, 5.0}));
    int n3 = 0;
    vis_EPropStreamSize(e, 3, &n3);
    EXPECT_EQ(n3, 3);
    std::vector<char> k3 = saveE<char>(e, 3);
    // Three words make 12 bytes: the flag in byte 0, the text from byte 1 on, and zeros up to the
    // end of the last word.
    ASSERT_EQ(k3.size(), 12u);
    EXPECT_EQ(k3[0], 1);
    EXPECT_EQ(std::string(k3.data() + 1), "QUAD4");
    EXPECT_EQ(k3[10], 0);
    EXPECT_EQ(k3[11], 0);

    vis_EProp* f = vis_EPropBegin();
    vis_EPropDef(f, 3);
    std::vector<int> k0 = saveE<int>(e, 0);
    vis_EPropStreamLoad(f, 0, (int)k0.size(), k0.data());
    // Kind 1 is left out because neither type set here holds integers.
    vis_EPropStreamLoad(f, 2, (int)k2.size(), k2.data());
    // The length is passed in words, 3, and not as the 12 characters the vector holds.
    vis_EPropStreamLoad(f, 3, n3, k3.data());
    int flag = 0, id = 0;
    vis_EPropValueFlag(f, 9, &flag);
    vis_EPropValueId(f, 9, &id);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(id, 5);
    char text[64] = "";
    vis_EPropValueString(f, 69, text);
    EXPECT_STREQ(text, "QUAD4");
    vis_EPropEnd(f);
    vis_EPropEnd(e);
}

TEST(KitPropStream, FixedLayouts)
{
    // material: reals back to back without headers
    vis_MProp* m = vis_MPropBegin();
    // Parameter 1 switches the object to the fixed layout. It has to be set before the loads,
    // because it decides how the arrays are read.
    vis_MPropSetParami(m, 1, 1);
    int k0[39] = {0};
    k0[0] = 1;
    k0[7] = 2;
    vis_MPropStreamLoad(m, 0, 39, k0);
    // Type 0 takes the first number and type 7 the next three, in order of code. With headers the
    // same four entries would be read quite differently.
    const double reals[4] = {7850.0, 1.0, 2.0, 3.0};
    vis_MPropStreamLoad(m, 2, 4, reals);
    EXPECT_EQ(vis_MPropError(m), 0);
    double e3[3] = {0, 0, 0}, rho = 0;
    vis_MPropValueDouble(m, 0, &rho);
    vis_MPropValueDouble(m, 7, e3);
    EXPECT_EQ(rho, 7850.0);
    EXPECT_EQ(e3[2], 3.0);
    vis_MPropEnd(m);

    // element: every flag entry but 254 and 255 makes a slot, no user part
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 1);
    vis_EPropSetParami(e, 1, 1);
    // Filled with 255, so no type has a slot until its entry is changed. An entry of 0 does make a
    // slot here, unlike in the solution flags below, where 0 means none.
    std::vector<int> flags(142, 255);
    flags[0] = 0;
    flags[9] = 0;
    flags[140] = -1;
    flags[141] = 4;
    vis_EPropStreamLoad(e, 0, 142, flags.data());
    // The element layout keeps its headers: flag 1, id 0 and then the number 77 for type 0.
    const int ints[3] = {1, 0, 77};
    vis_EPropStreamLoad(e, 1, 3, ints);
    int mat = 0, num = 0;
    vis_EPropValueInteger(e, 0, &mat);
    EXPECT_EQ(mat, 77);
    vis_EPropNumValue(e, &num);
    // Type 9 has a slot as well, but no reals are loaded for it, so only type 0 counts as a value.
    EXPECT_EQ(num, 1);
    vis_EPropEnd(e);

    // solution: non-zero flags make slots, values without headers
    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 1);
    vis_SPropSetParami(s, 1, 1);
    std::vector<int> sflags(81, 0);
    sflags[2] = 1;
    sflags[3] = 1;
    vis_SPropStreamLoad(s, 0, 81, sflags.data());
    // The leading 2 is the value of type 2 and sets the length of type 3, which then takes 31 and
    // 32. The count must come first in the stream for this to work.
    const int sints[3] = {2, 31, 32};
    vis_SPropStreamLoad(s, 1, 3, sints);
    int lc[2] = {0, 0};
    vis_SPropValueInteger(s, 3, lc);
    EXPECT_EQ(lc[1], 32);
    vis_SPropEnd(s);
}

// Loads advance by sizes taken from the stream itself; a stream that ends
// early or declares more than it holds is refused, never read past.
TEST(KitPropStream, CutAndNegativeStreamsAreRefused)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    vis_EPropSetValuei(e, 96, 3);
    const double t[3] = {1, 2, 3};
    vis_EPropSetValuedv(e, 97, t);
    std::vector<int> k0 = saveE<int>(e, 0);
    std::vector<int> k1 = saveE<int>(e, 1);
    std::vector<double> k2 = saveE<double>(e, 2);

    vis_EProp* f = vis_EPropBegin();
    vis_EPropDef(f, 2);
    vis_EPropStreamLoad(f, 0, (int)k0.size(), k0.data());
    vis_EPropStreamLoad(f, 1, (int)k1.size(), k1.data());
    // cut within the numbers of 97
    std::vector<double> cut(k2.begin(), k2.begin() + 3);
    // The three entries are the header 1, 0 and one number, while the count from the integers asks
    // for three.
    vis_EPropStreamLoad(f, 2, (int)cut.size(), cut.data());
    EXPECT_EQ(vis_EPropError(f), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "n= 3");
    int flag = -1;
    // The type must not be left half filled: after the refusal it is unset, although its first
    // number was in the stream.
    vis_EPropValueFlag(f, 97, &flag);
    EXPECT_EQ(flag, 0);
    vis_EPropStreamLoad(f, 1, -4, k1.data());
    EXPECT_EQ(vis_EPropError(f), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "n= -4");

    // a count read from the stream that asks for more than follows
    vis_EProp* g = vis_EPropBegin();
    vis_EPropDef(g, 2);
    vis_EPropStreamLoad(g, 0, (int)k0.size(), k0.data());
    std::vector<int> big = k1;
    // Index 2 is the count of type 96, just behind its header of flag and id. The array itself
    // keeps its true length.
    big[2] = 1000000;
    vis_EPropStreamLoad(g, 1, (int)big.size(), big.data());
    // The header says that numbers follow, and one does, against a length of 1000000.
    std::vector<double> reals = {1.0, 0.0, 1.0};
    vis_EPropStreamLoad(g, 2, (int)reals.size(), reals.data());
    EXPECT_EQ(vis_EPropError(g), SYS_ERROR_VALUE);
    // a header that is no integer
    std::vector<double> odd = {1.5, 0.0};
    // The length of 2 agrees with the array, so the refusal can only come from the 1.5 standing
    // where a flag belongs. The error of the load before has already been read.
    vis_EPropStreamLoad(g, 2, 2, odd.data());
    EXPECT_EQ(vis_EPropError(g), SYS_ERROR_VALUE);
    vis_EPropEnd(g);
    vis_EPropEnd(f);
    vis_EPropEnd(e);
}

TEST(KitPropStream, CopyRoundTripsEveryObject)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 4);
    vis_EPropSetId(e, 33);
    vis_EPropSetName(e, "beam");
    vis_EPropSetValuei(e, 96, 2);
    const double t[2] = {0.25, 0.5};
    vis_EPropSetValuedv(e, 97, t);
    vis_EPropSetValuec(e, 67, "CBAR");
    const int dims[1] = {2};
    const int iv[2] = {4, 5};
    vis_EPropAddUserValue(e, 1, "u", dims, 1, iv);
    vis_EProp* c = vis_EPropBegin();
    // The target starts with another class and a value under type 9 that the source lacks. The
    // copy must replace both, so that class 4 and flag 0 are found afterwards.
    vis_EPropDef(c, 1);
    vis_EPropSetValued(c, 9, 9.0);
    vis_EPropSetParami(c, 1, 1); // a fixed layout target still copies plainly
    vis_EPropCopy(c, e);
    EXPECT_EQ(vis_EPropError(c), 0);
    for (int kind = 0; kind <= 3; kind++)
    {
        SCOPED_TRACE(kind);
        // Each kind needs its own element type in saveE, hence the branches instead of one call
        // for all.
        if (kind == 2)
            EXPECT_EQ(saveE<double>(c, kind), saveE<double>(e, kind));
        else if (kind == 3)
            EXPECT_EQ(saveE<char>(c, kind), saveE<char>(e, kind));
        else if (kind == 1)
            EXPECT_EQ(saveE<int>(c, kind), saveE<int>(e, kind));
        else
        {
            // slot numbers follow the codes after a load; which types have one must agree
            std::vector<int> a = saveE<int>(c, 0), b = saveE<int>(e, 0);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); i++)
                EXPECT_EQ(a[i] != 0, b[i] != 0) << i;
            EXPECT_EQ(a[141], 1);
        }
    }
    int id = 0, cls = 0, flag = -1;
    char name[81] = "";
    vis_EPropGetId(c, &id);
    vis_EPropGetName(c, name);
    vis_EPropInq(c, &cls);
    vis_EPropValueFlag(c, 9, &flag);
    EXPECT_EQ(id, 33);
    EXPECT_STREQ(name, "beam");
    EXPECT_EQ(cls, 4);
    EXPECT_EQ(flag, 0);
    int uv[2] = {0, 0};
    vis_EPropValueInteger(c, -5000000, uv);
    EXPECT_EQ(uv[1], 5);
    // Copying an object onto itself must not empty it first. Its integers are compared with those
    // of the untouched source.
    vis_EPropCopy(c, c);
    EXPECT_EQ(saveE<int>(c, 1), saveE<int>(e, 1));
    vis_EPropEnd(c);
    vis_EPropEnd(e);

    vis_MProp* m = vis_MPropBegin();
    vis_MPropDef(m, 2);
    vis_MPropSetValued(m, 8, 0.3);
    vis_MPropSetValuei(m, 31, 2);
    vis_MPropSetValueId(m, 0, 12);
    // No Def is called on this target, so the material type 2 found later has to come from the
    // copy.
    vis_MProp* mc = vis_MPropBegin();
    vis_MPropCopy(mc, m);
    double nu[3] = {0, 0, 0};
    int order = 0, rid = 0, mtype = 0;
    vis_MPropValueDouble(mc, 8, nu);
    vis_MPropValueInteger(mc, 31, &order);
    vis_MPropValueId(mc, 0, &rid);
    vis_MPropInq(mc, &mtype);
    // Only one number was set for type 8, and the second entry holds it too, before and after the
    // copy.
    EXPECT_EQ(nu[1], 0.3);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(rid, 12);
    EXPECT_EQ(mtype, 2);
    vis_MPropEnd(mc);
    vis_MPropEnd(m);

    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 2);
    // The count comes before the two arrays, as each of them would be refused without a length.
    vis_SPropSetValuei(s, 2, 3);
    const int ids[3] = {1, 2, 3};
    const double fac[3] = {1.0, 0.5, 0.25};
    vis_SPropSetValueiv(s, 3, ids);
    vis_SPropSetValuedv(s, 4, fac);
    vis_SPropSetValuec(s, 19, "modes");
    vis_SProp* sc = vis_SPropBegin();
    vis_SPropCopy(sc, s);
    double fback[3] = {0, 0, 0};
    char title[81] = "";
    vis_SPropValueDouble(sc, 4, fback);
    vis_SPropValueString(sc, 19, title);
    EXPECT_EQ(fback[2], 0.25);
    EXPECT_STREQ(title, "modes");
    EXPECT_EQ(vis_SPropError(sc), 0);
    vis_SPropEnd(sc);
    vis_SPropEnd(s);
}

// A merge brings over values, counts, ids and strings, but the target keeps its own class and id.
// This is where it differs from a copy.
TEST(KitPropStream, MergeResizesCountsInTheTarget)
{
    vis_EProp* a = vis_EPropBegin();
    vis_EPropDef(a, 2);
    vis_EPropSetValuei(a, 96, 4);
    const int mats[4] = {11, 12, 13, 14};
    vis_EPropSetValueiv(a, 99, mats);
    vis_EPropSetValueId(a, 7, 3);
    vis_EPropSetValuec(a, 69, "Q8");
    vis_EProp* b = vis_EPropBegin();
    vis_EPropDef(b, 9);
    // The target's own count of 1 would leave no room for four integers, so the merge has to raise
    // it to 4 before it stores type 99.
    vis_EPropSetValuei(b, 96, 1);
    vis_EPropSetId(b, 77);
    vis_EPropMerge(b, a);
    EXPECT_EQ(vis_EPropError(b), 0);
    int back[4] = {0, 0, 0, 0}, len = 0, nloc = 0, dt = 0, id = 0, cls = 0, pid = 0;
    vis_EPropValueInteger(b, 99, back);
    vis_EPropValueParams(b, 97, &len, &nloc, &dt);
    vis_EPropValueId(b, 7, &id);
    vis_EPropInq(b, &cls);
    vis_EPropGetId(b, &pid);
    EXPECT_EQ(back[3], 14);
    // Type 97 was set in neither object and still has length 4, so the new count reached all its
    // dependents and not just the merged one.
    EXPECT_EQ(len, 4);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(cls, 9);
    EXPECT_EQ(pid, 77);
    char text[16] = "";
    vis_EPropValueString(b, 69, text);
    EXPECT_STREQ(text, "Q8");
    vis_EPropEnd(b);
    vis_EPropEnd(a);
}

// The counts of user values the element and solution properties store size
// their user values; a damaged count beyond what can be addressed is
// refused, not allocated.
TEST(KitPropStream, DamagedUserCountsAreRefused)
{
    ReportCapture cap;
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    // The number is positive and fits an int, so a test of the sign alone would let it through to
    // the allocation.
    vis_EPropSetValuei(e, 134, 1886467389);
    EXPECT_EQ(vis_EPropError(e), SYS_ERROR_VALUE);
    EXPECT_EQ(e->uprop->num, 0);
    // After the refusal the object must still work: a plain count of 3 is accepted and the user
    // values are sized to it.
    vis_EPropSetValuei(e, 134, 3);
    EXPECT_EQ(vis_EPropError(e), 0);
    EXPECT_EQ(e->uprop->num, 3);
    vis_EPropEnd(e);

    vis_SProp* s = vis_SPropBegin();
    vis_SPropDef(s, 1);
    vis_SPropSetValuei(s, 59, 1886467389);
    EXPECT_EQ(vis_SPropError(s), SYS_ERROR_VALUE);
    EXPECT_EQ(s->uprop->num, 0);
    vis_SPropEnd(s);
}
} // namespace test_propstream
