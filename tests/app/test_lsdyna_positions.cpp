// The state database reader's stored node positions: a position dataset
// that cannot be read as three-row floats fails with the read error and
// the dataset's name, not with an empty error.
#include "NGLSDYNAReader.h"
#include "NGVdmFrontEnds.h"
#include "vdm_reader_fixture.h"

#include "XJOError.h"
#include "XJOStringArray.h"
#include "corvex_test_env.h"
#include "vdm_natlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_lsdyna_positions
{
// The entries are the library's begin, data function and end calls, in that order. The casts
// replace the library's own handle type by the void pointer the table uses.
const NGVdmKitLibrary kNativeKit = {
    reinterpret_cast<void* (*)()>(vdm_NatLibBegin),
    reinterpret_cast<void (*)(void*, vdm_DataFun*)>(vdm_NatLibDataFun),
    reinterpret_cast<void (*)(void*)>(vdm_NatLibEnd)};

// The kit library is chosen in the constructor, so it is in place before Init opens a file.
class NativeDyna : public NGLSDYNAReader
{
  public:
    NativeDyna() { UseKitLibrary(kNativeKit, VDM_NATIVE); }
};

// Each row breaks one demand only: integers in three rows, or floats in two.
struct BadPositions
{
    const char* what;
    int rows;
    int type; // 1 integers, 2 floats
};

TEST(LsDynaPositions, AnUnreadablePositionDatasetRaisesTheReadError)
{
    for (const BadPositions& c : {BadPositions{"integers", 3, 1}, BadPositions{"two rows", 2, 2}})
    {
        SCOPED_TRACE(c.what);
        corvex_test::TempFolder dir("lsdyna_positions");
        vdm_reader_fixture::Writer w;
        vdm_reader_fixture::saveTwoElementModel(w);
        int d = 0;
        // Seven columns in both cases, so 21 integers or 14 floats are written.
        if (c.type == 1)
            d = w.put("X.N:1", c.rows, 7, 1, std::vector<int>(size_t(c.rows) * 7, 1));
        else
            d = w.put("X.N:1", c.rows, 7, 2, std::vector<float>(size_t(c.rows) * 7, 1.0f));
        // These two texts describe the dataset as a position vector; the assertion on record below
        // makes sure that the reader lists it despite its unusable layout.
        w.text(d, "Contents", "Position");
        w.text(d, "DataType", "Vector");
        const std::string path = dir.Path("positions.nat");
        ASSERT_TRUE(vdm_reader_fixture::writeNative(w, path));
        XJStringArray names;
        names.Add(path.c_str());
        NativeDyna dyna;
        ASSERT_TRUE(dyna.Init(names, nullptr));
        const VdmResultDatasetInfo* record = nullptr;
        for (int k = 0; k < dyna.GetNumResultDatasets() && !record; k++)
            if (dyna.GetResultDataset(k)->sDatasetName == XJString("X.N:1"))
                record = dyna.GetResultDataset(k);
        ASSERT_NE(record, nullptr);
        XJFRResultRequest request;
        // The ids come from the reader's own record, so the test does not depend on how it numbers
        // states and results.
        request.m_iStateID = record->iStateID;
        request.m_iResultID = record->iResultID;
        XJFRDisplacements displacements;
        EXPECT_FALSE(dyna.GetDisplacements(request, &displacements, nullptr));
        // A failed read must not leave a partly filled block behind.
        EXPECT_EQ(displacements.m_apBlocks.GetNumItems(), 0);
        ASSERT_NE(dyna.GetErrorRecord(), nullptr);
        EXPECT_EQ(dyna.GetErrorRecord()->GetCode(), 1105);
        // The layer's error is the earlier one, with the dataset's name.
        const XJError* earlier = dyna.GetErrorRecord()->GetEarlier();
        // Both records carry code 1105, so the code alone does not tell them apart; the text of
        // the earlier one does.
        ASSERT_NE(earlier, nullptr);
        EXPECT_EQ(earlier->GetCode(), 1105);
        EXPECT_EQ(std::string(~earlier->GetText()), "Error reading dataset Name=X.N:1.");
    }
}
} // namespace test_lsdyna_positions
