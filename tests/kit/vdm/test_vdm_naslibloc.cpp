/*
 * Runs one vdm_NASLoc through its whole life: positions, then keys, then named entries, each
 * written and read back on the same object. Keys and entries are read by a cursor, so the Init
 * call comes before its Next calls. Reading past the end is part of what is checked: it gives
 * zeros, a null pointer or an empty name.
 */
#include "vdm_nasloc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace vdmnaslibloc_test
{
TEST(NASLoc, PositionsKeysAndEntries)
{
    vdm_NASLoc* loc = vdm_NASLocBegin();
    int et = 0;
    vdm_NASLocGetElemType(loc, &et);
    EXPECT_EQ(et, -1);
    // The position needs more than 32 bits; cut to an int it would come back as 0x40.
    vdm_NASLocSet(loc, (int64_t)0x100000040LL, 7, 1, 2, 3, 4, 5);
    for (int i = 0; i < 23; i++) // past two growth steps of the position array
        vdm_NASLocAddPos(loc, 1000 + i);
    int num = 0;
    vdm_NASLocNumPos(loc, &num);
    EXPECT_EQ(num, 24);
    int64_t pos = -1;
    vdm_NASLocGetPos(loc, 0, &pos);
    EXPECT_EQ(pos, 0x100000040LL);
    vdm_NASLocGetPos(loc, 23, &pos);
    EXPECT_EQ(pos, 1022);
    // Index 24 is one past the last; pos still holds 1022 here, so the 0 must come from the call.
    vdm_NASLocGetPos(loc, 24, &pos);
    EXPECT_EQ(pos, 0);
    vdm_NASLocSetInt5(loc, 55);
    int v = 0;
    vdm_NASLocGetInt5(loc, &v);
    EXPECT_EQ(v, 55);

    int a = 1, b = 2, c = 3;
    vdm_NASLocSetPointer(loc, &a);
    vdm_NASLocAddKey(loc, 2, 3, 0x40, &b); // the main key: not stored
    vdm_NASLocAddKey(loc, 9, 9, 9, &b);
    vdm_NASLocAddKey(loc, 9, 9, 9, &c); // an existing value stays
    vdm_NASLocAddKey(loc, 8, 0, 0, &c);
    vdm_NASLocInitKeys(loc);
    int k1, k2, k3;
    void* ptr;
    vdm_NASLocNextKey(loc, &k1, &k2, &k3, &ptr);
    EXPECT_EQ(std::make_tuple(k1, k2, k3), std::make_tuple(2, 3, 0x40));
    EXPECT_EQ(ptr, &a);
    // A set, because the order of the stored keys is left open; the third read finds no key and
    // adds the all-zero tuple.
    std::set<std::tuple<int, int, int, void*>> rest;
    for (int i = 0; i < 3; i++)
    {
        vdm_NASLocNextKey(loc, &k1, &k2, &k3, &ptr);
        rest.insert(std::make_tuple(k1, k2, k3, ptr));
    }
    std::set<std::tuple<int, int, int, void*>> want = {std::make_tuple(9, 9, 9, (void*)&b),
                                                       std::make_tuple(8, 0, 0, (void*)&c),
                                                       std::make_tuple(0, 0, 0, (void*)nullptr)};
    EXPECT_EQ(rest, want);

    // 300 characters come back as 255, which with the terminator just fill name.
    std::string longname(300, 'n');
    vdm_NASLocAddEntry(loc, "first", &a, 1, 2, 3);
    vdm_NASLocAddEntry(loc, longname.c_str(), &b, 4, 5, 6);
    vdm_NASLocInitEntry(loc);
    char name[256];
    int i1, i2, i3;
    vdm_NASLocNextEntry(loc, name, &ptr, &i1, &i2, &i3);
    EXPECT_STREQ(name, "first");
    EXPECT_EQ(i3, 3);
    vdm_NASLocNextEntry(loc, name, &ptr, &i1, &i2, &i3);
    EXPECT_EQ(std::string(name), std::string(255, 'n'));
    EXPECT_EQ(ptr, &b);
    vdm_NASLocNextEntry(loc, name, &ptr, &i1, &i2, &i3);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(ptr, nullptr);
    EXPECT_EQ(i1, 0);
    vdm_NASLocEnd(loc);
}
} // namespace vdmnaslibloc_test
