// Every kit front-end's recognition test over one file of arbitrary bytes:
// a short, empty or binary file is "not mine", never a crash or a read past
// what the file holds.
#include "NGLSDYNAReader.h"
#include "NGReaderRegistry.h"
#include "NGVdmFrontEnds.h"

#include "fuzz_scratch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzz_reader_recognition
{
std::vector<std::unique_ptr<NGVdmFrontEnd>>& Readers()
{
    static std::vector<std::unique_ptr<NGVdmFrontEnd>> readers;
    if (readers.empty())
        for (int id :
             {1001, 1002, 1012, 1013, 1003, 1019, 1004, 1006, 1011, 1014, 1015, 1017, 1007, 1016})
            readers.emplace_back(dynamic_cast<NGVdmFrontEnd*>(NGCreateFrontEnd(id)));
    return readers;
}
} // namespace fuzz_reader_recognition

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    // Not ".cgns": the CGNS test then reads the file's lines.
    static const std::string path = corvex_fuzz::MakeScratchPath("reader_recognition", ".dat");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    XJStringArray names;
    names.Add(path.c_str());
    for (auto& reader : fuzz_reader_recognition::Readers())
    {
        reader->IsKnownDatabaseType(names);
        reader->ClearError();
    }
    int wordSize = 0;
    bool swapped = false;
    NGLSDYNAReader::CheckStateDatabase(path.c_str(), &wordSize, &swapped);
    std::remove(path.c_str());
    return 0;
}
