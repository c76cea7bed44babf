/*
 * Writes tables of properties and curves into a library in memory, loads them back and compares
 * the two sides. Property objects are compared through an Image taken from their streams, curves
 * through their columns, evaluated values and counts. Declared layouts are checked against fixed
 * names, shapes and kinds, and some tests put datasets in by hand to see which objects a load
 * accepts. Loaded objects are separate from the written ones, so a test ends both sets along with
 * their containers.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_propdef.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_propdef
{
using natlib::MemLib;

// Every stream of a property object, and its class, id and name. Slot
// numbers follow the order values were set in, so the flag stream is kept
// as which value types are present.
struct Image
{
    // Stream 0 holds the flags, 1 the integers, 2 the reals and 3 the character values. A stream
    // that an overload of image does not read stays empty, and so compares equal on both sides.
    std::vector<int> s0, s1, s3;
    std::vector<double> s2;
    int cls = -1, id = 0;
    std::string name;
    // Reals are compared without a tolerance, so a load that lost precision on the way would fail
    // here.
    bool operator==(const Image& o) const
    {
        return s0 == o.s0 && s1 == o.s1 && s2 == o.s2 && s3 == o.s3 && cls == o.cls && id == o.id &&
               name == o.name;
    }
};

// Turns the first entries into 1 for present and 0 for absent: with types = 3, {0, 5, 2, 9}
// becomes {0, 1, 1, 9}. Entries past that count keep their values, and a shorter stream is handled
// by the second bound.
void present(std::vector<int>& s0, size_t types)
{
    for (size_t i = 0; i < types && i < s0.size(); i++)
        s0[i] = s0[i] != 0;
}

Image image(vis_EProp* p)
{
    Image im;
    int n = 0;
    // The comma operator fixes the order: the size call sets n, the resize makes room, and only
    // then is data() taken for the save. A pointer taken before the resize could refer to storage
    // the vector has given up.
    vis_EPropStreamSize(p, 0, &n), im.s0.resize(n), vis_EPropStreamSave(p, 0, im.s0.data());
    present(im.s0, 140);
    vis_EPropStreamSize(p, 1, &n), im.s1.resize(n), vis_EPropStreamSave(p, 1, im.s1.data());
    vis_EPropStreamSize(p, 2, &n), im.s2.resize(n), vis_EPropStreamSave(p, 2, im.s2.data());
    vis_EPropStreamSize(p, 3, &n), im.s3.resize(n), vis_EPropStreamSave(p, 3, im.s3.data());
    vis_EPropInq(p, &im.cls);
    vis_EPropGetId(p, &im.id);
    // Room for 80 characters and the terminator, the longest name the tests use.
    char name[81];
    vis_EPropGetName(p, name);
    im.name = name;
    return im;
}

// Stream 3 is not read for this type, so s3 stays empty and a difference in character values would
// not show in the comparison.
Image image(vis_MProp* p)
{
    Image im;
    int n = 0;
    vis_MPropStreamSize(p, 0, &n), im.s0.resize(n), vis_MPropStreamSave(p, 0, im.s0.data());
    present(im.s0, 39);
    vis_MPropStreamSize(p, 1, &n), im.s1.resize(n), vis_MPropStreamSave(p, 1, im.s1.data());
    vis_MPropStreamSize(p, 2, &n), im.s2.resize(n), vis_MPropStreamSave(p, 2, im.s2.data());
    vis_MPropInq(p, &im.cls);
    vis_MPropGetId(p, &im.id);
    char name[81];
    vis_MPropGetName(p, name);
    im.name = name;
    return im;
}

// Id and name keep their defaults here, so two solution properties are told apart by class and
// streams only.
Image image(vis_SProp* p)
{
    Image im;
    int n = 0;
    vis_SPropStreamSize(p, 0, &n), im.s0.resize(n), vis_SPropStreamSave(p, 0, im.s0.data());
    present(im.s0, 79);
    vis_SPropStreamSize(p, 1, &n), im.s1.resize(n), vis_SPropStreamSave(p, 1, im.s1.data());
    vis_SPropStreamSize(p, 2, &n), im.s2.resize(n), vis_SPropStreamSave(p, 2, im.s2.data());
    vis_SPropStreamSize(p, 3, &n), im.s3.resize(n), vis_SPropStreamSave(p, 3, im.s3.data());
    vis_SPropInq(p, &im.cls);
    return im;
}

// Builds an element property of class 2 that the caller must end or hand to a table that endAll
// will clear. The integer value is 100 + id, so properties 3 and 8 hold 103 and 108 and a mix-up
// between them shows. A null name leaves the name unset.
vis_EProp* shell(int id, double t, const char* name)
{
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, 2);
    vis_EPropSetId(e, id);
    vis_EPropSetValued(e, 7, t);
    vis_EPropSetValuei(e, 0, 100 + id);
    if (name)
        vis_EPropSetName(e, name);
    return e;
}

// Ends the stored objects first and the table last, because the walk still needs the table. A null
// value marks the end of the walk, so v is reset before each step and a null stored as a value
// would stop it early.
template <class Obj> void endAll(vsy_HashTable* h, void (*end)(Obj*))
{
    vsy_HashTableInitIter(h);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(h, &key, &v);
        if (!v)
            break;
        end((Obj*)v);
    }
    vsy_HashTableEnd(h);
}

// Gives null when the key is not in the table, which the tests use to show that an object was not
// loaded. Obj must be the type that was inserted, since the cast checks nothing.
template <class Obj> Obj* at(vsy_HashTable* h, int key)
{
    void* v = nullptr;
    vsy_HashTableLookup(h, key, &v);
    return (Obj*)v;
}

int count(vsy_HashTable* h)
{
    int n = 0;
    vsy_HashTableCount(h, &n);
    return n;
}

// Two properties that differ in what they carry: 3 has a name but no character value, 8 has a
// character value but no name. The destructor ends both, so objects taken from the table must not
// be used after it or ended separately.
struct Props
{
    vsy_HashTable* table = vsy_HashTableBegin();
    Props()
    {
        vsy_HashTableInsert(table, 3, shell(3, 0.5, "skin"));
        vis_EProp* e = shell(8, 2.0, nullptr);
        vis_EPropSetValuec(e, 69, "QUAD4");
        vsy_HashTableInsert(table, 8, e);
    }
    ~Props() { endAll(table, vis_EPropEnd); }
};

TEST(VdmPropDef, ElementPropertiesDeclareAndWriteTheSameLayout)
{
    Props props;
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefEProp(lib, props.table);
    // With true the shape text ends in the kind number; without it the text stops before the kind.
    std::vector<std::string> declared = natlib::shapes(lib, true);
    ASSERT_EQ(declared.size(), 7u);
    const char* order[] = {"PROP.FLAG.T", "PROP.INT.T", "PROP.T",     "PROP.HOL.T",
                           "PROP.TYPE.T", "PROP.ID.T",  "PROP.NAME.T"};
    const int kinds[] = {1155, 1153, 1150, 1154, 1152, 1151, 1156};
    for (int i = 0; i < 7; i++)
    {
        // The name runs up to the first space and the kind starts after the last one, so both can
        // be checked without fixing the sizes between them.
        EXPECT_EQ(declared[i].substr(0, declared[i].find(' ')), order[i]);
        EXPECT_EQ(declared[i].substr(declared[i].rfind(' ') + 1), std::to_string(kinds[i]));
    }
    EXPECT_EQ(natlib::attText(lib, 0, "Model"), "Element Properties");
    EXPECT_EQ(natlib::attText(lib, 0, "Description"), "Element Property Type Flag");
    EXPECT_EQ(natlib::attText(lib, 6, "Description"), "Element Property Name");

    MemLib m;
    vdm_DataFunWriteEProp(m.df, props.table);
    std::vector<std::string> written = natlib::shapes(m.lib());
    ASSERT_EQ(written.size(), 7u);
    // the same names and shapes, written in their own order
    for (const std::string& d : declared)
    {
        // Cutting off the last word, the kind, leaves the same form of text as the written shapes
        // have.
        std::string s = d.substr(0, d.rfind(' '));
        EXPECT_NE(std::find(written.begin(), written.end(), s), written.end()) << s;
    }
    EXPECT_EQ(written[0].substr(0, 7), "PROP.T ");
    EXPECT_EQ(natlib::attText(m.lib(), 0, "Model"), "Element Properties");

    // each stream as its length and then the stream, objects in one order
    std::vector<int> flags = m.ints("PROP.FLAG.T");
    // The table's walking order is not assumed: the written ids tell which object comes first, and
    // the expected streams are built in that order.
    std::vector<int> ids = m.ints("PROP.ID.T");
    ASSERT_EQ(ids.size(), 2u);
    Image a = image(at<vis_EProp>(props.table, ids[0]));
    Image b = image(at<vis_EProp>(props.table, ids[1]));
    std::vector<int> expect;
    for (int id : ids)
    {
        // The length goes in first, then the vector grows by n and the save fills those last n
        // entries. For n = 5 an object takes six entries. The pointer is worked out after the
        // resize, which may move the data.
        int n = 0;
        vis_EPropStreamSize(at<vis_EProp>(props.table, id), 0, &n);
        expect.push_back(n);
        expect.resize(expect.size() + n);
        vis_EPropStreamSave(at<vis_EProp>(props.table, id), 0, expect.data() + expect.size() - n);
    }
    EXPECT_EQ(flags, expect);
    std::vector<double> reals = m.doubles("PROP.T");
    // The extra 2 are the two lengths, one ahead of each object's reals; they are stored as
    // doubles because they share the dataset with the values.
    ASSERT_EQ(reals.size(), a.s2.size() + b.s2.size() + 2);
    EXPECT_EQ(reals[0], (double)a.s2.size());
    EXPECT_EQ(m.ints("PROP.TYPE.T"), std::vector<int>({2, 2}));
    std::vector<int> names = m.ints("PROP.NAME.T");
    // A name takes 20 integers of four characters, 80 in all, so two objects need 40.
    ASSERT_EQ(names.size(), 40u);
    // The string takes the whole 80 characters; c_str() in the comparison then ends at the first
    // zero, so padding after the name does not count.
    std::string first((const char*)names.data(), 80);
    EXPECT_EQ(first.c_str(), std::string(ids[0] == 3 ? "skin" : ""));

    // the fill by kind gives the written values
    std::vector<int> fill(flags.size());
    // Integer kinds are filled through the third argument and real kinds through the fourth; the
    // one not used is null.
    vdm_LibraryReadEProp(props.table, 1155, fill.data(), nullptr);
    EXPECT_EQ(fill, flags);
    std::vector<double> rfill(reals.size());
    vdm_LibraryReadEProp(props.table, 1150, nullptr, rfill.data());
    EXPECT_EQ(rfill, reals);
    std::vector<int> hol = m.ints("PROP.HOL.T");
    // A start value of -7 shows up any entry the fill leaves alone, which a zero could hide.
    fill.assign(hol.size(), -7);
    vdm_LibraryReadEProp(props.table, 1154, fill.data(), nullptr);
    EXPECT_EQ(fill, hol);
    vdm_LibraryEnd(lib);
}

TEST(VdmPropDef, ElementPropertiesRoundTrip)
{
    Props props;
    MemLib m;
    vdm_DataFunWriteEProp(m.df, props.table);
    int idst = -1, n = -1;
    vdm_LibrarySearchEProp(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    // The record found is identified by the index of its PROP.T dataset, and that index is what
    // the load takes.
    EXPECT_EQ(idst, m.find("PROP.T"));
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadEProp(m.df, m.lib(), back, idst);
    ASSERT_EQ(count(back), 2);
    for (int id : {3, 8})
    {
        ASSERT_NE(at<vis_EProp>(back, id), nullptr) << id;
        Image a = image(at<vis_EProp>(back, id)), b = image(at<vis_EProp>(props.table, id));
        EXPECT_TRUE(a == b) << id;
    }
    char name[81];
    vis_EPropGetName(at<vis_EProp>(back, 3), name);
    EXPECT_STREQ(name, "skin");
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    endAll(back, vis_EPropEnd);
}

// A foreign library holds PROP datasets with the given integer data; the
// other streams come from the two written properties.
struct Foreign
{
    // All three members are ready before the constructor body runs, so the properties exist when
    // src is written from them. The tests fill m themselves, with spoilt or replaced datasets
    // beside copies from src.
    Props props;
    MemLib src;
    MemLib m;
    Foreign() { vdm_DataFunWriteEProp(src.df, props.table); }
    // Copies one dataset from src into m with its row count and type: type 4 for the reals, 3 for
    // the character datasets and 1 for the other integers. The 40 integers of PROP.NAME.T become
    // 20 rows by 2 columns. With hol false a request for PROP.HOL.T is passed over, so one list of
    // names serves with and without it.
    void copy(const char* name, bool hol = true)
    {
        if (!hol && std::string(name) == "PROP.HOL.T")
            return;
        if (std::string(name) == "PROP.T")
            m.put(name, 1, (int)src.doubles(name).size(), 4, src.doubles(name));
        else
        {
            std::vector<int> v = src.ints(name);
            int nrow = std::string(name) == "PROP.NAME.T" ? 20 : 1;
            int type = std::string(name) == "PROP.HOL.T" || nrow == 20 ? 3 : 1;
            m.put(name, nrow, (int)v.size() / nrow, type, v);
        }
    }
    // The table comes back empty when the search finds no record, and the caller ends it with
    // endAll either way.
    vsy_HashTable* load()
    {
        vsy_HashTable* back = vsy_HashTableBegin();
        int idst = -1, n = 0;
        vdm_LibrarySearchEProp(m.lib(), &idst, &n);
        if (n)
            vdm_LibraryLoadEProp(m.df, m.lib(), back, idst);
        return back;
    }
};

TEST(VdmPropDef, MissingCharacterDatasetStillLoads)
{
    Foreign f;
    for (const char* n : {"PROP.T", "PROP.FLAG.T", "PROP.INT.T", "PROP.HOL.T", "PROP.TYPE.T",
                          "PROP.ID.T", "PROP.NAME.T"})
        f.copy(n, false);
    vsy_HashTable* back = f.load();
    ASSERT_EQ(count(back), 2);
    Image a = image(at<vis_EProp>(back, 3));
    Image b = image(at<vis_EProp>(f.props.table, 3));
    EXPECT_EQ(a.s1, b.s1);
    EXPECT_EQ(a.s2, b.s2);
    EXPECT_EQ(a.name, "skin");
    // the type name of property 8 was a character value: not there now
    char text[81] = "x";
    vis_EPropValueString(at<vis_EProp>(back, 8), 69, text);
    EXPECT_STRNE(text, "QUAD4");
    endAll(back, vis_EPropEnd);
}

TEST(VdmPropDef, FullLengthNamesComeBackTerminated)
{
    Foreign f;
    std::vector<int> names(40);
    // The 80 bytes fill 20 integers, one whole name, so neither name has a terminating zero in the
    // dataset. The load has to supply it, or the first name would run on into the second.
    std::memset(names.data(), 'A', 80);
    std::memset(names.data() + 20, 'B', 80);
    f.m.put("PROP.NAME.T", 20, 2, 3, names);
    for (const char* n :
         {"PROP.T", "PROP.FLAG.T", "PROP.INT.T", "PROP.HOL.T", "PROP.TYPE.T", "PROP.ID.T"})
        f.copy(n);
    vsy_HashTable* back = f.load();
    ASSERT_EQ(count(back), 2);
    // Name columns follow the order of PROP.ID.T, so the first id gets the A name whichever
    // property that is.
    std::vector<int> ids = f.src.ints("PROP.ID.T");
    char name[81];
    vis_EPropGetName(at<vis_EProp>(back, ids[0]), name);
    EXPECT_EQ(std::string(name), std::string(80, 'A'));
    vis_EPropGetName(at<vis_EProp>(back, ids[1]), name);
    EXPECT_EQ(std::string(name), std::string(80, 'B'));
    endAll(back, vis_EPropEnd);
}

TEST(VdmPropDef, IntegerStreamRunningPastItsDatasetIsRefused)
{
    struct Case
    {
        int which;     // object whose integer length is spoilt
        int add;       // added to its stored length
        size_t loaded; // objects that load
    };
    // Spoiling the second length must still leave the first object loaded. Spoiling the first
    // loses both, since the place of the second is only known from the first length. Adding 1 to
    // the last length runs past the dataset by a single entry, the closest case to a valid one.
    for (Case c : {Case{1, 1, 1u}, Case{1, 1000000, 1u}, Case{0, 1 << 30, 0u}, Case{1, -1000, 1u},
                   Case{0, -1000, 0u}})
    {
        Foreign f;
        std::vector<int> ints = f.src.ints("PROP.INT.T");
        // The second object's length lies behind the first length and its values: a first length
        // of 2 puts it at index 3. It has to be worked out before ints[0] is changed.
        size_t second = (size_t)ints[0] + 1;
        size_t pos = c.which == 0 ? 0 : second;
        ints[pos] += c.add;
        // For a negative case the amount does not matter: the stored length becomes exactly -1,
        // whatever it was.
        if (c.add < 0)
            ints[pos] = -1;
        f.m.put("PROP.INT.T", 1, (int)ints.size(), 1, ints);
        for (const char* n :
             {"PROP.T", "PROP.FLAG.T", "PROP.HOL.T", "PROP.TYPE.T", "PROP.ID.T", "PROP.NAME.T"})
            f.copy(n);
        vsy_HashTable* back = f.load();
        EXPECT_EQ((size_t)count(back), c.loaded) << c.which << " " << c.add;
        std::vector<int> ids = f.src.ints("PROP.ID.T");
        if (c.loaded == 1)
        {
            EXPECT_NE(at<vis_EProp>(back, ids[0]), nullptr);
        }
        endAll(back, vis_EPropEnd);
    }
}

TEST(VdmPropDef, OlderFixedFlagLayoutLoadsColumnPerObject)
{
    Foreign f;
    // two materials' worth of a four-row flag table: column i for object i
    std::vector<int> flags = {1, 255, 255, 0, 255, 1, 255, 255};
    // Columns lie one after the other, so object 0 takes {1, 255, 255, 0} and object 1 takes {255,
    // 1, 255, 255}. Reading along the rows instead would mix the two.
    std::vector<int> rows(flags.begin(), flags.end());
    f.m.put("PROP.FLAG.T", 4, 2, 1, rows);
    // no integer or real values in the older form of these two objects
    f.m.put("PROP.INT.T", 1, 2, 1, std::vector<int>{0, 0});
    f.m.put("PROP.T", 1, 2, 4, std::vector<double>{0, 0});
    f.m.put("PROP.TYPE.T", 1, 2, 1, std::vector<int>{2, 2});
    f.m.put("PROP.ID.T", 1, 2, 1, std::vector<int>{5, 6});
    vsy_HashTable* back = f.load();
    ASSERT_EQ(count(back), 2);
    for (int k = 0; k < 2; k++)
    {
        // The reference is built straight from the same four flags. The parameter is set before
        // the stream is loaded, and the loaded object must show the same setting in its fixed
        // member.
        vis_EProp* ref = vis_EPropBegin();
        vis_EPropDef(ref, 2);
        vis_EPropSetParami(ref, 1, 1);
        vis_EPropStreamLoad(ref, 0, 4, flags.data() + 4 * k);
        vis_EProp* got = at<vis_EProp>(back, 5 + k);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->fixed, 1);
        Image a = image(got), b = image(ref);
        EXPECT_EQ(a.s0, b.s0) << k;
        vis_EPropEnd(ref);
    }
    // the two objects got different columns
    EXPECT_NE(image(at<vis_EProp>(back, 5)).s0, image(at<vis_EProp>(back, 6)).s0);
    endAll(back, vis_EPropEnd);
}

TEST(VdmPropDef, SinglePrecisionRealDatasetIsNoPropertyRecord)
{
    MemLib m;
    // Type 2 marks single precision here, where the property tests above store PROP.T with type 4.
    // The name alone must not make it a property record.
    m.put("PROP.T", 1, 3, 2, std::vector<float>{1, 2, 3});
    int idst = -1, n = -1;
    vdm_LibrarySearchEProp(m.lib(), &idst, &n);
    EXPECT_EQ(n, 0);
    MemLib empty;
    m.put("X.N", 3, 1, 2, std::vector<float>{1, 2, 3});
    vdm_LibrarySearchEProp(empty.lib(), &idst, &n);
    EXPECT_EQ(n, 0);
}

TEST(VdmPropDef, MaterialsRoundTripWithoutNames)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    for (int id : {1, 2, 9})
    {
        vis_MProp* p = vis_MPropBegin();
        vis_MPropDef(p, 1);
        vis_MPropSetId(p, id);
        // Scaling by the id gives the three materials different values, so objects loaded under
        // the wrong id would not compare equal.
        vis_MPropSetValued(p, 1, 2.1e5 * id);
        vis_MPropSetValued(p, 2, 0.3);
        vis_MPropSetName(p, "steel");
        vsy_HashTableInsert(table, id, p);
    }
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefMProp(lib, table);
    std::vector<std::string> declared = natlib::shapes(lib, true);
    ASSERT_EQ(declared.size(), 6u);
    EXPECT_EQ(declared[0].substr(0, 12), "MATL.FLAG.T ");
    // The text reads 60 entries in 20 rows and 3 columns, type 3, kind 1136: one 80-character name
    // for each of the three materials.
    EXPECT_EQ(declared[5], "MATL.NAME.T 60 20 3 3 1136");
    vdm_LibraryEnd(lib);

    MemLib m;
    vdm_DataFunWriteMProp(m.df, table);
    // An index of -1 means the dataset is absent. Names are declared above but not written, so the
    // load has nothing to take them from.
    EXPECT_EQ(m.find("MATL.NAME.T"), -1);
    EXPECT_EQ(m.find("MATL.HOL.T"), -1);
    int idst = -1, n = 0;
    vdm_LibrarySearchMProp(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadMProp(m.df, m.lib(), back, idst);
    ASSERT_EQ(count(back), 3);
    for (int id : {1, 2, 9})
    {
        Image a = image(at<vis_MProp>(back, id)), b = image(at<vis_MProp>(table, id));
        EXPECT_EQ(a.name, "");
        // The name is known to be lost, so it is blanked on the original side and the comparison
        // covers everything else.
        b.name = "";
        EXPECT_TRUE(a == b) << id;
    }
    endAll(back, vis_MPropEnd);
    endAll(table, vis_MPropEnd);
}

TEST(VdmPropDef, SolutionPropertiesKeepTheirOrder)
{
    vsy_List* list = vsy_ListBegin();
    // The classes are out of order on purpose of the check: a list sorted by class on the way
    // would come back as 1, 3, 7.
    const int classes[] = {3, 1, 7};
    for (int i = 0; i < 3; i++)
    {
        vis_SProp* s = vis_SPropBegin();
        vis_SPropDef(s, classes[i]);
        vis_SPropSetValuei(s, 1, 10 + i);
        vsy_ListInsert(list, i, s);
    }
    MemLib m;
    vdm_DataFunWriteSProp(m.df, list);
    // Stored ids count from 1 while list positions count from 0, so position 0 is written as id 1
    // and must come back at position 0.
    EXPECT_EQ(m.ints("SOLN.ID.T"), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(m.ints("SOLN.TYPE.T"), std::vector<int>({3, 1, 7}));
    EXPECT_EQ(m.find("SOLN.NAME.T"), -1);
    int idst = -1, n = 0;
    vdm_LibrarySearchSProp(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vsy_List* back = vsy_ListBegin();
    vdm_LibraryLoadSProp(m.df, m.lib(), back, idst);
    for (int i = 0; i < 3; i++)
    {
        void* a = nullptr;
        void* b = nullptr;
        vsy_ListLookup(back, i, &a);
        vsy_ListLookup(list, i, &b);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_TRUE(image((vis_SProp*)a) == image((vis_SProp*)b)) << i;
    }
    // The lambdas capture nothing, so they convert to plain function pointers. They end the
    // objects while the lists can still be walked; the lists go afterwards.
    vsy_ListForEach(back, [](void* p) { vis_SPropEnd((vis_SProp*)p); });
    vsy_ListForEach(list, [](void* p) { vis_SPropEnd((vis_SProp*)p); });
    vsy_ListEnd(back);
    vsy_ListEnd(list);
}

TEST(VdmPropDef, FunctionColumnsAndRoundTrip)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    vis_TCurve* c = vis_TCurveBegin();
    vis_TCurveDef(c, 0, 2);
    const double t[] = {0, 1, 3};
    // Two values per point, point by point: (0, 10) at 0, (1, 20) at 1 and (5, 50) at 3.
    const double f[] = {0, 10, 1, 20, 5, 50};
    vis_TCurveSetPWLineardv(c, 3, t, f);
    // factors other than 1 and 0: a column of evaluated values would apply
    // them twice after the load
    vis_TCurveSetFactord(c, 1, 2.0);
    vis_TCurveSetFactord(c, 2, 0.5);
    vis_TCurveSetFactord(c, 4, 0.25);
    vsy_HashTableInsert(table, 4, c);
    vis_TCurve* k = vis_TCurveBegin();
    // A curve without points shares the dataset with the larger one, so its column is as tall as
    // the tallest curve needs.
    vis_TCurveDef(k, 1, 1);
    vsy_HashTableInsert(table, 11, k);

    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefTCurve(lib, table);
    std::vector<std::string> declared = natlib::shapes(lib, true);
    ASSERT_EQ(declared.size(), 4u);
    // The 13 rows are four factors, three abscissas and 3 * 2 values; two curves make 26 entries.
    EXPECT_EQ(declared[0], "FUNC.T 26 13 2 4 1180");
    EXPECT_EQ(declared[1], "FUNC.INT.T 4 2 2 1 1183");
    vdm_LibraryEnd(lib);

    MemLib m;
    vdm_DataFunWriteTCurve(m.df, table);
    std::vector<double> col = m.doubles("FUNC.T");
    ASSERT_EQ(col.size(), 26u);
    std::vector<int> ids = m.ints("FUNC.ID.T");
    // The curve with id 4 may come first or second in the table's order, so its column starts at 0
    // or at 13.
    size_t at0 = ids[0] == 4 ? 0 : 13;
    // Factor 3 was never set and is stored as 1. The points follow unscaled: the abscissas 0, 1, 3
    // and then the values as they were given.
    EXPECT_EQ(std::vector<double>(col.begin() + at0, col.begin() + at0 + 13),
              std::vector<double>({2, 0.5, 1, 0.25, 0, 1, 3, 0, 10, 1, 20, 5, 50}));
    std::vector<double> fill(26);
    vdm_LibraryReadTCurve(table, 1180, nullptr, fill.data());
    EXPECT_EQ(fill, col);

    int idst = -1, n = 0;
    vdm_LibrarySearchTCurve(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadTCurve(m.df, m.lib(), back, idst);
    ASSERT_EQ(count(back), 2);
    vis_TCurve* got = at<vis_TCurve>(back, 4);
    ASSERT_NE(got, nullptr);
    // The places lie between the given abscissas, so the test also covers interpolation with the
    // factors applied. Two values at each of three places fill the six results.
    const double x[] = {0.5, 2.0, 2.9};
    double want[6], have[6];
    vis_TCurveEvaldv(c, 3, x, want);
    vis_TCurveEvaldv(got, 3, x, have);
    for (int i = 0; i < 6; i++)
        EXPECT_DOUBLE_EQ(have[i], want[i]) << i;
    int type = -1, nval = -1;
    vis_TCurveInq(at<vis_TCurve>(back, 11), &type, &nval);
    EXPECT_EQ(type, 1);
    endAll(back, vis_TCurveEnd);
    endAll(table, vis_TCurveEnd);
}

TEST(VdmPropDef, FunctionColumnTooShortForItsPointsIsSkipped)
{
    MemLib m;
    // curve 1 claims 5 points of 2 values in columns of 13
    m.put("FUNC.T", 13, 2, 4, std::vector<double>(26, 1.0));
    // Each column holds the value count and then the point count. Curve 1 needs 4 + 5 + 5 * 2 = 19
    // rows and does not fit in 13; curve 2 needs 4 + 2 + 2 * 1 = 8 and does.
    m.put("FUNC.INT.T", 2, 2, 1, std::vector<int>{2, 5, 1, 2});
    m.put("FUNC.TYPE.T", 1, 2, 1, std::vector<int>{0, 0});
    m.put("FUNC.ID.T", 1, 2, 1, std::vector<int>{1, 2});
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadTCurve(m.df, m.lib(), back, m.find("FUNC.T"));
    EXPECT_EQ(count(back), 1);
    EXPECT_EQ(at<vis_TCurve>(back, 1), nullptr);
    EXPECT_NE(at<vis_TCurve>(back, 2), nullptr);
    endAll(back, vis_TCurveEnd);
}
// A curve's value count sizes its work values on the load: it is bounded by
// the column (13 rows here) whatever its point count, a count of 0 points
// included, so a short file cannot ask for gigabytes.
TEST(VdmPropDef, FunctionValueCountsBoundedByTheColumn)
{
    // With points a curve needs 4 + npts * (1 + nval) rows: 2 and 3 give 12 and fit, 2 and 4 give
    // 14 and do not. Without points it needs 4 + nval, so 9 fits exactly and 10 is one too many.
    // The INT_MAX rows would overflow a 32-bit sum or product.
    const struct
    {
        int npts, nval;
        bool loads;
    } cases[] = {
        {0, 1, true},
        {0, 9, true}, // four factors and nine values fill the column
        {0, 10, false},
        {0, 1000000, false},
        {0, INT_MAX, false},
        {1, 8, true}, // factors, one abscissa and eight ordinates
        {1, 9, false},
        {1, INT_MAX, false},
        {2, 3, true},
        {2, 4, false},
        {INT_MAX, INT_MAX, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "npts " << k.npts << " nval " << k.nval);
        MemLib m;
        std::vector<double> col(13, 0.0);
        col[2] = 1.0;
        // The rows after the four factors rise steadily, so the two-point case has the increasing
        // abscissas 4 and 5.
        for (int i = 4; i < 13; i++)
            col[(size_t)i] = i;
        m.put("FUNC.T", 13, 1, 4, col);
        m.put("FUNC.INT.T", 2, 1, 1, std::vector<int>{k.nval, k.npts});
        m.put("FUNC.TYPE.T", 1, 1, 1, std::vector<int>{0});
        m.put("FUNC.ID.T", 1, 1, 1, std::vector<int>{7});
        vsy_HashTable* back = vsy_HashTableBegin();
        vdm_LibraryLoadTCurve(m.df, m.lib(), back, m.find("FUNC.T"));
        vis_TCurve* got = at<vis_TCurve>(back, 7);
        EXPECT_EQ(got != nullptr, k.loads);
        EXPECT_EQ(count(back), k.loads ? 1 : 0);
        // A refused curve has no counts to check; an accepted one must keep exactly the counts
        // from the dataset.
        if (got)
        {
            int type = -1, nval = -1, npts = -1;
            vis_TCurveInq(got, &type, &nval);
            vis_TCurveNum(got, &npts);
            EXPECT_EQ(nval, k.nval);
            EXPECT_EQ(npts, k.npts);
        }
        endAll(back, vis_TCurveEnd);
    }
}

// The writer keeps a column tall enough for a curve without points, so its
// own output loads back whole.
TEST(VdmPropDef, FunctionWithoutPointsRoundTrips)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    vis_TCurve* c = vis_TCurveBegin();
    vis_TCurveDef(c, 1, 6);
    vis_TCurveSetFactord(c, 1, 3.0);
    vsy_HashTableInsert(table, 5, c);
    MemLib m;
    vdm_DataFunWriteTCurve(m.df, table);
    // Four factors and six values make 10 rows, although the curve has no points; four rows would
    // make the load refuse it.
    EXPECT_EQ(m.doubles("FUNC.T").size(), 10u);
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadTCurve(m.df, m.lib(), back, m.find("FUNC.T"));
    vis_TCurve* got = at<vis_TCurve>(back, 5);
    ASSERT_NE(got, nullptr);
    int type = -1, nval = -1;
    vis_TCurveInq(got, &type, &nval);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(nval, 6);
    double f = 0;
    vis_TCurveGetFactord(got, 1, &f);
    EXPECT_EQ(f, 3.0);
    endAll(back, vis_TCurveEnd);
    endAll(table, vis_TCurveEnd);
}
} // namespace test_vdm_propdef
