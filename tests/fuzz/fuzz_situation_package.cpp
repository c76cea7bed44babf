// Reads one input as the situation package the report builder sends back:
// any bytes are no archive, an archive without the source-info entries,
// entries whose sizes claim more than they hold, or documents that are
// damaged. The read may fail, and then leaves nothing behind; it never
// crashes, and it never inflates more than its limits allow.
#include "NGCMReporter.h"

#include "XJODataMetaData.h"
#include "XJONumericArrays.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    XJUbyteArray bytes;
    if (size > 0)
        bytes.SetData(data, int(size));
    for (bool withMetaData : {false, true})
    {
        NGSituationPackage package;
        if (!NGReadSituationPackage(bytes, withMetaData, package) &&
            (!package.analysisFileName.IsEmpty() || package.metaData ||
             package.properties.GetNumSubGroups() > 0))
            __builtin_trap();
    }
    return 0;
}
