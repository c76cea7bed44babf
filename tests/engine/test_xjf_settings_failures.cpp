// The settings a file carries (an older file's blocks, a newer file's
// stored groups) when memory runs out at any single allocation: the call
// never throws, a failure always tells the allocation error instead of
// failing with nothing held, and a success is whole. A damaged stored group
// is passed over instead of handed out half read.
#include "XJFTestFiles.h"
#include "XJODataMetaInfo.h"
#include "XJOError.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJFInterfaceCorvex6.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJORef.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <new>
#include <string>

namespace test_xjf_settings_failures
{
using namespace XJFTestFiles;

// Every kind of older block, each with a record, so every conversion runs.
std::string OlderFile()
{
    AppRecord c(1224);
    for (int offset = 1200; offset < 1224; offset += 4)
        c.Int(offset, -1);
    for (int level = 0; level < 16; ++level)
        c.Floats(1008 + 12 * level, float(level * 10), 0.0f, 0.0f);
    c.Int(932, 0).Int(1200, 0).Int(864, 1).Int(48, 4);
    AppRecord cut(44);
    cut.Floats(4, 0, 0, 1).Floats(16, 0, 0, 1).Int(36, 2).Int(40, 2);
    AppRecord iso(8);
    AppRecord trace(44);
    trace.Int(8, 2).Int(12, 1).Int(16, 1).Floats(32, 1, 0, 0);
    Bytes b;
    b.Header().Nodes(1, 3, false);
    b.Raw(AppBlock(1018, 5, {1, 1, 1, 0}, c.Str() + AppRecord(28).Str() + AppRecord(72).Str()));
    b.Raw(AppBlock(1019, 2, {1, 1, 1, 0, 0}, cut.Str() + iso.Str() + trace.Str()));
    b.Raw(AppBlock(1017, 0, {1}, AppRecord(220).Str()));
    return b.Str();
}

// What the conversion gave: the groups in order with their types, targets
// and number of values.
std::string Fingerprint(XJPropertyGroupAPI& root)
{
    std::string text;
    for (int i = 0; i < root.GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* g = dynamic_cast<XJPropertyGroupAPI*>(root.SubGroupAt(i));
        if (!g)
            return text + " ?";
        text += " " + std::to_string(g->GetGroupType()) + ":";
        for (int t = 0; t < g->GetNumTargetIDs(); ++t)
            text += std::to_string(g->GetTargetID(t)) + ",";
        text += std::to_string(g->GetNumValues());
    }
    return text;
}

// Notes whether a raise told the allocation error, or an older block's
// "Out of memory.". It allocates nothing, so the refused allocation is
// always one of the code under test.
class OutOfMemoryWatch
{
  public:
    OutOfMemoryWatch() : m_previous(XJSetErrorObserver(&OutOfMemoryWatch::Observe))
    {
        s_told = false;
    }
    ~OutOfMemoryWatch() { XJSetErrorObserver(m_previous); }
    OutOfMemoryWatch(const OutOfMemoryWatch&) = delete;
    OutOfMemoryWatch& operator=(const OutOfMemoryWatch&) = delete;
    bool Told() const { return s_told; }

  private:
    static void Observe(const XJError& error)
    {
        if (error.GetCode() == 1002 || std::strstr(~error.GetText(), "Out of memory."))
            s_told = true;
    }
    static bool s_told;
    XJErrorObserver m_previous;
};
bool OutOfMemoryWatch::s_told = false;

// The file has no geometry, so the model extent is unknown: the settings
// still convert and no error of that lookup stays behind.
TEST(XjfSettingsFailures, NoModelBoxLeavesNoError)
{
    TempFile file(OlderFile());
    XJAUInterfaceXJFCorvex6 xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
    XJPropertyGroupAPI root;
    ASSERT_TRUE(xjf.GetProperties(&root)) << Description(xjf);
    EXPECT_EQ(xjf.GetModelExtent(), FLT_MAX);
    EXPECT_EQ(xjf.GetErrorCode(), 0) << Description(xjf);
}

// Two stored groups of a newer file: the view's background and the frame
// generator, whose model ID the reader sets.
std::string PropertiesFile()
{
    Writer w(kBinary);
    XJRef<XJPropertyGroupAPI> background(new XJPropertyGroupAPI());
    background->SetGroupType(102);
    background->SetTargetID(0, 1);
    background->SetInt(2001, 4, false); // XJ_PI_BG_TYPE
    XJRef<XJPropertyGroupAPI> frames(new XJPropertyGroupAPI());
    frames->SetGroupType(114);
    frames->SetTargetID(0, 1);
    frames->SetInt(12016, 3, false); // XJ_PI_FG_NUM_INTERSTATE_FRAMES
    XJFPropertiesBlock first(&w.parser, 1);
    XJFPropertiesBlock second(&w.parser, 2);
    if (!first.WritePropertiesBlock(background.Get()) ||
        !second.WritePropertiesBlock(frames.Get()) || !w.Close())
        return "";
    return ReadFile(w.path);
}

TEST(XjfSettingsFailures, EveryRefusedAllocationFailsWithTheAllocationError)
{
    const struct
    {
        const char* what;
        std::string bytes;
        const char* group; // one the whole run must give
    } files[] = {
        {"older blocks", OlderFile(), "112:1,0,5"},
        {"stored groups", PropertiesFile(), "114:1,2"},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.bytes.empty());
        TempFile file(f.bytes);
        long total = 0;
        std::string whole;
        {
            XJAUInterfaceXJFCorvex6 xjf(nullptr);
            ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
            XJPropertyGroupAPI root;
            corvex_test::AllocationProbe probe;
            ASSERT_TRUE(xjf.GetProperties(&root)) << Description(xjf);
            total = probe.Count();
            whole = Fingerprint(root);
        }
        ASSERT_NE(whole.find(f.group), std::string::npos) << whole;
        for (long n = 1; n <= total; ++n)
        {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            XJAUInterfaceXJFCorvex6 xjf(nullptr);
            ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
            XJPropertyGroupAPI root;
            bool got = false;
            bool threw = false;
            bool told = false;
            {
                OutOfMemoryWatch watch;
                corvex_test::AllocationProbe probe(n);
                try
                {
                    got = xjf.GetProperties(&root);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
                told = watch.Told();
            }
            EXPECT_FALSE(threw);
            if (got)
            {
                EXPECT_EQ(Fingerprint(root), whole);
                continue;
            }
            EXPECT_TRUE(told) << "held " << xjf.GetErrorCode() << ": " << Description(xjf);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// The older blocks read again for the displacement marks.
TEST(XjfSettingsFailures, DisplacementMarksOutOfMemoryTellTheAllocationError)
{
    TempFile file(OlderFile());
    long total = 0;
    {
        XJAUInterfaceXJFCorvex6 xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
        XJDataResultInfoINPArray list;
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(xjf.GetDisplacementInfo(&list)) << Description(xjf);
        total = probe.Count();
    }
    ASSERT_GT(total, 2);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJAUInterfaceXJFCorvex6 xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
        XJDataResultInfoINPArray list;
        bool got = false;
        bool threw = false;
        bool told = false;
        {
            OutOfMemoryWatch watch;
            corvex_test::AllocationProbe probe(n);
            try
            {
                got = xjf.GetDisplacementInfo(&list);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            told = watch.Told();
        }
        EXPECT_FALSE(threw);
        EXPECT_TRUE(got || told) << "held " << xjf.GetErrorCode() << ": " << Description(xjf);
        if (::testing::Test::HasFailure())
            return;
    }
}

// A background group whose second value record has a header too short to
// be one: the block reads its first value, then fails.
TEST(XjfSettingsFailures, ABlockThatFailsToReadGivesNoGroup)
{
    Bytes section;
    section.Int(1).Int(1);                          // one context, target ID 1
    section.Int(16).Int(4).Int(2001).Int(1).Int(4); // XJ_PI_BG_TYPE = 4
    section.Int(8).Int(4).Int(2002).Int(1).Int(7);  // header size 8: damaged
    Bytes b;
    b.Header().Nodes(1, 3, false);
    b.Int(1030).Int(1).Int(20).Int(section.Size()).Int(102).Int(2).Int(8);
    b.Append(section).Int(-999);
    TempFile file(b.Str());
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
    XJPropertyGroupAPI root;
    EXPECT_TRUE(xjf.GetProperties(&root)) << Description(xjf);
    EXPECT_EQ(root.GetGroupType(), 100);
    EXPECT_EQ(root.GetNumSubGroups(), 0);
}
} // namespace test_xjf_settings_failures
