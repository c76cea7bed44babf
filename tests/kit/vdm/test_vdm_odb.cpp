// The output-database side of vdm_ABALib: open, open counts, release and
// upgrade, driven through the in-memory backend of odb_double.h.
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abalib.h"
#include "vdm_odb.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_odb
{
using odbdouble::Double;
using odbdouble::Throw;

// a database holding one truss of two nodes
odbdouble::FakeDatabase& simple(Double& d, const std::string& path,
                                const std::string& version = "prod x 2024")
{
    odbdouble::FakeDatabase& db = d.add(path, version);
    db.m_root.addInstance("PART-1-1")
        .addNode(1, 0, 0, 0)
        .addNode(2, 1, 0, 0)
        .addElement(1, "T3D2", {1, 2});
    return db;
}

// every test starts from the table the library is built with
class VdmOdb : public odbtest::Fixture
{
  protected:
    vdm_ABALib* open(const char* path, int status = 1, int convention = 0)
    {
        return openLib(path, convention, status);
    }
    static int upgradeFlag(vdm_ABALib* lib)
    {
        int v = -5;
        vdm_ABALibGetInteger(lib, -1, &v);
        return v;
    }
};

TEST_F(VdmOdb, WithoutDatabaseSupportEveryOpenFailsAndLeavesTheCallerAsItWas)
{
    kittest::ReportCapture cap;
    std::fesetround(FE_UPWARD);
    vdm_ABALib* lib = open("model.odb");
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vdm_odbOpen");
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text,
              "Cannot open file model.odb: output database support not built");
    EXPECT_EQ(lib->opentype, 0);
    EXPECT_EQ(upgradeFlag(lib), 0);
    EXPECT_EQ(vdm_odbOpenCount("model.odb"), 0);
    vdm_ABALibClose(lib);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_OPERATION); // it stayed closed
    std::fesetround(FE_TONEAREST);
}

// The library's start changes the rounding mode; the caller's comes back
// after every call, and a failed open leaves no user so the library stops.
TEST_F(VdmOdb, CallersRoundingModeIsBackAfterOpenReadAndClose)
{
    Double d;
    simple(d, "a.odb");
    d.failOpen("gone.odb", Throw::Api, "Cannot open file gone.odb");
    std::fesetround(FE_UPWARD);
    vdm_ABALib* bad = open("gone.odb");
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(vdm_ABALibError(bad), SYS_ERROR_FILE);
    EXPECT_EQ(d.count("initialize"), 1);
    EXPECT_EQ(d.count("finalize"), 1);

    vdm_ABALib* lib = open("a.odb");
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(d.count("initialize"), 2);
    // a read now fills the dataset: the buffer takes its whole length
    char name[256] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_ABALibInqDataset(lib, 0, name, &lrec, &nrow, &ncol, &type);
    ASSERT_GT(lrec, 0);
    std::vector<double> v((size_t)lrec * 2);
    vdm_ABALibReadDataset(lib, 0, v.data());
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    vdm_ABALibClose(lib);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(d.count("close a.odb"), 1);
    EXPECT_EQ(d.count("finalize"), 2);
    std::fesetround(FE_TONEAREST);
}

TEST_F(VdmOdb, TwoObjectsOnOnePathShareTheDatabaseUntilTheLastCloses)
{
    Double d;
    simple(d, "a.odb");
    vdm_ABALib* one = open("a.odb");
    EXPECT_EQ(vdm_odbOpenCount("a.odb"), 11);
    vdm_ABALib* two = open("a.odb");
    EXPECT_EQ(vdm_odbOpenCount("a.odb"), 12);
    vdm_ABALibClose(one);
    EXPECT_EQ(vdm_odbOpenCount("a.odb"), 11);
    EXPECT_EQ(d.count("close a.odb"), 0);
    EXPECT_EQ(d.count("finalize"), 0);
    vdm_ABALibClose(two);
    EXPECT_EQ(d.count("close a.odb"), 1);
    EXPECT_EQ(vdm_odbOpenCountsExist(), 0);
    EXPECT_EQ(d.count("finalize"), 1);
}

TEST_F(VdmOdb, KeepOpenModeLeavesTheDatabaseOpenButStillDropsTheCount)
{
    Double d;
    simple(d, "a.odb");
    vdm_ABALib* lib = open("a.odb");
    vdm_ABALibSetMode(lib, 3, 1);
    vdm_ABALibClose(lib);
    EXPECT_EQ(d.count("close a.odb"), 0);
    EXPECT_EQ(vdm_odbOpenCountsExist(), 0);
}

// Closing reports nothing, even when the database's own close throws.
TEST_F(VdmOdb, AThrowingCloseStaysInside)
{
    for (Throw how : {Throw::Api, Throw::Std, Throw::Foreign})
    {
        Double d;
        simple(d, "a.odb").m_closeThrow = how;
        vdm_ABALib* lib = open("a.odb");
        kittest::ReportCapture cap;
        vdm_ABALibClose(lib);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(d.count("close a.odb"), 1);
        EXPECT_EQ(vdm_odbOpenCountsExist(), 0);
    }
}

TEST_F(VdmOdb, AFailedOpenLeavesEveryOtherCountAlone)
{
    Double d;
    simple(d, "a.odb");
    vdm_ABALib* good = open("a.odb");
    vdm_ABALib* bad = open("b.odb"); // not declared: the double throws
    EXPECT_EQ(vdm_ABALibError(bad), SYS_ERROR_FILE);
    EXPECT_EQ(vdm_odbOpenCount("a.odb"), 11);
    EXPECT_EQ(vdm_odbOpenCount("b.odb"), 0);
    EXPECT_EQ(vdm_odbOpenCountsExist(), 1);
    vdm_ABALibClose(good);
    EXPECT_EQ(d.count("close a.odb"), 1);
}

// A database to be written whose model never was is not in the counts; its
// release must not store a count below the absent value, or the next open
// of that path would never close its database.
TEST_F(VdmOdb, ReleaseOfAnUnknownPathKeepsItUnknown)
{
    Double d;
    simple(d, "a.odb");
    simple(d, "new.odb");
    vdm_ABALib* held = open("a.odb");
    vdm_ABALib* writer = open("new.odb", 2);
    EXPECT_EQ(vdm_ABALibError(writer), 0);
    EXPECT_EQ(d.count("open new.odb ro 0") + d.count("open new.odb rw 0"), 0);
    EXPECT_STREQ(vdm_odbWritePath(writer), "new.odb");
    EXPECT_EQ(vdm_odbDatabase(writer), nullptr);
    vdm_ABALibClose(writer);
    EXPECT_EQ(vdm_odbOpenCount("new.odb"), 0);
    vdm_ABALib* reader = open("new.odb");
    EXPECT_EQ(vdm_odbOpenCount("new.odb"), 11);
    vdm_ABALibClose(reader);
    EXPECT_EQ(d.count("close new.odb"), 1);
    vdm_ABALibClose(held);
}

TEST_F(VdmOdb, OnlyAFileThatCouldBeOpenedIsAskedWhetherItNeedsAnUpgrade)
{
    struct Case
    {
        const char* message;
        bool required;
        int asked, flag;
    };
    const Case cases[] = {
        {"Cannot open file x.odb: no such file", true, 0, 0},
        {"The database is from an older release", true, 1, 1},
        {"The database is from an older release", false, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        kittest::ReportCapture cap;
        Double d;
        d.m_upgradeRequired = c.required;
        d.failOpen("x.odb", Throw::Api, c.message);
        vdm_ABALib* lib = open("x.odb");
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_odbOpen");
        EXPECT_EQ(cap.reports().back().text, c.message);
        EXPECT_EQ(d.count("isUpgradeRequired x.odb"), c.asked);
        EXPECT_EQ(upgradeFlag(lib), c.flag);
        EXPECT_EQ(lib->opentype, 0);
    }
}

// Whatever the backend throws stops at the C table as code 6 with its text.
TEST_F(VdmOdb, AnyExceptionBecomesAFileErrorWithItsText)
{
    struct Case
    {
        Throw how;
        bool inVersion;
        const char* text;
    };
    const Case cases[] = {
        {Throw::Std, false, "disk on fire"},
        {Throw::Foreign, false, ""},
        {Throw::Api, true, "job data unreadable"},
        {Throw::Std, true, "bad version"},
        {Throw::Foreign, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        kittest::ReportCapture cap;
        Double d;
        odbdouble::FakeDatabase& db = simple(d, "x.odb");
        if (c.inVersion)
        {
            db.m_versionThrow = c.how;
            db.m_versionMessage = c.text;
        }
        else
            d.failOpen("x.odb", c.how, c.text);
        vdm_ABALib* lib = open("x.odb");
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_odbOpen");
        EXPECT_EQ(cap.reports().back().text, c.text);
        EXPECT_EQ(lib->opentype, 0);
        EXPECT_EQ(vdm_odbOpenCount("x.odb"), 0);
    }
}

TEST_F(VdmOdb, ReleaseIsTheThirdWordOfTheVersionCutTo16)
{
    struct Case
    {
        const char* version;
        const char* product;
        const char* release;
    };
    const std::string longText = "p v " + std::string(100, 'r');
    const Case cases[] = {
        {"prod x 2024.1", "prod", "2024.1"},
        {"prod 2024.1", "prod", "Unknown"},
        {"", "", "Unknown"},
        {"  prod   x   rel  extra", "prod", "rel"},
        {"prod x 0123456789abcdefXYZ", "prod", "0123456789abcdef"},
        {longText.c_str(), "p", "rrrrrrrrrrrrrrrr"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        Double d;
        simple(d, "v.odb", c.version);
        vdm_ABALib* lib = open("v.odb");
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_STREQ(vdm_odbProduct(lib), c.product);
        EXPECT_STREQ(vdm_odbRelease(lib), c.release);
        vdm_ABALibClose(lib);
    }
}

// Opening never deletes: a status other than read (1) or write-new (2) opens
// the file that is there; status 3 reads it like 1.
TEST_F(VdmOdb, OpenFlagsByStatusAndConventionAndTheFileStays)
{
    struct Case
    {
        int status, convention;
        const char* call;
    };
    const Case cases[] = {
        {1, 0, "open keep.odb ro 0"},
        {1, 0x4000, "open keep.odb ro 1"},
        {3, 0x4000, "open keep.odb ro 1"},
        {4, 0x4000, "open keep.odb rw 0"},
    };
    const char* path = "keep.odb";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        {
            std::ofstream out(path);
            out << "payload";
        }
        Double d;
        simple(d, path);
        vdm_ABALib* lib = open(path, c.status, c.convention);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_EQ(d.count(c.call), 1);
        std::ifstream in(path);
        std::string got;
        in >> got;
        EXPECT_EQ(got, "payload");
        vdm_ABALibClose(lib);
    }
    std::remove(path);
}

TEST_F(VdmOdb, UpgradeFailuresReportUnderTheirOwnName)
{
    struct Case
    {
        bool withDouble;
        Throw how;
        const char* message;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {false, Throw::None, "", SYS_ERROR_OPERATION,
         "Cannot open file old.odb: output database support not built"},
        {true, Throw::Api, "", SYS_ERROR_OPERATION, ""},
        {true, Throw::Api, "refused", SYS_ERROR_OPERATION, "refused"},
        {true, Throw::Std, "odd", SYS_ERROR_FILE, "odd"},
        {true, Throw::Foreign, "", SYS_ERROR_FILE, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        kittest::ReportCapture cap;
        std::unique_ptr<Double> d;
        if (c.withDouble)
        {
            d = std::make_unique<Double>();
            d->m_upgradeThrow = c.how;
            d->m_upgradeMessage = c.message;
        }
        vdm_ABALib* lib = vdm_ABALibBegin();
        m_libs.push_back(lib);
        vdm_ABALibUpgrade(lib, "old.odb", "new.odb");
        EXPECT_EQ(vdm_ABALibError(lib), c.code);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_odbUpgrade");
        EXPECT_EQ(cap.reports().back().text, c.text);
    }
    Double ok;
    vdm_ABALib* lib = vdm_ABALibBegin();
    m_libs.push_back(lib);
    vdm_ABALibUpgrade(lib, "old.odb", "new.odb");
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(ok.count("upgrade old.odb new.odb"), 1);
}
} // namespace test_vdm_odb
