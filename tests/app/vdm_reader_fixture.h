// Small kit models for the kit reader tests: written into a memory library
// through the kit's own library manager, saved as one stream, and opened
// again through an access layer (or copied into a kit native file).
#ifndef VDM_READER_FIXTURE_H
#define VDM_READER_FIXTURE_H

#include "NGVdmAccessLayer.h"
#include "NGVdmReader.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_memlib.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vis_units.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace vdm_reader_fixture
{
// A memory library open for writing.
struct Writer
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    Writer()
    {
        vdm_MemLibDataFun(mem, df);
        vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    }
    ~Writer()
    {
        vdm_MemLibEnd(mem);
        vdm_DataFunEnd(df);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // lrec -1: the vector's length
    template <class T>
    int put(const char* name, int nrow, int ncol, int type, const std::vector<T>& v,
            int64_t lrec = -1)
    {
        int idst = -1;
        vdm_DataFunDefDataset(df, name, lrec < 0 ? (int64_t)v.size() : lrec, nrow, ncol, type,
                              &idst);
        vdm_DataFunWriteDataset(df, idst, v.data());
        return idst;
    }
    void text(int idst, const char* name, const char* value)
    {
        vdm_DataFunAddAttribute(df, idst, name, 0, 3, value);
    }
    void real(int idst, const char* name, float value)
    {
        vdm_DataFunAddAttribute(df, idst, name, 1, 2, &value);
    }
    // The whole library as one stream.
    std::vector<char> stream()
    {
        int64_t n = 0;
        vdm_MemLibStreamNum(mem, &n);
        std::vector<char> bytes((size_t)n);
        vdm_MemLibStream(mem, bytes.data());
        return bytes;
    }
};

// Node ids 7, 3, 9, 11, 12, 13, 14; a triangle (id 10) on the first three
// nodes and a quadrilateral (id 20) on the last four, both in part 7.
// With kinds, the triangle is a shell (kind 2) and the quadrilateral a
// membrane (kind 3).
inline void saveTwoElementModel(Writer& w, const int* unitCodes = nullptr, bool kinds = false)
{
    vis_Model* model = vis_ModelBegin();
    if (unitCodes)
    {
        // length, mass, time, temperature, angle, charge
        static const int types[6] = {1, 2, 3, 4, 6, 7};
        vis_Units* units = vis_UnitsBegin();
        for (int k = 0; k < 6; k++)
            vis_UnitsSetBase(units, types[k], unitCodes[k]);
        vis_ModelSetObject(model, 2640, units);
    }
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 7, 2);
    const int nodeIDs[7] = {7, 3, 9, 11, 12, 13, 14};
    for (int i = 1; i <= 7; i++)
    {
        const double x[3] = {(double)i, 10.0 * i, 100.0 * i};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, nodeIDs[i - 1]);
    }
    const int tri[3] = {1, 2, 3};
    const int quad[4] = {4, 5, 6, 7};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, tri);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, quad);
    for (int e = 1; e <= 2; e++)
    {
        vis_ConnectSetElemAssoc(c, 3, e, 7);
        vis_ConnectSetElemAssoc(c, 10, e, 10 * e);
        if (kinds)
            vis_ConnectSetElemAssoc(c, 0, e, e + 1);
    }
    vis_ModelSetObject(model, 2080, c);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, w.df);
    vdm_LManSaveModel(lm, model);
    vdm_LManEnd(lm);
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
}

// Node displacements of value 1000 * step + 100 * number + node index.
inline int putDisplacement(Writer& w, const char* name, int step, int number)
{
    std::vector<float> v;
    for (int i = 1; i <= 7; i++)
        for (int c = 0; c < 3; c++)
            v.push_back(1000.0f * step + 100.0f * number + i + 0.25f * c);
    const int idst = w.put(name, 3, 7, 2, v);
    w.text(idst, "Contents", "Displacement");
    w.text(idst, "DataType", "Vector");
    return idst;
}

// The model of the end-to-end tests: three displacement states and an
// element set.
inline void saveModelWithResults(Writer& w)
{
    saveTwoElementModel(w);
    putDisplacement(w, "D.N:1:1", 1, 1);
    putDisplacement(w, "D.N:1:2", 1, 2);
    putDisplacement(w, "D.N:2:1", 2, 1);
    w.put("SET.ELEM.T:7", 1, 2, 1, std::vector<int>{1, 5});
}

// Opens a saved stream through a function table: the memory library's own
// open reads the stream named here instead of a path.
struct StreamSource
{
    static std::vector<char>& bytes()
    {
        static std::vector<char> b;
        return b;
    }
    static vdm_OpenFunc& memOpen()
    {
        static vdm_OpenFunc f = nullptr;
        return f;
    }
    static void open(void* obj, int domain, const char*, int type)
    {
        vdm_MemLibSetStreamLength((vdm_MemLib*)obj, (int64_t)bytes().size());
        memOpen()(obj, domain, bytes().data(), type);
    }
};

// A memory library bound to an access layer's table, reading a stream.
struct MemSource
{
    vdm_MemLib* mem = vdm_MemLibBegin();
    void bind(NGVdmAccessLayer& layer, const std::vector<char>& stream)
    {
        vdm_DataFun* df = layer.GetDataFun();
        vdm_MemLibDataFun(mem, df);
        vdm_SlotFunc slot = nullptr;
        vdm_DataFunGet(df, 3, &slot);
        StreamSource::memOpen() = (vdm_OpenFunc)slot;
        StreamSource::bytes() = stream;
        vdm_DataFunSet(df, 3, (vdm_SlotFunc)&StreamSource::open);
    }
    ~MemSource() { vdm_MemLibEnd(mem); }
};

// Copies every dataset with its attributes into a new kit native file.
inline bool writeNative(Writer& w, const std::string& path)
{
    vdm_DataFun* out = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    vdm_NatLibDataFun(nat, out);
    vdm_DataFunSetStatus(out, 2);
    vdm_DataFunOpen(out, 0, path.c_str(), VDM_NATIVE);
    bool ok = vdm_DataFunError(out) == 0;
    int num = 0;
    vdm_DataFunNumDataset(w.df, &num);
    for (int i = 0; ok && i < num; i++)
    {
        char name[VDM_NAME_MAX] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(w.df, i, name, &lrec, &nrow, &ncol, &type);
        std::vector<char> data((size_t)lrec * 8 + 8);
        vdm_DataFunReadDataset(w.df, i, data.data());
        int idst = -1;
        vdm_DataFunDefDataset(out, name, lrec, nrow, ncol, type, &idst);
        vdm_DataFunWriteDataset(out, idst, data.data());
        int natt = 0;
        vdm_DataFunNumAttribute(w.df, i, &natt);
        for (int a = 0; a < natt; a++)
        {
            char aname[VDM_NAME_MAX] = "";
            int length = 0, atype = 0;
            vdm_DataFunInqAttribute(w.df, i, a, aname, &length, &atype);
            std::vector<char> value((size_t)length * 8 + 16, 0);
            vdm_DataFunAttValue(w.df, i, a, value.data());
            int iatt = -1;
            vdm_DataFunDefAttribute(out, idst, aname, length, atype, &iatt);
            vdm_DataFunSetAttVal(out, idst, iatt, value.data());
        }
        ok = vdm_DataFunError(out) == 0;
    }
    vdm_DataFunClose(out);
    ok = ok && vdm_DataFunError(out) == 0;
    vdm_NatLibEnd(nat);
    vdm_DataFunEnd(out);
    return ok;
}

// A front-end over a stream of the memory library.
class MemReader : public NGVdmReader
{
  public:
    explicit MemReader(const std::vector<char>& stream) : m_stream(stream) {}
    // The layer is closed before its library goes.
    ~MemReader() override { Close(); }
    XJFEMReader* CreateInstance() override { return new MemReader(m_stream); }
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override
    {
        m_source.bind(m_access, m_stream);
        if (!m_access.Open(VDM_MEMLIB_TYPE, "memory"))
            return SetErrorFromObject(XJ_ERROR_LOCATION("MemReader::Init()"), m_access);
        return NGVdmReader::Init(fileNames, progress);
    }

  private:
    std::vector<char> m_stream;
    MemSource m_source;
};

// A front-end over a kit native file.
class NativeReader : public NGVdmReader
{
  public:
    NativeReader() : m_nat(vdm_NatLibBegin()) {}
    ~NativeReader() override
    {
        Close();
        vdm_NatLibEnd(m_nat);
    }
    XJFEMReader* CreateInstance() override { return new NativeReader(); }
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override
    {
        vdm_NatLibDataFun(m_nat, m_access.GetDataFun());
        if (fileNames.GetNumItems() < 1 || !m_access.Open(VDM_NATIVE, fileNames[0]))
            return SetErrorFromObject(XJ_ERROR_LOCATION("NativeReader::Init()"), m_access);
        return NGVdmReader::Init(fileNames, progress);
    }

  private:
    vdm_NatLib* m_nat;
};

// Every query of the reader over one stream, as outside input: it must
// answer or fail, never read out of range. Answers whether it opened.
inline bool exerciseStream(const std::vector<char>& stream)
{
    MemReader reader(stream);
    XJStringArray names;
    names.Add("memory");
    if (!reader.Init(names, nullptr))
        return false;
    XJFRMetaData meta;
    reader.GetMetaData(&meta, nullptr);
    XJFRGeometry geometry;
    reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr);
    for (int k = 0; k < meta.m_apSetInfo.GetNumItems() && k < 4; k++)
    {
        XJFRSet set;
        reader.GetSet(meta.m_apSetInfo[k]->m_iID, &set, nullptr);
    }
    XJFRQueryRequest query;
    query.m_iSectionID = -1;
    if (query.GetItems().Allocate(3))
        for (int i = 0; i < 3; i++)
        {
            query.GetItems().GetItem(i).m_iValue = 7 + 3 * i;
            query.GetItems().GetItem(i).m_uSubIndex = i == 2 ? 200 : 255;
        }
    for (int s = 0; s < reader.GetNumStates() && s < 3; s++)
    {
        query.m_aiStateIDs.Add(reader.GetState(s).iStateID);
        for (int r = 0; r < reader.GetNumResults() && r < 3; r++)
        {
            XJFRResultRequest request;
            request.m_iStateID = reader.GetState(s).iStateID;
            request.m_iResultID = r;
            request.m_iSectionID = -1;
            XJFRResults results;
            reader.GetResults(request, &results, nullptr);
            XJFRDisplacements displacements;
            reader.GetDisplacements(request, &displacements, nullptr);
            if (s == 0)
                query.m_aiResultIDs.Add(r);
        }
    }
    XJFRDataValueCollection values;
    reader.QueryResult(query, &values, nullptr);
    return true;
}

inline std::string tempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "_" +
           std::to_string((long)getpid());
}
} // namespace vdm_reader_fixture

#endif
