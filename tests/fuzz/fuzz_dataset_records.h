// The record decoder of the fuzz targets that fill a memory library with
// datasets (one reader of the inputs, so that their corpora keep meaning
// the same thing to every target that shares it).
//
// Input: records of six bytes and their values, while six bytes remain:
// byte 0 the dataset name (an index into the target's list), byte 1 the data
// type (an index into the target's five types), byte 2 rows (modulo the
// target's row limit), byte 3 columns, bytes 4-5 the record length
// (little-endian, at most 1024), then its values; values the input lacks
// read as 0. With attributes, byte 0 of 128 and up is an attribute of the
// last dataset instead: byte 1 its name (an index into the attribute list),
// and for the first text-valued attributes byte 2 a dataset name it holds
// as text, for the others bytes 2-5 an integer.
#pragma once

#include "vdm_datafun.h"
#include "vdm_describe.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace corvex_fuzz
{
struct DatasetRecordFormat
{
    const char* const* names;
    int numNames;
    const int* types; // five data type codes
    int rowLimit;
    const char* const* atts; // null: no attribute records
    int numAtts;
    int numTextAtts;
};

// Bytes per value of a data type: double complex 16, double and complex 8.
inline int DatasetValueWidth(int type)
{
    return type == 7 ? 16 : type == 4 || type == 6 ? 8 : 4;
}

inline void DecodeDatasetRecords(vdm_DataFun* df, const uint8_t* data, size_t size,
                                 const DatasetRecordFormat& f)
{
    size_t p = 0;
    int last = -1;
    std::vector<uint8_t> values;
    while (size - p >= 6)
    {
        if (f.atts && data[p] >= 128)
        {
            const int a = data[p + 1] % f.numAtts;
            if (last >= 0 && a < f.numTextAtts)
            {
                const char* text = f.names[data[p + 2] % f.numNames];
                vdm_DataFunAddAttribute(df, last, f.atts[a], (int)std::strlen(text) + 1, 3, text);
            }
            else if (last >= 0)
            {
                int v = 0;
                std::memcpy(&v, data + p + 2, 4);
                vdm_DataFunAddAttribute(df, last, f.atts[a], 1, 1, &v);
            }
            p += 6;
            continue;
        }
        const char* name = f.names[data[p] % f.numNames];
        const int type = f.types[data[p + 1] % 5];
        const int nrow = data[p + 2] % f.rowLimit, ncol = data[p + 3];
        const int lrec = (data[p + 4] | (data[p + 5] << 8)) % 1025;
        p += 6;
        const size_t bytes = (size_t)lrec * (size_t)DatasetValueWidth(type);
        values.assign(bytes + 1, 0);
        const size_t take = size - p < bytes ? size - p : bytes;
        if (take)
            std::memcpy(values.data(), data + p, take);
        p += take;
        int idst = -1;
        vdm_DataFunDefDataset(df, name, lrec, nrow, ncol, type, &idst);
        if (idst >= 0)
        {
            vdm_DataFunWriteDataset(df, idst, values.data());
            last = idst;
        }
    }
}
} // namespace corvex_fuzz
