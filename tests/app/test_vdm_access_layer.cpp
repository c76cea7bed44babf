// The access layer over kit memory libraries: opening, catalogue,
// attributes, id maps, part names and result values.
#include "vdm_reader_fixture.h"

#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test_vdm_access_layer
{
using vdm_reader_fixture::MemSource;
using vdm_reader_fixture::Writer;

// A layer opened on a stream of the writer's library.
struct Opened
{
    // The library outlives the layer that closes it.
    MemSource source;
    NGVdmAccessLayer layer;
    bool open;
    explicit Opened(Writer& w)
    {
        source.bind(layer, w.stream());
        open = layer.Open(VDM_MEMLIB_TYPE, "memory");
    }
};

std::string ErrorText(XJErrorBase& object)
{
    const XJError* e = object.GetErrorRecord();
    return e ? std::string(~e->GetText()) : std::string();
}

TEST(VdmAccessLayer, DatasetLocationFromTheNameSuffix)
{
    const struct
    {
        const char* name;
        int location;
    } cases[] = {{"D.N", 1},           {"X.N:2:1", 1}, {"S.E:2", 2},
                 {"S.EL:3", 3},        {"ELEM.NODE.EL", 3}, {"HIST.TIME.T:1", -99},
                 {"NODOT", -99},       {"NODOT:1", -99}, {"", -99}};
    for (const auto& c : cases)
        EXPECT_EQ(NGVdmAccessLayer::GetDatasetLocation(c.name), c.location) << c.name;
}

TEST(VdmAccessLayer, QuantityNamesByCode)
{
    EXPECT_EQ(std::string(~NGVdmAccessLayer::QuantityName(1)), "Displacement");
    EXPECT_EQ(std::string(~NGVdmAccessLayer::QuantityName(35)), "Stress");
    EXPECT_EQ(std::string(~NGVdmAccessLayer::QuantityName(161)), "Fraction");
    EXPECT_EQ(std::string(~NGVdmAccessLayer::QuantityName(183)), "Force");
    EXPECT_EQ(std::string(~NGVdmAccessLayer::QuantityName(75)), "Pressure 2st Time Derivative");
    for (int code : {17, 18, 20, 72, 99, 149, 155, 184, 200, -1})
        EXPECT_TRUE(NGVdmAccessLayer::QuantityName(code).IsEmpty()) << code;
}

TEST(VdmAccessLayer, SublibraryFileNames)
{
    EXPECT_EQ(std::string(~NGVdmAccessLayer::MakeSublibraryFileName("/a/run.t16", "", 2)),
              "/a/run_sublib_2.txt");
    EXPECT_EQ(std::string(~NGVdmAccessLayer::MakeSublibraryFileName("/a/run.t16", "/b/x.dat", 0)),
              "/b/x.dat");
}

TEST(VdmAccessLayer, OpensAModelAndMapsIds)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    Opened o(w);
    ASSERT_TRUE(o.open) << ErrorText(o.layer);
    EXPECT_TRUE(o.layer.IsOpen());
    EXPECT_EQ(o.layer.GetNodeIndex(9), 3);
    EXPECT_EQ(o.layer.GetNodeIndex(7), 1);
    EXPECT_EQ(o.layer.GetNodeIndex(8), -1);
    EXPECT_EQ(o.layer.GetElementIndex(20), 2);
    EXPECT_EQ(o.layer.GetElementIndex(30), -1);
    int nodes = 0, elements = 0, length = 0;
    XJIntArray shapes;
    ASSERT_TRUE(o.layer.GetModelSizes(&nodes, &elements, &length, shapes));
    EXPECT_EQ(nodes, 7);
    EXPECT_EQ(elements, 2);
    EXPECT_EQ(length, 7);
    ASSERT_EQ(shapes.GetNumItems(), 2);
    EXPECT_EQ(shapes[0], 2);
    EXPECT_EQ(shapes[1], 3);
    // No stored name: the part is named by its id.
    EXPECT_EQ(std::string(~o.layer.GetPartName(7)), "Part 7");
    XJIntArray found;
    EXPECT_TRUE(o.layer.FindDatasets("D.N:*", found));
    EXPECT_EQ(found.GetNumItems(), 3);
    EXPECT_EQ(o.layer.GetFirstDatasetIndex("NOSUCH.N"), -1);
    EXPECT_EQ(std::string(~o.layer.GetQuantityName("D.N:1:2")), "Displacement");
    int n = 0, faces = 0, edges = 0;
    ASSERT_TRUE(o.layer.GetElementEntityCounts(1, &n, &faces, &edges));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(edges, 4);
    XJIntArray quad;
    ASSERT_TRUE(o.layer.GetElementNodes(1, quad));
    ASSERT_EQ(quad.GetNumItems(), 4);
    EXPECT_EQ(quad[0], 3);
    EXPECT_EQ(quad[3], 6);
    EXPECT_EQ(o.layer.GetElementNodeCount(0), 3);
    EXPECT_TRUE(o.layer.Close());
    EXPECT_FALSE(o.layer.IsOpen());
    EXPECT_EQ(o.layer.GetNodeIndex(9), -1);
}

TEST(VdmAccessLayer, OpenFailureCarriesTheKitTextAsWritten)
{
    MemSource source;
    NGVdmAccessLayer layer;
    source.bind(layer, std::vector<char>(64, 'x'));
    EXPECT_FALSE(layer.Open(VDM_MEMLIB_TYPE, "memory"));
    EXPECT_EQ(layer.GetErrorCode(), 1104);
    EXPECT_EQ(ErrorText(layer), "Data not from MemLibStreamSave");
    EXPECT_FALSE(layer.IsOpen());
    // A stray message of an earlier kit call is not the open's.
    EXPECT_FALSE(NGVdmAccessLayer::TakeKitError());
}

TEST(VdmAccessLayer, KitTextsAreNeverFormats)
{
    NGVdmKitErrorHandler("vdm_Any", 6, "100%s %d %n");
    XJString text;
    ASSERT_TRUE(NGVdmAccessLayer::TakeKitError(&text));
    EXPECT_EQ(std::string(~text), "100%s %d %n");
    EXPECT_FALSE(NGVdmAccessLayer::TakeKitError(&text));

    XJIntArray values;
    Writer w;
    w.put("A.N", 1, 1, 1, std::vector<int>{1});
    Opened o(w);
    ASSERT_TRUE(o.open);
    EXPECT_FALSE(o.layer.ReadArrayDataset("%s%s%n.N", values));
    EXPECT_EQ(ErrorText(o.layer), "Error reading dataset Name=%s%s%n.N");
}

TEST(VdmAccessLayer, AppendOfAnUnknownInterface)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    Opened o(w);
    ASSERT_TRUE(o.open);
    EXPECT_FALSE(o.layer.Append(1005, "other"));
    EXPECT_EQ(o.layer.GetErrorCode(), 1104);
    EXPECT_EQ(ErrorText(o.layer), "Unknown interface type");
}

TEST(VdmAccessLayer, AttributesByType)
{
    Writer w;
    const int d = w.put("T.N", 1, 1, 2, std::vector<float>{1.0f});
    w.real(d, "Tiny", 1e-20f);
    w.real(d, "Time", 0.5f);
    w.text(d, "Title", "Plate");
    Opened o(w);
    ASSERT_TRUE(o.open);
    float v = -1;
    EXPECT_TRUE(o.layer.GetFloatAttribute("T.N", "Tiny", &v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(o.layer.GetFloatAttribute("T.N", "Time", &v));
    EXPECT_EQ(v, 0.5f);
    XJString s;
    EXPECT_FALSE(o.layer.GetStringAttribute("T.N", "Time", s));
    EXPECT_FALSE(o.layer.GetFloatAttribute("T.N", "Title", &v));
    EXPECT_TRUE(o.layer.GetStringAttribute("T.N", "Title", s));
    EXPECT_EQ(std::string(~s), "Plate");
    EXPECT_FALSE(o.layer.GetStringAttribute("T.N", "Missing", s));
    EXPECT_FALSE(o.layer.GetStringAttribute("NONE.N", "Title", s));
}

TEST(VdmAccessLayer, ArrayReadsCheckTheirDatasets)
{
    Writer w;
    w.put("V.N", 3, 2, 2, std::vector<float>{1, 2, 3, 4, 5, 6});
    w.put("W.N", 2, 3, 2, std::vector<float>{1, 2, 3, 4, 5, 6});
    w.put("I.N", 1, 2, 1, std::vector<int>{4, 5});
    Opened o(w);
    ASSERT_TRUE(o.open);
    XJVectorArray vectors;
    ASSERT_TRUE(o.layer.ReadArrayDataset("V.N", vectors));
    ASSERT_EQ(vectors.GetNumItems(), 2);
    EXPECT_EQ(vectors[1].y, 5.0f);
    EXPECT_FALSE(o.layer.ReadArrayDataset("W.N", vectors));
    EXPECT_EQ(ErrorText(o.layer), "Error reading dataset Name=W.N.");
    EXPECT_EQ(vectors.GetNumItems(), 2); // unchanged
    XJIntArray ints;
    EXPECT_TRUE(o.layer.ReadArrayDataset("I.N", ints));
    EXPECT_EQ(ints.GetNumItems(), 2);
    // Floats are not integers.
    EXPECT_FALSE(o.layer.ReadArrayDataset("V.N", ints));
    EXPECT_EQ(ints.GetNumItems(), 2);
}

// A result record as the reader base makes it.
VdmResultDatasetInfo Record(const char* name, int type)
{
    VdmResultDatasetInfo r;
    r.sDatasetName = name;
    r.sContent = "Displacement";
    r.ieResType = type;
    r.ieResMapping = 1;
    return r;
}

TEST(VdmAccessLayer, ReadsListedNodesById)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    Opened o(w);
    ASSERT_TRUE(o.open);
    XJFloatArray values;
    XJIntArray ids(7, 3, 9);
    XJIntArray offsets;
    offsets.SetSize(3, -1, true);
    ASSERT_TRUE(o.layer.ReadResult(-1, Record("D.N:1:2", 3), nullptr, values, &ids, &offsets,
                                   true, false))
        << ErrorText(o.layer);
    ASSERT_EQ(values.GetNumItems(), 9);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 3);
    EXPECT_EQ(offsets[2], 6);
    // Node 7 is index 1, 3 is index 2, 9 is index 3.
    EXPECT_FLOAT_EQ(values[0], 1201.0f);
    EXPECT_FLOAT_EQ(values[3], 1202.0f);
    EXPECT_FLOAT_EQ(values[6], 1203.0f);
    EXPECT_FLOAT_EQ(values[7], 1203.25f);
}

TEST(VdmAccessLayer, UnknownIdsGiveUndefinedValues)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    Opened o(w);
    ASSERT_TRUE(o.open);
    XJFloatArray values;
    XJIntArray ids(7, 999, 3);
    XJIntArray offsets;
    offsets.SetSize(3, -1, true);
    ASSERT_TRUE(o.layer.ReadResult(-1, Record("D.N:1:1", 3), nullptr, values, &ids, &offsets,
                                   true, false));
    ASSERT_EQ(values.GetNumItems(), 9);
    EXPECT_FLOAT_EQ(values[0], 1101.0f);
    for (int c = 3; c < 6; c++)
        EXPECT_EQ(values[c], NGVdmUndefinedValue);
    EXPECT_FLOAT_EQ(values[6], 1102.0f);
    // Indices past the entities are not read either.
    XJIntArray indices(0, 7, -1);
    ASSERT_TRUE(o.layer.ReadResult(-1, Record("D.N:1:1", 3), nullptr, values, &indices, nullptr,
                                   false, false));
    EXPECT_FLOAT_EQ(values[0], 1101.0f);
    EXPECT_EQ(values[3], NGVdmUndefinedValue);
    EXPECT_EQ(values[6], NGVdmUndefinedValue);
}

TEST(VdmAccessLayer, CoordinatesAreSubtractedFromDisplacementsOnly)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    Opened o(w);
    ASSERT_TRUE(o.open);
    o.layer.SetSubtractCoordinates(true);
    XJFloatArray values;
    ASSERT_TRUE(o.layer.ReadResult(-1, Record("D.N:2:1", 3), nullptr, values, nullptr, nullptr,
                                   false, false));
    ASSERT_EQ(values.GetNumItems(), 21);
    // Node 2 sits at (2, 20, 200).
    EXPECT_FLOAT_EQ(values[3], 2102.0f - 2.0f);
    EXPECT_FLOAT_EQ(values[4], 2102.25f - 20.0f);
    EXPECT_FLOAT_EQ(values[5], 2102.5f - 200.0f);
    ASSERT_TRUE(o.layer.ReadResult(-1, Record("D.N:2:1", 2), nullptr, values, nullptr, nullptr,
                                   false, false));
    EXPECT_FLOAT_EQ(values[3], 2102.0f);
}

TEST(VdmAccessLayer, MissingDatasetIsAReadError)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    Opened o(w);
    ASSERT_TRUE(o.open);
    XJFloatArray values;
    VdmResultDatasetInfo r = Record("NONE.N:1:1", 3);
    r.sContent = "Missing %s";
    EXPECT_FALSE(o.layer.ReadResult(-1, r, nullptr, values, nullptr, nullptr, false, false));
    EXPECT_EQ(o.layer.GetErrorCode(), 1105);
    EXPECT_EQ(ErrorText(o.layer), "Error loading state from dataset Missing %s");
}
// The stream opens under any library type; the path asked for is kept.
struct AnyTypeSource
{
    static std::string& path()
    {
        static std::string p;
        return p;
    }
    static void open(void* obj, int domain, const char* asked, int)
    {
        path() = asked;
        vdm_reader_fixture::StreamSource::open(obj, domain, asked, VDM_MEMLIB_TYPE);
    }
};

TEST(VdmAccessLayer, FieldSolverCasesOpenTheirControlFileAndCheckData)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // Element 2 has no value: the bits of -1 mark it.
    float none;
    const int minusOne = -1;
    std::memcpy(&none, &minusOne, sizeof(none));
    const int idst = w.put("P.E:1:1", 1, 2, 2, std::vector<float>{4.5f, none});
    w.text(idst, "Contents", "Pressure");
    w.text(idst, "DataType", "Scalar");
    const std::vector<char> stream = w.stream();
    const struct
    {
        const char* path;
        const char* opened;
    } cases[] = {{"D:\\case\\run.foam", "D:/case/system/controlDict"},
                 {"run.foam", "system/controlDict"}};
    for (const auto& c : cases)
    {
        MemSource source;
        NGVdmAccessLayer layer;
        source.bind(layer, stream);
        vdm_DataFunSet(layer.GetDataFun(), 3, (vdm_SlotFunc)&AnyTypeSource::open);
        ASSERT_TRUE(layer.Open(40, c.path)) << ErrorText(layer);
        EXPECT_EQ(AnyTypeSource::path(), c.opened);
        EXPECT_TRUE(layer.IsFieldSolverCase());
        VdmResultDatasetInfo r = Record("P.E:1:1", 1);
        r.ieResMapping = 2;
        XJFloatArray values;
        ASSERT_TRUE(layer.ReadResult(-1, r, nullptr, values, nullptr, nullptr, false, false));
        ASSERT_EQ(values.GetNumItems(), 2);
        EXPECT_FLOAT_EQ(values[0], 4.5f);
        EXPECT_EQ(values[1], NGVdmUndefinedValue);
    }
}
// An open whose library reports a message first, with the code its first
// line is reported with, and ends with the code the kit's error query then
// gives.
struct MessageSource
{
    static std::string& message()
    {
        static std::string m;
        return m;
    }
    static int& reported()
    {
        static int c = 0;
        return c;
    }
    static int& result()
    {
        static int c = 0;
        return c;
    }
    static vdm_ErrorFunc& memError()
    {
        static vdm_ErrorFunc f = nullptr;
        return f;
    }
    static void open(void* obj, int domain, const char* path, int type)
    {
        vdm_reader_fixture::StreamSource::open(obj, domain, path, type);
        // Lines after a '|' are reported the way a deck reader adds the
        // place of its failure.
        const std::string all = message();
        size_t from = 0;
        for (size_t bar = all.find('|'); ; bar = all.find('|', from))
        {
            const std::string line = all.substr(from, bar == std::string::npos ? bar : bar - from);
            vut_reportError(from == 0 ? "vdm_AnyLibOpen" : "", from == 0 ? reported() : 0,
                            line.c_str());
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
    }
    static int error(void* obj)
    {
        const int code = result();
        result() = 0;
        return code != 0 ? code : memError()(obj);
    }
};

TEST(VdmAccessLayer, OpenMessageRules)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    const std::vector<char> stream = w.stream();
    const struct
    {
        const char* message;
        int reported; // code of the first line
        int result;   // the kit's code after the open
        bool opens;
        int code;
        const char* text;
        const char* report; // what an open that succeeded reported
    } cases[] = {
        {"Zero Length Dataset", 6, 0, true, 0, "", ""},
        {"ODBERROR: The database is from a previous release of ABAQUS. Upgrade it.", 6, 0, false,
         0, "", ""},
        {"Cannot Read Record 7", 6, 6, false, 1104, "Cannot Read Record 7", ""},
        // Every line of the report, as the kit wrote it.
        {"Data line missing, keyword= FREQUENCY|filename:a.inp, line:9|card image:*END STEP", 12,
         12, false, 1104,
         "Data line missing, keyword= FREQUENCY\nfilename:a.inp, line:9\ncard image:*END STEP",
         ""},
        // The rules look at the last message.
        {"Cannot Read Record 7|Zero length dataset", 6, 6, true, 0, "", ""},
        // A failure without a text says the kit's code.
        {"", 0, 6, false, 1104, "kit error 6", ""},
        // Lines the kit passed over (the place of a deck line it skipped, a
        // failure it took back) do not fail an open that succeeded.
        {"filename:a.inp, line:8|card image:NOSUCH", 0, 0, true, 0, "",
         "filename:a.inp, line:8\ncard image:NOSUCH"},
        {"Instance NOPE not found|filename:a.inp, line:15|card image:NOPE.1,1,5.", 12, 0, true, 0,
         "", "Instance NOPE not found\nfilename:a.inp, line:15\ncard image:NOPE.1,1,5."},
    };
    for (const auto& c : cases)
    {
        MemSource source;
        NGVdmAccessLayer layer;
        source.bind(layer, stream);
        MessageSource::message() = c.message;
        MessageSource::reported() = c.reported;
        MessageSource::result() = c.result;
        vdm_DataFunSet(layer.GetDataFun(), 3, (vdm_SlotFunc)&MessageSource::open);
        vdm_SlotFunc error = nullptr;
        vdm_DataFunGet(layer.GetDataFun(), 14, &error);
        MessageSource::memError() = (vdm_ErrorFunc)error;
        vdm_DataFunSet(layer.GetDataFun(), 14, (vdm_SlotFunc)&MessageSource::error);
        EXPECT_EQ(layer.Open(VDM_MEMLIB_TYPE, "memory"), c.opens) << c.message;
        EXPECT_EQ(layer.GetErrorCode(), c.code) << c.message;
        EXPECT_EQ(ErrorText(layer), c.text) << c.message;
        EXPECT_EQ(std::string(~layer.GetOpenReport()), c.report) << c.message;
        // An opened library has its model.
        EXPECT_EQ(layer.GetNodeIndex(9) == 3, c.opens) << c.message;
    }
}

// The parameters handed to the library before an append.
struct AppendProbe
{
    static std::vector<int>& params()
    {
        static std::vector<int> p;
        return p;
    }
    static std::string& appended()
    {
        static std::string a;
        return a;
    }
    static void setParams(void*, int a, int b, int c, int d) { params() = {a, b, c, d}; }
    static void append(void*, const char* path, int type)
    {
        appended() = std::string(path) + " " + std::to_string(type);
    }
};

TEST(VdmAccessLayer, AppendPassesTheNextResultNumber)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    for (int q = 1; q <= 12; q++)
    {
        const std::string name = "TEMP.N:" + std::to_string(q);
        const int idst = w.put(name.c_str(), 1, 7, 2, std::vector<float>(7, 1.0f));
        w.text(idst, "DataType", "Scalar");
    }
    Opened o(w);
    ASSERT_TRUE(o.open);
    vdm_DataFunSet(o.layer.GetDataFun(), 17, (vdm_SlotFunc)&AppendProbe::setParams);
    vdm_DataFunSet(o.layer.GetDataFun(), 13, (vdm_SlotFunc)&AppendProbe::append);
    ASSERT_TRUE(o.layer.Append(1013, "more.cgns"));
    EXPECT_EQ(AppendProbe::params(), (std::vector<int>{1, 13, 0, 0}));
    EXPECT_EQ(AppendProbe::appended(), "more.cgns 26");
    AppendProbe::params().clear();
    ASSERT_TRUE(o.layer.Append(1003, "more.rst"));
    EXPECT_TRUE(AppendProbe::params().empty());
    EXPECT_EQ(AppendProbe::appended(), "more.rst 16");
    ASSERT_TRUE(o.layer.Append(1001, "more.op2"));
    EXPECT_EQ(AppendProbe::params(), (std::vector<int>{1, 13, 1, 0}));
}
} // namespace test_vdm_access_layer
