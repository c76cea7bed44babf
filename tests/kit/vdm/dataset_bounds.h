// Reads every dataset of a reader's library into a buffer with guard bytes
// behind its declared size, and names those whose read wrote past it.
#ifndef TEST_VDM_DATASET_BOUNDS_H
#define TEST_VDM_DATASET_BOUNDS_H

#include "vdm_dataset.h"
#include "vdm_library.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kittest
{
// read(index, buffer) is the reader's ReadDataset.
template <class Read>
std::vector<std::string> DatasetsWrittenPastTheirSize(vdm_Library* lib, int numdataset, Read read)
{
    std::vector<std::string> past;
    for (int i = 0; i < numdataset && lib; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, i, &d);
        if (!d)
            continue;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        const size_t size = (size_t)lrec * (size_t)vdm_DataTypeSize(type);
        std::vector<unsigned char> buf(size + 64, 0xa5);
        read(i, buf.data());
        for (size_t k = size; k < buf.size(); k++)
            if (buf[k] != 0xa5)
            {
                past.push_back(name);
                break;
            }
    }
    return past;
}
} // namespace kittest

#endif
