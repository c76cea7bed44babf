/* vdm_lman.cpp - the library manager object, its shared helpers, model
 * loading and saving, and library datasets.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_asurfdef.h"
#include "vdm_attribute.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_meshload.h"
#include "vdm_modelparam.h"
#include "vdm_modelsave.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vdm_propdef.h"
#include "vdm_setload.h"

#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_history.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_units.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

const int vis_ElemSysSize[32] = {0, 0, 3, 0, 3, 0, 9, 9, 3, 0, 0, 0, 3, 3, 0, 6,
                                 6, 0, 3, 3, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};

namespace vdm_lmanimpl
{
void lmanFail(vdm_LMan* p, const char* fn, int code, const char* fmt, ...)
{
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (p)
        p->ierr = code;
    vut_reportError(fn, code, text);
}

vdm_Library* lmanLibrary(vdm_LMan* p)
{
    vdm_Library* lib = NULL;
    if (p->datafun)
        vdm_DataFunGetLibrary(p->datafun, &lib);
    return lib;
}

vdm_Dataset* lmanDataset(vdm_Library* lib, int idst)
{
    return vdm_natio::dataset(lib, idst);
}

int lmanFind(vdm_Library* lib, const char* name)
{
    return vdm_natio::find(lib, name);
}

int attIndex(vdm_Dataset* d, const char* name)
{
    if (!d || d->numatt <= 0)
        return -1;
    int index = -1, count = 0;
    vdm_DatasetSearchAttribute(d, name, 1, &index, &count);
    return count > 0 ? index : -1;
}

bool hasAtt(vdm_Dataset* d, const char* name)
{
    return attIndex(d, name) >= 0;
}

bool attText(vdm_Dataset* d, const char* name, std::string& text)
{
    text.clear();
    int i = attIndex(d, name);
    if (i < 0)
        return false;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, i, &a);
    if (!a || a->type != 3 || !a->value)
        return false;
    char buf[300] = "";
    vdm_AttributeString(a, buf);
    buf[sizeof buf - 1] = '\0';
    text = buf;
    return true;
}

/* 0 for a type without values, known or not: callers refuse both alike */
int typeWidth(int type)
{
    int size = vdm_DataTypeSize(type);
    return size > 0 ? size : 0;
}

bool lmanReadRaw(vdm_DataFun* df, vdm_Library* lib, int idst, RawBuf& out)
{
    out.clear();
    vdm_natio::Shape s;
    if (!vdm_natio::shape(lib, idst, &s))
        return false;
    int w = typeWidth(s.type);
    /* a length no memory could hold is a corrupt dataset, not a request */
    if (w == 0 || s.lrec < 0 || (uint64_t)s.lrec > ((uint64_t)1 << 40) / (uint64_t)w)
        return false;
    if (!out.resize((size_t)s.lrec * (size_t)w + 16))
        return false;
    if (s.lrec == 0)
    {
        out.clear();
        return true;
    }
    vdm_DataFunReadDataset(df, idst, out.data());
    if (vdm_DataFunError(df))
    {
        out.clear();
        return false;
    }
    out.resize((size_t)s.lrec * (size_t)w);
    return true;
}

bool lmanReadInts(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<int>& out)
{
    out.clear();
    vdm_natio::Shape s;
    if (!vdm_natio::shape(lib, idst, &s))
        return false;
    if (s.type == 1 || s.type == 3)
        return vdm_natio::readInts(df, lib, idst, out);
    std::vector<double> d;
    if (!vdm_natio::readReals(df, lib, idst, d))
        return false;
    out.reserve(d.size());
    for (double v : d)
        out.push_back(v > 2e9 ? 2000000000 : v < -2e9 ? -2000000000 : (int)v);
    return true;
}

int requestDataset(vdm_LMan* p, const char* fn, vdm_Library* lib, vis_RProp* rprop)
{
    int idst = -1;
    vis_RPropGetDatasetIndex(rprop, &idst);
    int num = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &num);
    if (idst >= 0)
    {
        if (idst >= num)
        {
            lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset index= %d", idst);
            return -1;
        }
        return idst;
    }
    char name[VDM_NAME_MAX] = "";
    vis_RPropDatasetName(rprop, name);
    idst = num > 0 ? lmanFind(lib, name) : -1;
    if (idst < 0)
        lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset not found= %s", name);
    return idst;
}

void copyRequestValues(vdm_Dataset* d, vis_RProp* rprop, bool ints)
{
    for (int t = 0; t < VIS_RPROP_NUMTYPES; t++)
    {
        char name[VIS_RPROP_STRING] = "";
        vis_RPropValueName(rprop, t, name);
        int i = name[0] ? attIndex(d, name) : -1;
        if (i < 0)
            continue;
        vdm_Attribute* a = NULL;
        vdm_DatasetGetAttribute(d, i, &a);
        if (!a || !a->value || a->length <= 0)
            continue;
        int num = 0, dt = 0;
        vis_RPropValueParams(rprop, t, &num, &dt);
        if (dt == 1 && ints && a->type == 1)
        {
            std::vector<int> v((size_t)a->length);
            vdm_AttributeValue(a, v.data());
            vis_RPropSetValueiv(rprop, t, v.data());
        }
        else if (dt == 2 && (a->type == 2 || a->type == 4))
        {
            std::vector<float> f((size_t)a->length);
            if (a->type == 2)
                vdm_AttributeValue(a, f.data());
            else
            {
                std::vector<double> v((size_t)a->length);
                vdm_AttributeValue(a, v.data());
                for (size_t k = 0; k < v.size(); k++)
                    f[k] = (float)v[k];
            }
            vis_RPropSetValuefv(rprop, t, f.data());
        }
        else if (dt == 3 && a->type == 3)
        {
            char buf[300] = "";
            vdm_AttributeString(a, buf);
            buf[VIS_RPROP_STRING - 1] = '\0';
            vis_RPropSetValuec(rprop, t, buf);
        }
    }
}

void writeRequestValues(vdm_DataFun* df, int idst, vis_RProp* rprop)
{
    for (int t = 0; t < VIS_RPROP_NUMTYPES; t++)
    {
        int flag = 0;
        vis_RPropValueFlag(rprop, t, &flag);
        if (!flag)
            continue;
        char name[VIS_RPROP_STRING] = "";
        vis_RPropValueName(rprop, t, name);
        int num = 0, dt = 0;
        vis_RPropValueParams(rprop, t, &num, &dt);
        if (num <= 0)
            num = 1;
        if (dt == 1)
        {
            std::vector<int> v((size_t)num);
            vis_RPropValueInteger(rprop, t, v.data());
            vdm_DataFunAddAttribute(df, idst, name, num, 1, v.data());
        }
        else if (dt == 2)
        {
            std::vector<float> v((size_t)num);
            vis_RPropValueFloat(rprop, t, v.data());
            vdm_DataFunAddAttribute(df, idst, name, num, 2, v.data());
        }
        else if (dt == 3)
        {
            char text[VIS_RPROP_STRING] = "";
            vis_RPropValueString(rprop, t, text);
            vdm_DataFunAddAttribute(df, idst, name, 0, 3, text);
        }
    }
}

void writeDescription(vdm_DataFun* df, int idst, vis_RProp* rprop, int datatype)
{
    int flag = 0;
    vis_RPropValueFlag(rprop, RPROP_CONTENTS, &flag);
    if (!flag)
    {
        int type = -1, nqua = 0, iqua[VIS_RPROP_MAXQUAL] = {0, 0, 0, 0}, mode = 0;
        char cqua[VIS_RPROP_TEXT] = "";
        vis_RPropGetType(rprop, &type);
        vis_RPropGetQual(rprop, &nqua, iqua, cqua);
        vis_RPropGetMode(rprop, &mode);
        vdm_DataFunSetContents(df, idst, type, nqua, iqua, cqua, mode);
    }
    vis_RPropValueFlag(rprop, RPROP_DATATYPE, &flag);
    if (!flag)
    {
        char text[64] = "";
        vdm_DataTypeName(datatype, text);
        if (text[0])
            vdm_DataFunAddAttribute(df, idst, "DataType", 0, 3, text);
    }
}

bool objectsOk(vdm_LMan* p, const char* fn, const void* obj, const char* objtext,
               vis_RProp* rprop)
{
    if (!obj)
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "%s", objtext);
    else if (!rprop)
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "RProp object");
    else if (!p->datafun)
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
    else
        return true;
    return false;
}

bool resultTypeOk(vdm_LMan* p, const char* fn, vis_RProp* rprop)
{
    int rt = -1;
    vis_RPropGetType(rprop, &rt);
    if (rt != -1)
        return true;
    lmanFail(p, fn, SYS_ERROR_ENUM, "Result type= %d", rt);
    return false;
}

int libraryType(vdm_LMan* p)
{
    vdm_Library* lib = lmanLibrary(p);
    char path[VDM_LIBRARY_PATHMAX];
    int type = 0;
    if (lib)
        vdm_LibraryInq(lib, path, &type);
    return type;
}

bool writeOk(vdm_LMan* p, const char* fn, const void* obj, const char* objtext,
             vis_RProp* rprop)
{
    if (!objectsOk(p, fn, obj, objtext, rprop) || !resultTypeOk(p, fn, rprop))
        return false;
    if (writableType(libraryType(p)))
        return true;
    lmanFail(p, fn, SYS_ERROR_OPERATION, "Library type not writeable");
    return false;
}

bool openCase(vdm_DataFun* df, vis_RProp* rprop)
{
    int id1 = 0, id2 = 0, id3 = 0;
    vis_RPropGetIds(rprop, &id1, &id2, &id3);
    char g[64];
    snprintf(g, sizeof g, "Case %d", id1);
    vdm_DataFunBeginGroup(df, g);
    return true;
}

bool isNodata4(const void* v)
{
    uint32_t u;
    memcpy(&u, v, 4);
    return u == 0xffffffffu;
}

bool isNodata8(const void* v)
{
    uint64_t u;
    memcpy(&u, v, 8);
    return u == ~(uint64_t)0;
}

bool writableType(int libtype)
{
    return libtype == 1 || libtype == 54 || libtype == 55;
}
} // namespace vdm_lmanimpl

using namespace vdm_lmanimpl;

/* ---------------------------------------------------------------- object */

vdm_LMan* vdm_LManBegin(void)
{
    vdm_LMan* p = (vdm_LMan*)vut_mallocMem(sizeof(vdm_LMan));
    if (!p)
    {
        vut_reportError("LMan", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vdm_LManInit(p);
    return p;
}

void vdm_LManInit(vdm_LMan* p)
{
    memset(p, 0, sizeof *p);
    p->iparam[7] = 1;
    p->iparam[11] = 1;
    p->iparam[12] = 1;
    p->iparam[13] = 1;
    p->iparam[14] = 1;
    p->iparam[15] = 1;
    p->iparam[16] = 1;
}

namespace vdm_lmanobj
{
void endIdTran(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}
void endIntVec(void* v)
{
    vsy_IntVecEnd((vsy_IntVec*)v);
}
void endDblVec(void* v)
{
    vsy_DblVecEnd((vsy_DblVec*)v);
}
void endDict(vsy_Dictionary** d, void (*end)(void*))
{
    if (!*d)
        return;
    vsy_DictionaryForEach(*d, end);
    vsy_DictionaryEnd(*d);
    *d = NULL;
}
} // namespace vdm_lmanobj

void vdm_LManTerm(vdm_LMan* p)
{
    p->ierr = 0;
    vdm_lmanobj::endDict(&p->idtrandict, vdm_lmanobj::endIdTran);
    vdm_lmanobj::endDict(&p->intvecdict, vdm_lmanobj::endIntVec);
    vdm_lmanobj::endDict(&p->dblvecdict, vdm_lmanobj::endDblVec);
    p->nidtran = p->nintvec = p->ndblvec = 0;
}

void vdm_LManEnd(vdm_LMan* p)
{
    if (!p)
        return;
    vdm_LManTerm(p);
    vut_freeMem(p);
}

int vdm_LManError(vdm_LMan* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_LManSetObject(vdm_LMan* p, int objecttype, void* object)
{
    if (objecttype != VDM_DATAFUN)
    {
        lmanFail(p, "vdm_LManSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        return;
    }
    p->datafun = (vdm_DataFun*)object;
}

void vdm_LManGetObject(vdm_LMan* p, int objecttype, void** object)
{
    if (objecttype != VDM_DATAFUN)
    {
        lmanFail(p, "vdm_LManGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        return;
    }
    *object = p->datafun;
}

void vdm_LManSetParami(vdm_LMan* p, int type, int value)
{
    if (type < 0 || type >= VDM_LMAN_NUMPARAM || type == 4 || type == 10)
    {
        lmanFail(p, "vdm_LManSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if ((type == 9 || type == 17) && value != 0 && value != 2 && value != 4)
    {
        lmanFail(p, "vdm_LManSetParami", SYS_ERROR_ENUM, "iparam= %d", value);
        return;
    }
    p->iparam[type] = value;
}

void vdm_LManGetParami(vdm_LMan* p, int type, int* value)
{
    if (type < 0 || type >= VDM_LMAN_NUMPARAM || type == 4 || type == 10)
    {
        lmanFail(p, "vdm_LManGetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *value = p->iparam[type];
}

/* --------------------------------------------------------------- helpers */

void vdm_DatasetHistFlag(const vdm_Dataset* dataset, int* flag)
{
    *flag = 0;
    if (dataset)
        vdm_DatasetHist(dataset, flag);
}

void vis_RPropDatasetName(vis_RProp* rprop, char* name)
{
    vis_RPropGetDatasetName(rprop, name);
}

void vis_HistoryIndepName(vis_History* history, char* name)
{
    vis_HistoryGetIndepName(history, name);
}

/* ------------------------------------------------------------ model load */

namespace vdm_lmanmodel
{
int elemType(vis_Connect* c, int type, int id)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &id, &v);
    return v;
}

/* one element data array per element node, filled for the elements of
   one kind; the walk stops where the dataset ends */
void loadElemData(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* table, vis_Connect* connect,
                  vis_GridFun* gridfun, const char* name, int key, int elemtype)
{
    int idst = lmanFind(lib, name);
    if (idst < 0)
        return;
    int nelem = 0;
    vdm_DataFunGetNumEntities(df, 4, &nelem);
    vdm_natio::Shape s;
    vdm_natio::shape(lib, idst, &s);
    if (s.nrow <= 0)
        return;
    void* v = NULL;
    vsy_HashTableLookup(table, key, &v);
    vis_ElemDat* ed = (vis_ElemDat*)v;
    if (!ed)
    {
        ed = vis_ElemDatBegin();
        if (!ed)
            return;
        vis_ElemDatPre(ed, s.type == 2 ? 2 : 4);
        vis_ElemDatDef(ed, nelem, 4, 1, s.nrow == 3 ? 1 : 0);
        vis_ElemDatSetObject(ed, 2070, gridfun);
        vsy_HashTableInsert(table, key, ed);
    }
    std::vector<double> values;
    if (!vdm_natio::readReals(df, lib, idst, values))
        return;
    size_t pos = 0;
    std::vector<float> f;
    /* only the elements the mesh holds have nodes to give values to */
    int defined = 0;
    vis_ConnectNumber(connect, SYS_ELEM, &defined);
    for (int e = 1; e <= nelem && e <= defined; e++)
    {
        int nn = 0;
        vis_ConnectNumElemNode(connect, e, &nn);
        size_t count = (size_t)s.nrow * (size_t)(nn > 0 ? nn : 0);
        if (pos + count > values.size())
            break;
        if (count && elemType(connect, 0, e) == elemtype)
        {
            if (s.type == 2)
            {
                f.assign(values.begin() + (long)pos, values.begin() + (long)(pos + count));
                vis_ElemDatSetData(ed, e, 0, f.data());
            }
            else
                vis_ElemDatSetDatadv(ed, e, 0, values.data() + pos);
        }
        pos += count;
    }
}

/* one vector per element for the elements the test accepts */
template <class Accept>
void loadElemVectors(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* table, vis_Connect* connect,
                     vis_GridFun* gridfun, int nelem, const char* name, int key, int child,
                     Accept accept)
{
    int idst = lmanFind(lib, name);
    if (idst < 0)
        return;
    vdm_natio::Shape s;
    vdm_natio::shape(lib, idst, &s);
    std::vector<double> values;
    if (s.nrow <= 0 || !vdm_natio::readReals(df, lib, idst, values))
        return;
    int pre = key == 28 ? (s.type == 2 ? 2 : 4) : 2;
    vis_ElemDat* ed = vis_ElemDatBegin();
    if (!ed)
        return;
    vis_ElemDatPre(ed, pre);
    vis_ElemDatDef(ed, nelem, 4, child, 1);
    vis_ElemDatSetObject(ed, 2070, gridfun);
    vsy_HashTableInsert(table, key, ed);
    /* NORMAL.E and the other fixed vectors take three values an element */
    size_t rows = key == 28 ? (size_t)s.nrow : 3;
    size_t pos = 0;
    std::vector<float> f;
    for (int e = 1; e <= nelem; e++)
    {
        size_t count = rows;
        if (child == 1)
        {
            int nn = 0;
            vis_ConnectNumElemNode(connect, e, &nn);
            count *= (size_t)(nn > 0 ? nn : 0);
        }
        if (pos + count > values.size())
            break;
        if (count && accept(e))
        {
            if (pre == 2)
            {
                f.assign(values.begin() + (long)pos, values.begin() + (long)(pos + count));
                vis_ElemDatSetData(ed, e, 0, f.data());
            }
            else
                vis_ElemDatSetDatadv(ed, e, 0, values.data() + pos);
        }
        pos += count;
    }
}

vsy_HashTable* newTable(int n)
{
    vsy_HashTable* h = vsy_HashTableBegin();
    if (h && n > 0)
        vsy_HashTableDef(h, n);
    return h;
}
} // namespace vdm_lmanmodel

void vdm_LManLoadModel(vdm_LMan* p, vis_Model* model)
{
    using namespace vdm_lmanmodel;
    static const char* fn = "vdm_LManLoadModel";
    if (!model)
    {
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "Model object");
        return;
    }
    vdm_DataFun* df = p->datafun;
    if (!df)
    {
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
        return;
    }
    vdm_Library* lib = lmanLibrary(p);
    int numds = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &numds);
    if (numds <= 0)
    {
        lmanFail(p, fn, SYS_ERROR_OPERATION, "No datasets");
        return;
    }
    /* model integer: word 13; a longer dataset is cut at 200 words */
    if (lmanFind(lib, "PARAMETER.INT.T") >= 0)
    {
        int words[VDM_NUMPARAMETER];
        int found = 0;
        vdm_LibraryLoadParameters(df, lib, words, &found);
        if (found)
            vis_ModelSetIntParam(model, words[13]);
    }

    vis_Connect* connect = NULL;
    if (p->iparam[8])
    {
        vdm_SlotFunc slot = NULL;
        vdm_DataFunGet(df, 19, &slot);
        if (slot)
        {
            vdm_DataFunSetMode(df, 2, p->iparam[8]);
            vdm_DataFunGetConnect(df, &connect);
        }
    }
    if (!connect)
    {
        int ierr = 0;
        p->ierr = 0;
        vdm_LibraryLoadConnect(df, lib, p->iparam[18], &connect, fn, &ierr, p->iparam[6]);
        if (ierr)
        {
            /* nothing half-built reaches the model */
            if (connect)
                vis_ConnectEnd(connect);
            p->ierr = ierr;
            return;
        }
    }
    if (!connect)
    {
        lmanFail(p, fn, SYS_ERROR_OPERATION, "No nodes");
        return;
    }
    vis_ModelSetObject(model, 2080, connect);
    int nelem = 0;
    vis_ConnectNumber(connect, 4, &nelem);

    int idst = -1, count = 0;
    vdm_LibrarySearchGProp(lib, &idst, &count);
    if (count > 0)
    {
        vis_GProp* gprop = vis_GPropBegin();
        vis_ModelSetObject(model, 2674, gprop);
        vdm_LibraryLoadGProp(df, lib, gprop, idst);
    }

    if (lmanFind(lib, "UNITS.TYPE.T") >= 0)
    {
        vis_Units* units = vis_UnitsBegin();
        vis_ModelSetObject(model, 2640, units);
        vdm_LibraryLoadUnits(df, lib, units);
    }

    vis_GridFun* gridfun = vis_GridFunBegin();
    vis_ConnectGridFun(connect, gridfun);
    vis_ModelSetObject(model, 2070, gridfun);
    vsy_HashTable* elemdat = vsy_HashTableBegin();
    vis_ModelSetHashTable(model, 2540, elemdat);

    if (p->iparam[13])
    {
        loadElemData(df, lib, elemdat, connect, gridfun, "THICKNESS.EL", 2, 2);
        loadElemData(df, lib, elemdat, connect, gridfun, "OFFSET.EL", 4, 2);
        loadElemData(df, lib, elemdat, connect, gridfun, "FIBERBOT.EL", 6, 2);
        loadElemData(df, lib, elemdat, connect, gridfun, "FIBERTOP.EL", 7, 2);
        loadElemData(df, lib, elemdat, connect, gridfun, "OFFSET.VEC.EL", 37, 4);
        loadElemData(df, lib, elemdat, connect, gridfun, "OFFSET.VEC.EL", 37, 9);
    }
    loadElemVectors(df, lib, elemdat, connect, gridfun, nelem, "NORMAL.E", 5, 0,
                    [&](int e) { return elemType(connect, 0, e) == 2; });
    const char* ers = lmanFind(lib, "ERS.VEC.E") >= 0    ? "ERS.VEC.E"
                      : lmanFind(lib, "ERS.VEC.EL") >= 0 ? "ERS.VEC.EL"
                                                      : NULL;
    if (ers)
        loadElemVectors(df, lib, elemdat, connect, gridfun, nelem, ers, 28,
                        strcmp(ers, "ERS.VEC.EL") == 0 ? 1 : 0, [&](int e) {
                            int c = elemType(connect, 4, e);
                            return c < 0 && c >= -31 && vis_ElemSysSize[-c] != 0;
                        });
    loadElemVectors(df, lib, elemdat, connect, gridfun, nelem, "EMT.VEC.E", 29, 0, [&](int e) {
        int c = elemType(connect, 13, e);
        return c < 0 && c >= -31 && vis_ElemSysSize[-c] == 3;
    });
    loadElemVectors(df, lib, elemdat, connect, gridfun, nelem, "ENDA.VEC.E", 35, 0, [&](int e) {
        int c = elemType(connect, 28, e);
        return c == -1 || c == -2;
    });
    loadElemVectors(df, lib, elemdat, connect, gridfun, nelem, "ENDB.VEC.E", 36, 0, [&](int e) {
        int c = elemType(connect, 29, e);
        return c == -1 || c == -2;
    });

    /* systems need their types and ids: without both none is loaded */
    int csys = lmanFind(lib, "CSYS.T");
    if (csys >= 0 && lmanFind(lib, "CSYS.TYPE.T") >= 0 && lmanFind(lib, "CSYS.ID.T") >= 0)
    {
        vdm_natio::Shape s;
        vdm_natio::shape(lib, csys, &s);
        vsy_HashTable* cs = newTable(s.ncol);
        vis_ModelSetHashTable(model, 2100, cs);
        vdm_LibraryLoadCoordSys(df, lib, cs);
    }

    if (p->iparam[14])
    {
        std::vector<int> found = vdm_natio::search(lib, "SET.NODE.T*");
        if (!found.empty())
        {
            vsy_HashTable* h = newTable((int)found.size());
            vis_ModelSetHashTable(model, 2113, h);
            for (int i : found)
                vdm_LibraryLoadIdTran(df, lib, h, i);
        }
        found = vdm_natio::search(lib, "SET.ELEM.T*");
        if (!found.empty())
        {
            vsy_HashTable* h = newTable((int)found.size());
            vis_ModelSetHashTable(model, 2114, h);
            for (int i : found)
                vdm_LibraryLoadIdTran(df, lib, h, i);
        }
        found = vdm_natio::search(lib, "SET.ELEM.*.T*");
        if (!found.empty())
        {
            vsy_HashTable* h = newTable((int)found.size());
            vis_ModelSetHashTable(model, 2116, h);
            for (int i : found)
                vdm_LibraryLoadEntIdTran(df, lib, h, i);
        }
    }

    vdm_LibrarySearchMProp(lib, &idst, &count);
    if (count > 0)
    {
        vsy_HashTable* h = vsy_HashTableBegin();
        vis_ModelSetHashTable(model, 2310, h);
        vdm_LibraryLoadMProp(df, lib, h, idst);
    }
    vdm_LibrarySearchEProp(lib, &idst, &count);
    if (count > 0)
    {
        vsy_HashTable* h = vsy_HashTableBegin();
        vis_ModelSetHashTable(model, 2300, h);
        vdm_LibraryLoadEProp(df, lib, h, idst);
    }
    vdm_LibrarySearchASurf(lib, &idst, &count);
    if (count > 0)
    {
        vsy_HashTable* h = vsy_HashTableBegin();
        vis_ModelSetHashTable(model, 2660, h);
        vdm_LibraryLoadASurf(df, lib, h);
    }
    vdm_LibrarySearchSProp(lib, &idst, &count);
    if (count > 0)
    {
        vsy_List* l = vsy_ListBegin();
        vis_ModelSetList(model, 2280, l);
        vdm_LibraryLoadSProp(df, lib, l, idst);
    }
    vdm_LibrarySearchTCurve(lib, &idst, &count);
    if (count > 0)
    {
        vsy_HashTable* h = vsy_HashTableBegin();
        vis_ModelSetHashTable(model, 2560, h);
        vdm_LibraryLoadTCurve(df, lib, h, idst);
    }

    std::vector<int> list((size_t)numds);
    if (p->iparam[12])
    {
        vdm_LibrarySearchRCase(lib, numds, list.data(), &count);
        if (count > 0)
        {
            vsy_HashTable* h = newTable(count);
            vis_ModelSetHashTable(model, 2330, h);
            for (int i = 0; i < count; i++)
                vdm_LibraryLoadRCase(df, lib, h, list[(size_t)i]);
        }
        vdm_LibrarySearchMCase(lib, numds, list.data(), &count);
        if (count > 0)
        {
            vsy_HashTable* h = newTable(count);
            vis_ModelSetHashTable(model, 2550, h);
            for (int i = 0; i < count; i++)
                vdm_LibraryLoadMCase(df, lib, h, list[(size_t)i]);
        }
    }
    vdm_LibrarySearchICase(lib, numds, list.data(), &count);
    if (count > 0)
    {
        vsy_HashTable* h = newTable(count);
        vis_ModelSetHashTable(model, 2340, h);
        for (int i = 0; i < count; i++)
            vdm_LibraryLoadICase(df, lib, h, list[(size_t)i]);
    }
    if (p->iparam[11])
    {
        static const int pairs[][2] = {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {4, 1}, {4, 2},
                                       {2, 2}, {3, 2}, {2, 5}, {3, 5}, {2, 6}, {3, 6}, {2, 7},
                                       {3, 7}, {2, 1}, {3, 1}, {2, 8}, {3, 8}, {2, 9}, {3, 9},
                                       {2, 10}, {3, 10}, {4, 0}};
        for (const auto& pr : pairs)
        {
            vdm_LibrarySearchLCase(lib, pr[0], pr[1], numds, list.data(), &count);
            if (count <= 0)
                continue;
            vsy_HashTable* h = NULL;
            vis_ModelGetHashTable(model, 2320, &h);
            if (!h)
            {
                h = newTable(count);
                vis_ModelSetHashTable(model, 2320, h);
            }
            for (int i = 0; i < count; i++)
                vdm_LibraryLoadLCase(df, lib, h, list[(size_t)i], gridfun, pr[0], pr[1]);
        }
    }
    vdm_LibrarySearchCPair(lib, numds, list.data(), &count);
    if (count > 0)
    {
        vsy_HashTable* h = newTable(count);
        vis_ModelSetHashTable(model, 2600, h);
        for (int i = 0; i < count; i++)
            vdm_LibraryLoadCPair(df, lib, h, list[(size_t)i], gridfun);
    }
}

/* ------------------------------------------------------------ model save */

void vdm_LibraryWriteModel(vis_Model* model, int param5, int param15, vdm_DataFun* df,
                           const char* fn, vdm_LMan* lman)
{
    int ierr = 0;
    /* parameter 5 is the coordinate precision, 15 the case grouping */
    vdm_DataFunWriteModelDatasets(model, param5, param15, df, fn, &ierr);
    if (lman)
        lman->ierr = ierr;
}

void vdm_LManSaveModel(vdm_LMan* p, vis_Model* model)
{
    static const char* fn = "vdm_LManSaveModel";
    if (!model)
    {
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "Model object");
        return;
    }
    if (!p->datafun)
    {
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
        return;
    }
    int type = libraryType(p);
    static const int whole[] = {8, 9, 10, 11, 12, 13, 14, 18, 20, 21, 22,
                                23, 25, 26, 28, 30, 40, 41, 56, 57};
    if (writableType(type))
    {
        vdm_LibraryWriteModel(model, p->iparam[5], p->iparam[15], p->datafun, fn, p);
        return;
    }
    for (int t : whole)
        if (t == type)
        {
            vdm_DataFunWriteModel(p->datafun, model, 0);
            p->ierr = vdm_DataFunError(p->datafun);
            return;
        }
    lmanFail(p, fn, SYS_ERROR_OPERATION, "Library type not writeable");
}

void vdm_LManMakeLibDataset(vdm_LMan* p, const char* name, int* idst)
{
    static const char* fn = "vdm_LManMakeLibDataset";
    if (!p->datafun)
    {
        lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
        return;
    }
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetSetName(d, name);
    int enttype = 0, subtype = 0;
    vdm_DatasetEntType(d, &enttype, &subtype);
    char prefix[VDM_NAME_MAX] = "";
    int hist = 0, rt = 0, nqual = 0, qual[VDM_MAXQUAL], imag = 0, sect = 0, id1 = 0, id2 = 0,
        id3 = 0;
    char other[VDM_NAME_MAX] = "", middle[VDM_NAME_MAX] = "";
    vdm_DatasetInqParts(d, prefix, &rt, &hist, &nqual, qual, other, &imag, &sect, middle,
                        &enttype, &subtype, &id1, &id2, &id3);
    vdm_DatasetEnd(d);
    if (enttype != 6002)
    {
        lmanFail(p, fn, SYS_ERROR_OPERATION, "Dataset not Library type");
        return;
    }
    const char* group = strcmp(prefix, "SEMESH") == 0    ? "Superelement Mesh Library"
                        : strcmp(prefix, "REMESH") == 0  ? "Remesh Library"
                        : strcmp(prefix, "COMESH") == 0  ? "Cosimulation Mesh Library"
                        : strcmp(prefix, "GEOMESH") == 0 ? "Geometry Tesselation Mesh Library"
                                                         : "Unknown Library";
    vdm_DataFunBeginGroup(p->datafun, group);
    vdm_DataFunDefDataset(p->datafun, name, 0, 0, 0, 0, idst);
    vdm_DataFunEndGroup(p->datafun);
}
