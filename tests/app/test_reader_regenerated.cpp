// A case that has made its display model tells its database's reader, when
// the reader is one of the application's own.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "engine/FEMTestReader.h"

#include "NGCommandHandler.h"
#include "NGFEMReader.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJOFEMInterface.h"

#include <QFile>

#include <memory>
#include <string>

namespace test_reader_regenerated
{

struct Seen
{
    int calls = 0;
    NGViewCase* lastCase = nullptr;
};

// Two triangles in files ending ".regen".
class RegenReader : public NGFEMReader
{
  public:
    explicit RegenReader(std::shared_ptr<Seen> seen) : m_seen(std::move(seen)) {}

    XJFEMReader* CreateInstance() override { return new RegenReader(m_seen); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        return names.GetNumItems() > 0 && names[0].Find(".regen") >= 0;
    }
    bool GetReaderInfo(XJFEMReaderInfo* info) override
    {
        info->m_sName = "Regen";
        info->m_sShortName = "Regen";
        info->m_sDescription = "Regeneration test file";
        info->m_sFileFilter = "*.regen";
        return true;
    }
    bool Init(const XJStringArray&, XJProgress*) override { return true; }
    bool Close() override { return true; }
    bool GetMetaData(XJFRMetaData* meta, XJProgress*) override
    {
        FEMTest::AddGeometry(meta, 1, {-1});
        FEMTest::AddState(meta, 1, 1.0f);
        return true;
    }
    bool GetGeometry(const XJFRGeometryRequest&, XJFRGeometry* geometry, XJProgress*) override
    {
        XJFRNodes* nodes = FEMTest::AddNodes(geometry, 4, {1, 2, 3, 4});
        const float y[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            const float xyz[3] = {float(i % 2), y[i], 0.0f};
            nodes->SetNode(i, xyz);
        }
        FEMTest::AddElements(geometry, 2, 3, {1, 2, 3, 2, 4, 3}, true);
        return true;
    }
    bool DisplayModelGenerated(NGViewCase* viewCase) override
    {
        ++m_seen->calls;
        m_seen->lastCase = viewCase;
        return true;
    }

  private:
    std::shared_ptr<Seen> m_seen;
};

class ReaderRegenerated : public app_test_env::CommandTest
{
  protected:
    corvex_test::TempFolder folder{"regen"};
};

TEST_F(ReaderRegenerated, TheCaseTellsItsReaderAfterMakingItsModel)
{
    auto seen = std::make_shared<Seen>();
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    ASSERT_TRUE(directory->AddInterface(
        new XJDataFEMInterface(new RegenReader(seen), 1951, nullptr)));
    const std::string path = folder.Path("model.regen");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("regen\n");
    file.close();
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(NGGetCommandHandler()->GetDatabaseModule().Add(XJString(path.c_str()), XJString(""),
                                                             1951, -1),
              256u)
        << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(seen->calls, 0);
    ASSERT_EQ(Run("case database model"), 256u) << Messages();
    EXPECT_GE(seen->calls, 1);
    EXPECT_EQ(seen->lastCase, NGGetActiveViewCase());
}

} // namespace test_reader_regenerated
