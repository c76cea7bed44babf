/*
 * Reads Nastran decks through a vdm_NASFil behind a vdm_DataFun and checks the material properties
 * and temperature curves that come out. writeDeck wraps the cards under test in a minimal model,
 * Loaded opens the file and fills one hash table of materials and one of curves, both keyed by id,
 * and small accessors fetch values by property type number. Tests check the err field first,
 * because a failed open leaves both tables empty. Most expected numbers are defaults or
 * conversions worked out from the cards, and one test uses real decks instead.
 */
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_nasfil.h"
#include "vdm_propdef.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_nasmat
{
std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

// The bulk text must end in a newline, since ENDDATA follows it directly. Grids 1 and 2 and
// element 1 are taken, so added cards need other ids.
std::string writeDeck(const std::string& name, const std::string& bulk)
{
    std::string path = testing::TempDir() + "nasmat_" + name + ".bdf";
    // The stream is a temporary, so the file is flushed and closed before the path is returned;
    // binary mode keeps the line ends the same on each platform.
    std::ofstream(path, std::ios::binary)
        << "BEGIN BULK\n"
           "GRID    1               0.      0.      0.\n"
           "GRID    2               1.      0.      0.\n"
           "CROD    1       1       1       2\n"
        << bulk << "ENDDATA\n";
    return path;
}

// Has the void pointer signature vsy_HashTableForEach calls with, as does freeCurve.
void freeMat(void* v)
{
    vis_MPropEnd((vis_MProp*)v);
}

void freeCurve(void* v)
{
    vis_TCurveEnd((vis_TCurve*)v);
}

// A deck opened through the function table; its materials and curves are
// read back through the reader's datasets, as the library manager does.
struct Loaded
{
    // The four handles are made before the constructor body runs, so its early return still leaves
    // the destructor valid objects to end.
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vsy_HashTable* mats = vsy_HashTableBegin();
    vsy_HashTable* curves = vsy_HashTableBegin();
    int err = 0;
    // Connects the reader to the function table before the open, which goes through that table. A
    // search that counts no dataset skips its load and leaves the hash table empty.
    explicit Loaded(const std::string& path)
    {
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 18);
        err = vdm_DataFunError(df);
        if (err)
            return;
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(df, &lib);
        int idst = -1, count = 0;
        vdm_LibrarySearchMProp(lib, &idst, &count);
        if (count)
            vdm_LibraryLoadMProp(df, lib, mats, idst);
        // Cleared so that the count of the material search cannot decide whether curves are
        // loaded.
        count = 0;
        vdm_LibrarySearchTCurve(lib, &idst, &count);
        if (count)
            vdm_LibraryLoadTCurve(df, lib, curves, idst);
    }
    // Frees the materials and curves before the tables that hold their pointers, and the function
    // table before the reader it was filled from. Pointers got from mat() and curve() end with
    // this object.
    ~Loaded()
    {
        vsy_HashTableForEach(mats, freeMat);
        vsy_HashTableEnd(mats);
        vsy_HashTableForEach(curves, freeCurve);
        vsy_HashTableEnd(curves);
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    int numMats()
    {
        int n = 0;
        vsy_HashTableCount(mats, &n);
        return n;
    }
    vis_MProp* mat(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(mats, id, &v);
        return (vis_MProp*)v;
    }
    vis_TCurve* curve(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(curves, id, &v);
        return (vis_TCurve*)v;
    }
};

// Tells a property never stored from one stored as zero, which reading the value alone could not.
bool isSet(vis_MProp* m, int type)
{
    int f = 0;
    vis_MPropValueFlag(m, type, &f);
    return f != 0;
}

// The call is not told the length, so n must cover all the values of the type, even where a test
// looks at only the first. The -999 filler exposes entries left unwritten.
std::vector<double> values(vis_MProp* m, int type, int n)
{
    std::vector<double> v(n, -999.0);
    vis_MPropValueDouble(m, type, v.data());
    return v;
}

// Id of the curve bound to a property; 0 means that it is a plain number.
int refId(vis_MProp* m, int type)
{
    int id = 0;
    vis_MPropValueId(m, type, &id);
    return id;
}

int mtype(vis_MProp* m)
{
    int t = -1;
    vis_MPropInq(m, &t);
    return t;
}

TEST(NASMat, MaterialCardsStoreTheirValues)
{
    // Cards use fields of eight columns, so the blanks in these strings decide which field a value
    // falls in. A real may drop its exponent letter: 7.8-9 is 7.8e-9.
    Loaded d(writeDeck("cards",
                       // E from G and NU; MAT4 of the same id joins it and its
                       // blank density leaves the structural one alone
                       "MAT1    1               80000.  0.25    7.8-9\n"
                       "MAT4    1       45.     460.\n"
                       // NU from E and G
                       "MAT1    2       200000. 80000.\n"
                       // blank G1Z and G2Z take G12; E3 is 1
                       "MAT8    3       135000. 8800.   .3      4470.                   1.6-9\n"
                       // blank EZ: no third ratio can be formed
                       "MAT3    4       100.    200.            .1      .2      .3\n"
                       "MAT3    5       100.    200.    50.     .1      .2      .3\n"
                       // G55, G66 blank take G44
                       "MAT9    6       1.      2.      3.      4.      5.      6.      7.\n"
                       "        8.      9.      10.     11.     12.     13.     14.     15.\n"
                       "        16.     17.     18.                             .5\n"
                       "MATHP   7       1.      .5\n"
                       "MAT10   8       2.2+3   1.-9    1500.\n"
                       // alone, a blank thermal density is 1
                       "MAT4    10      45.     460.\n"
                       "MAT5    2       1.      2.      3.      4.      5.      6.      7.\n"
                       // MAT11: the kit's order is xy, yz, zx
                       "MAT11   9       1.      2.      3.      .12     .13     .23     12.\n"
                       "        13.     23.\n"));
    ASSERT_EQ(d.err, 0);
    // Twelve cards fill ten ids, because the MAT4 on 1 and the MAT5 on 2 join materials that
    // already exist.
    EXPECT_EQ(d.numMats(), 10);

    vis_MProp* m1 = d.mat(1);
    ASSERT_NE(m1, nullptr);
    // E = 2 G (1 + NU) = 2 x 80000 x 1.25.
    EXPECT_DOUBLE_EQ(values(m1, 1, 1)[0], 200000.0);
    EXPECT_DOUBLE_EQ(values(m1, 2, 1)[0], 0.25);
    EXPECT_DOUBLE_EQ(values(m1, 0, 1)[0], 7.8e-9);
    EXPECT_DOUBLE_EQ(values(m1, 19, 1)[0], 45.0);
    EXPECT_DOUBLE_EQ(values(m1, 20, 1)[0], 460.0);

    vis_MProp* m2 = d.mat(2);
    ASSERT_NE(m2, nullptr);
    // NU = E / (2 G) - 1 = 200000 / 160000 - 1.
    EXPECT_DOUBLE_EQ(values(m2, 2, 1)[0], 0.25);
    // the MAT5 on it turned it anisotropic and kept its modulus
    EXPECT_EQ(mtype(m2), 3);
    EXPECT_DOUBLE_EQ(values(m2, 1, 1)[0], 200000.0);
    // The card gives the conductivities by rows, xx xy xz yy yz zz; they are stored by columns of
    // the upper triangle, xx xy yy xz yz zz, so the third and fourth change places.
    EXPECT_EQ(values(m2, 26, 6), (std::vector<double>{1, 2, 4, 3, 5, 6}));
    // Neither the MAT1 nor the MAT5 gives a density, so the thermal default of 1 applies here,
    // unlike in material 1.
    EXPECT_DOUBLE_EQ(values(m2, 0, 1)[0], 1.0);

    vis_MProp* m3 = d.mat(3);
    ASSERT_NE(m3, nullptr);
    EXPECT_EQ(mtype(m3), 2);
    EXPECT_EQ(values(m3, 7, 3), (std::vector<double>{135000.0, 8800.0, 1.0}));
    EXPECT_EQ(values(m3, 9, 3), (std::vector<double>{4470.0, 4470.0, 4470.0}));
    EXPECT_EQ(values(m3, 8, 3), (std::vector<double>{0.3, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(values(m3, 0, 1)[0], 1.6e-9);

    vis_MProp* m4 = d.mat(4);
    ASSERT_NE(m4, nullptr);
    std::vector<double> nu4 = values(m4, 8, 3);
    EXPECT_EQ(nu4, (std::vector<double>{0.1, 0.2, 0.0}));
    vis_MProp* m5 = d.mat(5);
    ASSERT_NE(m5, nullptr);
    // The card's ratio is zx and the stored one xz, hence the factor EX / EZ, which gives 0.6.
    EXPECT_DOUBLE_EQ(values(m5, 8, 3)[2], 0.3 * 100.0 / 50.0);

    vis_MProp* m6 = d.mat(6);
    ASSERT_NE(m6, nullptr);
    // The 21 terms are the upper triangle by columns, so diagonal term k sits at k (k + 1) / 2 -
    // 1: G44 at 9, G55 at 14, G66 at 20.
    std::vector<double> d6 = values(m6, 11, 21);
    EXPECT_DOUBLE_EQ(d6[0], 1.0);   // G11
    EXPECT_DOUBLE_EQ(d6[1], 2.0);   // G12
    EXPECT_DOUBLE_EQ(d6[2], 7.0);   // G22
    EXPECT_DOUBLE_EQ(d6[9], 16.0);  // G44
    EXPECT_DOUBLE_EQ(d6[14], 16.0); // G55 from G44
    EXPECT_DOUBLE_EQ(d6[20], 16.0); // G66 from G55
    EXPECT_DOUBLE_EQ(values(m6, 0, 1)[0], 0.5);

    vis_MProp* m7 = d.mat(7);
    ASSERT_NE(m7, nullptr);
    EXPECT_EQ(mtype(m7), 4);
    // The blank D1 defaults to 1000 x (A10 + A01) = 1000 x 1.5.
    EXPECT_DOUBLE_EQ(values(m7, 30, 6)[0], 1500.0);
    std::vector<double> c7 = values(m7, 29, 27);
    EXPECT_DOUBLE_EQ(c7[0], 1.0);
    EXPECT_DOUBLE_EQ(c7[1], 0.5);
    // A blank density with no thermal card has to stay unset.
    EXPECT_FALSE(isSet(m7, 0));
    int order = 0;
    vis_MPropValueInteger(m7, 31, &order);
    EXPECT_EQ(order, 1);

    vis_MProp* m8 = d.mat(8);
    ASSERT_NE(m8, nullptr);
    EXPECT_DOUBLE_EQ(values(m8, 27, 1)[0], 2200.0);
    EXPECT_DOUBLE_EQ(values(m8, 28, 1)[0], 1500.0);

    vis_MProp* m10 = d.mat(10);
    ASSERT_NE(m10, nullptr);
    EXPECT_DOUBLE_EQ(values(m10, 0, 1)[0], 1.0);

    vis_MProp* m9 = d.mat(9);
    ASSERT_NE(m9, nullptr);
    EXPECT_EQ(values(m9, 8, 3), (std::vector<double>{0.12, 0.23, 0.13}));
    EXPECT_EQ(values(m9, 9, 3), (std::vector<double>{12.0, 23.0, 13.0}));
}

TEST(NASMat, TemperatureTablesBecomeCurveReferences)
{
    Loaded d(writeDeck("tables",
                       "MAT1    1       200000.         .3\n"
                       "MATT1   1       7\n"
                       "TABLEM1 7\n"
                       "        0.      1.      100.    2.      ENDT\n"
                       // TABLEM2 takes the material's E as its scale
                       "MAT1    2       70000.          .33\n"
                       "MATT1   2       8\n"
                       "TABLEM2 8       20.\n"
                       "        0.      1.      10.     .5      ENDT\n"
                       // EX tabulated: a three-component curve under the next id
                       "MAT3    3       100.    200.    50.     .1      .2      .3\n"
                       "MATT3   3       7\n"
                       // a missing table ends the binding: the value stays a number
                       "MAT1    4       1000.           .3\n"
                       "MATT1   4       99\n"
                       // no temperature card for shell orthotropic materials
                       "MAT8    5       1.      2.      .3      4.\n"
                       "MATT8   5       7\n"));
    ASSERT_EQ(d.err, 0);
    vis_MProp* m1 = d.mat(1);
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(refId(m1, 1), 7);
    // The MATT1 names a table for E only, so the Poisson ratio stays a number.
    EXPECT_EQ(refId(m1, 2), 0);
    vis_TCurve* t7 = d.curve(7);
    ASSERT_NE(t7, nullptr);
    int npts = 0;
    vis_TCurveNum(t7, &npts);
    EXPECT_EQ(npts, 2);
    // Halfway between (0, 1) and (100, 2) the curve gives 1.5: a TABLEM1 holds the property itself
    // and is not scaled by the card's 200000.
    double x = 50.0, y = 0.0;
    vis_TCurveEvaldv(t7, 1, &x, &y);
    EXPECT_DOUBLE_EQ(y, 1.5);

    vis_MProp* m2 = d.mat(2);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(refId(m2, 1), 8);
    vis_TCurve* t8 = d.curve(8);
    ASSERT_NE(t8, nullptr);
    // Factor 1 is the scale on the ordinates, factor 4 the shift of the abscissa from the TABLEM2
    // card.
    double scale = 0.0, offset = 0.0;
    vis_TCurveGetFactord(t8, 1, &scale);
    vis_TCurveGetFactord(t8, 4, &offset);
    EXPECT_DOUBLE_EQ(scale, 70000.0);
    EXPECT_DOUBLE_EQ(offset, 20.0);

    vis_MProp* m3 = d.mat(3);
    ASSERT_NE(m3, nullptr);
    // The largest table id in the deck is 8, so the merged curve gets 9; the 99 named by a MATT1
    // is no table and does not count.
    int merged = refId(m3, 7);
    EXPECT_EQ(merged, 9);
    vis_TCurve* tm = d.curve(merged);
    ASSERT_NE(tm, nullptr);
    int ctype = 0, nval = 0;
    vis_TCurveInq(tm, &ctype, &nval);
    EXPECT_EQ(nval, 3);
    // Only EX has a table, so the first component is 2 from table 7, while 200 and 50 are carried
    // along as constants.
    double at = 100.0, f3[3] = {0, 0, 0};
    vis_TCurveEvaldv(tm, 1, &at, f3);
    EXPECT_DOUBLE_EQ(f3[0], 2.0);
    EXPECT_DOUBLE_EQ(f3[1], 200.0);
    EXPECT_DOUBLE_EQ(f3[2], 50.0);

    vis_MProp* m4 = d.mat(4);
    ASSERT_NE(m4, nullptr);
    EXPECT_EQ(refId(m4, 1), 0);
    EXPECT_DOUBLE_EQ(values(m4, 1, 1)[0], 1000.0);

    vis_MProp* m5 = d.mat(5);
    ASSERT_NE(m5, nullptr);
    EXPECT_EQ(refId(m5, 7), 0);
    // The MATT8 is the one card counted as not recognised.
    int unrec = 0;
    vdm_NASFilGetInteger(d.nas, -1, &unrec);
    EXPECT_EQ(unrec, 1);
}

TEST(NASMat, RealDecksHoldTheMaterialsOfTheIndependentReader)
{
    struct Case
    {
        const char* path;
        int count;
        int mid;
        // A rho of 0 means that the deck gives no density, so the test then expects the property
        // to be unset.
        double e, nu, rho;
    } cases[] = {
        {"d173_64bit/d173.bdf", 3, 101, 70000.0, 0.33, 2.8e-6},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf", 1, 1, 2.9e7, 0.32,
         0.283},
        {"unit_pload4_chexa/chexa.bdf", 1, 1, 3.0e7, 0.3, 0.0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.path);
        Loaded d(dataDir() + k.path);
        // A failed ASSERT leaves the whole test, so the decks after it are not tried; the trace
        // names the one that failed.
        ASSERT_EQ(d.err, 0);
        EXPECT_EQ(d.numMats(), k.count);
        vis_MProp* m = d.mat(k.mid);
        ASSERT_NE(m, nullptr);
        EXPECT_DOUBLE_EQ(values(m, 1, 1)[0], k.e);
        EXPECT_DOUBLE_EQ(values(m, 2, 1)[0], k.nu);
        EXPECT_EQ(isSet(m, 0), k.rho != 0.0);
        if (k.rho != 0.0)
        {
            EXPECT_DOUBLE_EQ(values(m, 0, 1)[0], k.rho);
        }
    }
}
} // namespace test_vdm_nasmat

namespace test_vdm_nasmat
{
// In a plane model the Poisson ratios are bound with the moduli: the third
// ratio is scaled by the first modulus over the third at each abscissa.
TEST(NASMat, PlaneModelsBindPoissonRatiosWithTheModuli)
{
    // The CQUADX4 is what makes the model plane. The MATT3 tabulates EX by table 7 and the first
    // ratio by table 8; its other fields are blank.
    Loaded d(writeDeck("plane",
                       "GRID    3               1.      1.      0.\n"
                       "GRID    4               0.      1.      0.\n"
                       "CQUADX4 2       1       1       2       3       4\n"
                       "MAT3    3       100.    200.    50.     .1      .2      .3\n"
                       "MATT3   3       7                       8\n"
                       "TABLEM1 7\n"
                       "        0.      1.      100.    2.      ENDT\n"
                       "TABLEM1 8\n"
                       "        0.      .1      100.    .2      ENDT\n"));
    ASSERT_EQ(d.err, 0);
    vis_MProp* m = d.mat(3);
    ASSERT_NE(m, nullptr);
    // New ids count on from the largest table, 8: the moduli take 9 and the ratios 10.
    int moduli = refId(m, 7), ratios = refId(m, 8);
    EXPECT_EQ(moduli, 9);
    EXPECT_EQ(ratios, 10);
    vis_TCurve* t = d.curve(ratios);
    ASSERT_NE(t, nullptr);
    int type = 0, nval = 0;
    vis_TCurveInq(t, &type, &nval);
    EXPECT_EQ(nval, 3);
    // 100 is the last abscissa of both tables, so they give 2 and 0.2 without interpolation.
    double x = 100.0, f[3] = {0, 0, 0};
    vis_TCurveEvaldv(t, 1, &x, f);
    // The first 0.2 comes from table 8, the second is the constant on the MAT3 card.
    EXPECT_DOUBLE_EQ(f[0], 0.2);
    EXPECT_DOUBLE_EQ(f[1], 0.2);
    // the stored third ratio 0.3 x 100 / 50 = 0.6, times E1 / E3 = 2 / 50
    EXPECT_NEAR(f[2], 0.6 * 2.0 / 50.0, 1e-12);
}
} // namespace test_vdm_nasmat
