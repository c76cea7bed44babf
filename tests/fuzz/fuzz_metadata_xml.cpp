// The input parsed as an XML document and read as a database's metadata,
// as a cache file's "CacheMetaData.xml" is; what was read is written again
// and read back once more.
#include "XJODataMetaData.h"
#include "XJOError.h"
#include "XJOXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    XJSetErrorLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XJXmlDocument document(false);
    if (!document.ParseText(text.c_str()))
        return 0;
    XJDatabaseMetaData metaData(nullptr);
    if (!metaData.ReadXml(&document))
        return 0;
    XJXmlDocument again;
    if (metaData.WriteXml(&again))
    {
        XJDatabaseMetaData copy(nullptr);
        copy.ReadXml(&again);
    }
    return 0;
}
