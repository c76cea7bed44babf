// One block file of arbitrary bytes read as every kind the forming-process
// reader opens: a step file of the analysis (element check, mesh, die
// moves, mirror planes), an initial mesh, a die result file, an .out die file, a tri-mesh
// text file, a walk over all its blocks with the real-block readers, and
// every result it lists read back.
// Damaged lengths, counts and node numbers must end in an error, never in a
// crash, a read past the file or an allocation beyond what it could hold.
#include "NGForgeReader.h"

#include "XJOError.h"
#include "XJOFEMReader.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOVectorArrays.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_scratch.h"

namespace fuzz_forge_block
{
const std::string& Base()
{
    static const std::string base = corvex_fuzz::MakeScratchPath("corvex_fuzz_forge", "_");
    return base;
}

void Geometry(NGForgeReader& reader, int id)
{
    XJFRGeometryRequest request;
    request.m_iStateID = 0;
    request.m_iGeometryID = id;
    XJFRGeometry geometry;
    reader.GetGeometry(request, &geometry, nullptr);
    reader.ClearError();
}

void WalkBlocks(NGForgeReader& reader, const std::string& path)
{
    FILE* f = reader.OpenBlockFile(path.c_str());
    if (!f)
        return;
    XJString name, header;
    for (int i = 0; i < 64 && reader.FindBlock(f, ".VALNOE|.VALELTVOL|.VALELTSURF|.INFO", &name);
         ++i)
    {
        if (!reader.ReadBlockToChar(f, header))
            break;
        const XJString type = NGForgeReader::GetHeaderValue(header, "TYPE");
        int n = atoi(~NGForgeReader::GetHeaderValue(header, "NBVAL"));
        n = n < 0 ? 0 : (n > 4096 ? 4096 : n);
        std::vector<float> values(size_t(n) * 6 + 6);
        int count = 0;
        const int dim = atoi(~NGForgeReader::GetHeaderValue(header, "DIM"));
        const bool ok = dim == 6   ? reader.ReadFloatBlockPacked(f, values.data(), n, count, type)
                        : dim == 3 ? reader.ReadFloatBlockVectors(f, values.data(), n, type)
                                   : reader.ReadFloatBlock(f, values.data(), n, type);
        reader.ClearError();
        if (!ok)
            break;
    }
    reader.ReleaseFile(f);
}
} // namespace fuzz_forge_block

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_forge_block;
    if (size > (1u << 16))
        return 0;
    // Every damaged input records an error; printing them only costs time.
    static const bool quiet = (XJSetErrorLogEnabled(false), true);
    (void)quiet;
    const std::string step = Base() + "00001.fg3";
    const std::string die = Base() + "00001.dr3";
    if (!corvex_fuzz::WriteScratch(step, data, size) || !corvex_fuzz::WriteScratch(die, data, size))
        return 0;
    {
        NGForgeReader reader;
        XJStringArray names;
        names.Add(step.c_str());
        reader.IsKnownDatabaseType(names);
        reader.ClearError();
        WalkBlocks(reader, step);

        reader.AddGeometry(0, Base().c_str(), "");
        reader.GetSteps() = {1};
        reader.SetZeroPaddedSteps(true);
        reader.CheckElementType();
        reader.ClearError();
        reader.GetMarkingGrids().Add((Base() + "_FOLDS_1.mrk").c_str());
        reader.AddMarkingGridGeometries();
        XJPropertyGroupAPI properties;
        reader.GetProperties(&properties);
        reader.ClearError();
        Geometry(reader, 0);
        // Every listed result read back: counts past the mesh or the block end in errors.
        XJFRList<XJFRResultInfo> results;
        if (reader.GetResultMetaData(results))
            for (int i = 0; i < results.GetNumItems() && i < 16; ++i)
            {
                XJFRResultRequest request;
                request.m_iStateID = 0;
                request.m_iGeometryID = 0;
                request.m_iResultID = results[i]->m_iID;
                XJFRResults values;
                reader.GetResults(request, &values, nullptr);
                reader.ClearError();
            }
        reader.ClearError();
        XJFRResultRequest moves;
        moves.m_iStateID = 0;
        moves.m_iGeometryID = 0;
        XJMatrix4Array matrices;
        reader.GetTransformations(moves, &matrices, nullptr);
        reader.ClearError();
        if (reader.Find_DR3_Die())
            Geometry(reader, reader.GetNumGeometries() - 1);
        reader.ClearError();
        if (reader.Add_OUT_DieGeometry(step.c_str(), nullptr))
            Geometry(reader, reader.GetNumGeometries() - 1);
        reader.ClearError();
        reader.AddGeometry(6, step.c_str(), "");
        Geometry(reader, reader.GetNumGeometries() - 1);
        reader.AddGeometry(2, step.c_str(), "");
        Geometry(reader, reader.GetNumGeometries() - 1);
        reader.Close();
    }
    // The same step as the second processor of a run: an empty first block
    // sends the listing on to it.
    const std::string second = Base() + "p2_";
    if (corvex_fuzz::WriteScratch(second + "00001.fg3", data, size))
    {
        NGForgeReader reader;
        reader.AddGeometry(0, Base().c_str(), "");
        reader.GetGeometryAt(0)->GetFile(0)->m_paths.Add(second.c_str());
        reader.GetSteps() = {1};
        reader.SetZeroPaddedSteps(true);
        XJFRList<XJFRResultInfo> results;
        reader.GetResultMetaData(results);
        reader.ClearError();
        reader.Close();
        std::remove((second + "00001.fg3").c_str());
    }
    std::remove(step.c_str());
    std::remove(die.c_str());
    return 0;
}
