// A database written as an XJF file, in each form, opens again as the same
// database: geometry, results, states and sets.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIdArrays.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFStepBlocks.h"

#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_export
{

using namespace XJFTestFiles;

struct ExportForm
{
    const char* name;
    bool binary;
    bool compress;
};

const ExportForm kForms[] = {{"text", false, false}, {"binary", true, false}, {"compressed", true, true}};

// Every state the metadata lists, with every scalar, vector and
// displacement result, and every set.
bool LoadEverything(XJDatabase* db)
{
    const XJDatabaseMetaData* meta = db->GetMetaData();
    XJIntArray states;
    meta->GetStateIDs(&states);
    XJResultIDArray scalars;
    XJResultIDArray vectors;
    meta->GetScalarResultKeys(scalars);
    meta->GetVectorResultKeys(vectors);
    XJIntArray displacements;
    meta->GetDisplacementResultIDs(&displacements);
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    request.m_pDisplacementIDs = &displacements;
    XJIntArray leaves;
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo.FindByID(states[i]);
        if (!info || !info->m_bGroup)
            leaves.Add(states[i]);
    }
    if (!db->AddStates(leaves, request, false, nullptr))
        return false;
    XJIntArray sets;
    meta->GetSetIDs(&sets);
    return sets.GetNumItems() == 0 || db->AddSets(sets);
}

class XjfExport : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("xjfexport_" + std::to_string(getpid()) + "_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const std::string& leaf) const { return (folder / leaf).string(); }

    XJDatabase* OpenPlate(XJDataManager& manager)
    {
        XJStringArray names;
        names.Add(XJString(corvex_test::ExamplePath("plate.xjf").c_str()));
        XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
        if (db && !LoadEverything(db))
            return nullptr;
        return db;
    }

    XJDatabase* Reopen(XJDataManager& manager, const std::string& path)
    {
        XJDatabase* db = manager.OpenDatabase(0, OneFile(path), nullptr);
        if (db && !LoadEverything(db))
            return nullptr;
        return db;
    }

    std::filesystem::path folder;
};

// Geometry, results, states and sets of two databases agree.
void ExpectSameDatabase(XJDatabase* a, XJDatabase* b)
{
    ASSERT_EQ(a->GetNumStates(), b->GetNumStates());
    const XJDatabaseMetaData* ma = a->GetMetaData();
    const XJDatabaseMetaData* mb = b->GetMetaData();
    for (int s = 0; s < a->GetNumStates(); ++s)
    {
        const XJDataState* sa = a->GetState(s);
        const XJDataState* sb = b->GetState(s);
        ASSERT_EQ(sa->GetID(), sb->GetID());
        const XJDataStateInfo* ia = ma->m_apStateInfo.FindByID(sa->GetID());
        const XJDataStateInfo* ib = mb->m_apStateInfo.FindByID(sb->GetID());
        ASSERT_NE(ia, nullptr);
        ASSERT_NE(ib, nullptr);
        EXPECT_STREQ(~ia->m_sName, ~ib->m_sName);
        EXPECT_FLOAT_EQ(ia->m_fReferenceValue, ib->m_fReferenceValue);
        ASSERT_EQ(sa->GetNumFEMModels(), sb->GetNumFEMModels());
        for (int m = 0; m < sa->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* fa = sa->GetFEMModel(m);
            const XJDataFEMModel* fb = sb->GetFEMModel(m);
            const XJDataFEMGeometry* ga = fa->GetGeometry();
            const XJDataFEMGeometry* gb = fb->GetGeometry();
            ASSERT_EQ(ga->GetNumParts(), gb->GetNumParts());
            for (int p = 0; p < ga->GetNumParts(); ++p)
            {
                const XJDataFEMPart* pa = ga->GetPart(p);
                const XJDataFEMPart* pb = gb->GetPart(p);
                EXPECT_EQ(pa->GetID(), pb->GetID());
                ASSERT_EQ(pa->GetNumNodes(), pb->GetNumNodes());
                for (int n = 0; n < pa->GetNumNodes(); ++n)
                {
                    const XJVector& va = pa->GetNodes()->GetCoordinates()[n];
                    const XJVector& vb = pb->GetNodes()->GetCoordinates()[n];
                    EXPECT_FLOAT_EQ(va.x, vb.x);
                    EXPECT_FLOAT_EQ(va.y, vb.y);
                    EXPECT_FLOAT_EQ(va.z, vb.z);
                    EXPECT_EQ(pa->GetNodes()->GetID(n), pb->GetNodes()->GetID(n));
                }
                ASSERT_EQ(pa->GetNumElements(), pb->GetNumElements());
                const XJDataFEMElements* ea = pa->GetElements();
                const XJDataFEMElements* eb = pb->GetElements();
                for (int e = 0; e < pa->GetNumElements(); ++e)
                {
                    ASSERT_EQ(ea->GetElementType(e), eb->GetElementType(e));
                    EXPECT_EQ(ea->GetElementID(e), eb->GetElementID(e));
                    for (int r = 0; r < ea->GetNumElementNodes(e); ++r)
                        EXPECT_EQ(ea->GetElementNodes(e)[r], eb->GetElementNodes(e)[r]);
                }
            }
            ASSERT_EQ(fa->GetNumScalarResults(), fb->GetNumScalarResults());
            for (int r = 0; r < fa->GetNumScalarResults(); ++r)
            {
                const XJDataScalarResult* ra = fa->GetScalarResult(r);
                const XJDataScalarResult* rb = fb->GetScalarResultByID(ra->GetResultID());
                ASSERT_NE(rb, nullptr);
                for (int p = 0; p < ra->GetNumParts(); ++p)
                {
                    const XJDataPartScalarResult* va = ra->GetPartResult(p);
                    const XJDataPartScalarResult* vb = rb->GetPartResult(p);
                    ASSERT_EQ(va == nullptr, vb == nullptr);
                    if (!va)
                        continue;
                    EXPECT_EQ(va->GetMapping(), vb->GetMapping());
                    ASSERT_EQ(va->GetNumResults(), vb->GetNumResults());
                    for (int i = 0; i < va->GetNumResults(); ++i)
                        EXPECT_FLOAT_EQ(va->GetValue(i), vb->GetValue(i));
                }
            }
            ASSERT_EQ(fa->GetNumDisplacements(), fb->GetNumDisplacements());
            for (int d = 0; d < fa->GetNumDisplacements(); ++d)
            {
                const XJDataDisplacements* da = fa->GetDisplacements(d);
                const XJDataDisplacements* db = fb->GetDisplacementsByID(da->GetID());
                ASSERT_NE(db, nullptr);
                for (int p = 0; p < da->GetNumParts(); ++p)
                {
                    const XJNodes* na = XJDataPartDisplacements::GetNodes(da->GetPartDisplacements(p));
                    const XJNodes* nb = XJDataPartDisplacements::GetNodes(db->GetPartDisplacements(p));
                    ASSERT_EQ(na == nullptr, nb == nullptr);
                    if (!na)
                        continue;
                    ASSERT_EQ(na->GetNumNodes(), nb->GetNumNodes());
                    for (int n = 0; n < na->GetNumNodes(); ++n)
                    {
                        EXPECT_NEAR(na->GetCoordinates()[n].x, nb->GetCoordinates()[n].x, 1e-4f);
                        EXPECT_NEAR(na->GetCoordinates()[n].y, nb->GetCoordinates()[n].y, 1e-4f);
                        EXPECT_NEAR(na->GetCoordinates()[n].z, nb->GetCoordinates()[n].z, 1e-4f);
                    }
                }
            }
        }
    }
    const XJDataSetManager* sa = a->GetSetManager();
    const XJDataSetManager* sb = b->GetSetManager();
    ASSERT_EQ(sa->GetNumSets(), sb->GetNumSets());
    for (int i = 0; i < sa->GetNumSets(); ++i)
    {
        const XJDataSet* x = sa->GetSet(i);
        const XJDataSet* y = sb->GetSetByID(x->GetID());
        ASSERT_NE(y, nullptr);
        ASSERT_EQ(x->GetNumItems(), y->GetNumItems());
        for (int k = 0; k < x->GetNumItems(); ++k)
        {
            EXPECT_EQ(x->GetItem(k)->partID, y->GetItem(k)->partID);
            EXPECT_EQ(x->GetItem(k)->itemIndex, y->GetItem(k)->itemIndex);
        }
    }
}

TEST_F(XjfExport, PlateRoundTripsInEveryForm)
{
    for (const ExportForm& form : kForms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* original = OpenPlate(manager);
        ASSERT_NE(original, nullptr);
        ASSERT_EQ(original->GetNumStates(), 4);
        // The comparison below has something to compare.
        ASSERT_EQ(original->GetState(3)->GetFEMModel(0)->GetNumScalarResults(), 1);
        ASSERT_EQ(original->GetState(3)->GetFEMModel(0)->GetNumDisplacements(), 1);
        ASSERT_EQ(original->GetSetManager()->GetNumSets(), 1);

        XJFExport exporter;
        exporter.settings.fileName = PathOf(std::string("plate_") + form.name + ".xjf").c_str();
        exporter.settings.binary = form.binary;
        exporter.settings.compress = form.compress;
        ASSERT_TRUE(exporter.ExportDatabase(original, nullptr)) << Description(exporter);

        XJDataManager second(nullptr);
        XJDatabase* copy = Reopen(second, ~exporter.settings.fileName);
        ASSERT_NE(copy, nullptr);
        ExpectSameDatabase(original, copy);
        // No working file is left beside the result.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos);
    }
}

} // namespace test_xjf_export
