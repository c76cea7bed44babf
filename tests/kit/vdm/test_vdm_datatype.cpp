#include "vdm_dataset.h"
#include "vdm_readutil.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_vdm_datatype
{
struct Case
{
    int type;
    int size;
};

/* Every dataset type code, the gap at 5 and codes either side of the range:
   the native library, memory library and library manager all size their
   buffers from this one answer. */
const Case kCases[] = {
    {SYS_NODATATYPE, 0},
    {SYS_INTEGER, 4},
    {SYS_SINGLE, 4},
    {SYS_TEXT, 4},
    {SYS_DOUBLE, 8},
    {5, -1},
    {SYS_COMPLEX, 8},
    {SYS_DOUBLECOMPLEX, 16},
    {8, -1},
    {-1, -1},
    {13, -1},
    {100, -1},
};

TEST(VdmDataType, SizeOfEveryCode)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(vdm_DataTypeSize(c.type), c.size);

        /* the fill helper sets exactly that many bytes a value and leaves a
           type without a size alone */
        std::vector<unsigned char> buf(64, 0x5a);
        vdm_DataTypeFill(buf.data(), 2, c.type, 1);
        size_t filled = c.size > 0 ? 2 * (size_t)c.size : 0;
        for (size_t i = 0; i < buf.size(); i++)
            ASSERT_EQ(buf[i], i < filled ? 0xff : 0x5a) << "byte " << i;
    }
}
} // namespace test_vdm_datatype
