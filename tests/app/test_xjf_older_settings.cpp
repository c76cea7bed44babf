// An XJF file of the older generation, whose settings travel in its
// settings and part attributes blocks, opened with "database add" and put
// into a case with "case database": the case takes the file's legend.
#include "app_command_test.h"

#include "NGViewCase.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOStringArray.h"
#include "XJOXJFExport.h"
#include "XJOXJFInterfaceCorvex6.h"

#include "../engine/XJFTestFiles.h"

#include <cfloat>
#include <cstdio>
#include <string>

namespace test_xjf_older_settings
{
using XJFTestFiles::AppBlock;
using XJFTestFiles::AppRecord;

// The example plate written as a binary file, with the older blocks
// appended: background type 0 in red and five legend levels.
std::string OlderPlate(const std::string& path)
{
    const std::string binary = path + ".bin";
    {
        XJDataManager manager(nullptr);
        XJStringArray names;
        names.Add(corvex_test::ExamplePath("plate.xjf").c_str());
        XJDatabase* db = manager.OpenDatabase(1, names, nullptr);
        if (!db)
            return "";
        // The exporter writes the states that are loaded.
        const XJDatabaseMetaData* meta = db->GetMetaData();
        XJDataStateLoadSpec request;
        for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
            if (meta->m_apStateInfo[i] && !meta->m_apStateInfo[i]->m_bGroup)
                db->AddState(meta->m_apStateInfo[i]->m_iID, request, false, nullptr);
        XJFExport exporter;
        exporter.settings.fileName = binary.c_str();
        exporter.settings.binary = true;
        exporter.settings.compress = false;
        if (!exporter.ExportDatabase(db, nullptr))
        {
            ADD_FAILURE() << XJFTestFiles::Description(exporter);
            return "";
        }
    }
    std::string bytes = XJFTestFiles::ReadFile(binary);
    std::remove(binary.c_str());
    if (bytes.empty())
        return "";
    AppRecord corvex(1224);
    corvex.Int(48, 0).Floats(52, 1.0f, 0.0f, 0.0f).Int(932, -999);
    for (int offset = 1200; offset < 1224; offset += 4)
        corvex.Int(offset, -1);
    // Five distinct level colours, each used for three or four levels.
    for (int level = 0; level < 16; ++level)
        corvex.Floats(1008 + 12 * level, float(50 * (level / 4)), 0.0f, 255.0f);
    AppRecord scalar(28);
    scalar.Float(4, 0.0f).Float(8, 10.0f);
    AppRecord part(220);
    part.Int(4, 1).Int(8, 1);
    bytes += AppBlock(1018, 1, {1, 1, 1, 0}, corvex.Str() + scalar.Str() + AppRecord(72).Str());
    bytes += AppBlock(1017, 0, {1}, part.Str());
    XJFTestFiles::WriteFile(path, bytes);
    return path;
}

class XjfOlderSettings : public app_test_env::CommandTest
{
};

TEST_F(XjfOlderSettings, CaseDatabaseAppliesTheFileSettings)
{
    const std::string path = OlderPlate(XJFTestFiles::TempPath("older_plate.xjf"));
    ASSERT_FALSE(path.empty());

    // The interface alone: the groups the case is given.
    {
        XJAUInterfaceXJFCorvex6 xjf(nullptr);
        XJStringArray names;
        names.Add(path.c_str());
        ASSERT_TRUE(xjf.Open(names, nullptr));
        XJPropertyGroupAPI root;
        ASSERT_TRUE(xjf.GetProperties(&root)) << XJFTestFiles::Description(xjf);
        int levelGroups = 0;
        bool redCentre = false;
        for (int i = 0; i < root.GetNumSubGroups(); ++i)
        {
            auto* g = dynamic_cast<XJPropertyGroupAPI*>(root.SubGroupAt(i));
            if (g && g->GetGroupType() == 111)
                ++levelGroups;
            if (g && g->GetGroupType() == 102)
            {
                const XJColor c = g->GetColor(2003, XJColor()); // XJ_PC_BG_CENTER_COLOR
                redCentre = c.r == 255 && c.g == 0 && c.b == 0;
            }
        }
        EXPECT_EQ(levelGroups, 4);
        EXPECT_TRUE(redCentre);
    }

    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database older_plate"), 256u);
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    // The case took the file's legend of the first result: four levels of
    // the file's colours.
    XJColorLegendHandler* handler = viewCase->GetColorLegendHandler();
    ASSERT_NE(handler, nullptr);
    const XJColorLegend* legend = nullptr;
    for (int i = 0; i < handler->GetNumLegends(); ++i)
        if (handler->GetLegend(i) && handler->GetLegend(i)->GetResultID().resultID == 1)
            legend = handler->GetLegend(i);
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetNumLevels(), 4);
    EXPECT_EQ(legend->GetLevel(2).topColor.r, 100);
    EXPECT_EQ(legend->GetLevel(2).topColor.b, 255);
    std::remove(path.c_str());
}
} // namespace test_xjf_older_settings
