// Feeds one input as the user's legends file (in a home folder of the
// run's own) and reads it: a failed read holds an error, every legend read
// keeps its levels ordered and touching, and what was read is written and
// read back to the same legends and levels.
#include "NGCustomLegend.h"
#include "NGCustomLegendsManager.h"

#include "XJOError.h"
#include "XJOTolerance.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzz_custom_legends
{
const std::string& Home()
{
    static const std::string home = []
    {
        char pattern[] = "/tmp/fuzz_custom_legends_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        setenv("HOME", made, 1);
        return std::string(made);
    }();
    return home;
}

void CheckLevels(const NGCustomLegend& legend)
{
    for (int i = 0; i < legend.GetNumLevels(); ++i)
    {
        const NGCustomLegendLevel* level = legend.GetLevel(i);
        if (!(level->GetFrom() <= level->GetTo()))
            std::abort();
        if (i > 0 && !XJFloatEqual(legend.GetLevel(i - 1)->GetTo(), level->GetFrom()))
            std::abort();
    }
}
} // namespace fuzz_custom_legends

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_custom_legends;
    const std::string path = Home() + "/.CorvexPeltaCustomLegends.xml";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    NGCustomLegendsManager manager;
    const bool read = manager.ReadFromFile();
    if (read == manager.HasError())
        std::abort();
    for (int i = 0; i < manager.GetNumLegends(); ++i)
        CheckLevels(*manager.GetLegend(i));
    if (!manager.SaveToFile())
        std::abort();
    NGCustomLegendsManager again;
    if (!again.ReadFromFile() || again.GetNumLegends() != manager.GetNumLegends())
        std::abort();
    for (int i = 0; i < again.GetNumLegends(); ++i)
        if (again.GetLegend(i)->GetNumLevels() != manager.GetLegend(i)->GetNumLevels())
            std::abort();
    return 0;
}
