// One input read as the analysis directory's report-builder XML file, and
// as the text of the marking-grid commands: macros come out or the file is
// refused, grids are added and removed again, never a crash or a read past
// the text.
#include "NGForgeReader.h"

#include "XJOError.h"
#include "XJReporterTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "fuzz_scratch.h"

namespace fuzz_forge_macros
{
const std::string& Dir()
{
    static const std::string dir = []
    {
        const std::string d = corvex_fuzz::MakeScratchPath("corvex_fuzz_forge_macros", "");
        mkdir(d.c_str(), 0700);
        return d + "/";
    }();
    return dir;
}
} // namespace fuzz_forge_macros

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_forge_macros;
    if (size > (1u << 16))
        return 0;
    static const bool quiet = (XJSetErrorLogEnabled(false), true);
    (void)quiet;
    const std::string xml = Dir() + "ReportBuilder1.xml";
    if (!corvex_fuzz::WriteScratch(xml, data, size))
        return 0;
    {
        NGForgeReader reader;
        reader.SetDirectory(Dir().c_str());
        XJReporterMacroTable table;
        reader.AddReportBuilderMacros(table);
        if (table.GetNames().GetNumItems() != table.GetValues().GetNumItems())
            std::abort();

        const std::string text(reinterpret_cast<const char*>(data), size);
        NGFEMReaderContext context;
        NGFEMReaderActionResult result;
        reader.CmdAddMarkingGrid(text.c_str(), context, result);
        const int added = reader.GetMarkingGrids().GetNumItems();
        if (added > 0 && !result.m_bReloadDatabase)
            std::abort();
        for (int i = added - 1; i >= 0; --i)
        {
            const XJString name = reader.GetMarkingGrids()[i];
            if (!reader.CmdDeleteMarkingGrid(name, context, result))
                std::abort();
            NGForgeReader::GetNumberedFileBase(name);
        }
        if (reader.GetMarkingGrids().GetNumItems() != 0)
            std::abort();
    }
    std::remove(xml.c_str());
    return 0;
}
