#include "vdm_readutil.h"

#include "vdm_asurfdef.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vdm_setload.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_idtran.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vsy_csystem.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_sort.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_readutilimpl
{
bool in(int kind, int lo, int hi)
{
    return kind >= lo && kind <= hi;
}

bool meshKind(int k)
{
    static const int ranges[][2] = {{1002, 1005}, {1008, 1011}, {1014, 1017}, {1020, 1020},
                                    {1022, 1023}, {1025, 1028}, {1030, 1032}, {1034, 1039},
                                    {1041, 1044}, {1058, 1060}, {1062, 1066}, {1069, 1078},
                                    {1080, 1083}, {1085, 1086}, {1088, 1089}};
    for (const auto& r : ranges)
        if (in(k, r[0], r[1]))
            return true;
    return false;
}
} // namespace vdm_readutilimpl

void vdm_LibraryReadModelDataset(vis_Connect* connect, vsy_HashTable* coordsys,
                                 vsy_HashTable* elemsets, vsy_HashTable* nodesets,
                                 vsy_HashTable* entsets, vsy_HashTable* mprop,
                                 vsy_HashTable* eprop, vsy_HashTable* tcurve,
                                 vsy_HashTable* rcase, vsy_HashTable* icase, vsy_HashTable* lcase,
                                 vsy_HashTable* mcase, vsy_HashTable* asurf,
                                 vsy_HashTable* cpair, vsy_List* sprop, vis_GProp* gprop,
                                 vis_Units* units, int kind, int id, int dbl, void* values,
                                 int* filled)
{
    using vdm_readutilimpl::in;
    *filled = 0;
    int* ibuf = (int*)values;
    double* dbuf = (double*)values;
    if (in(kind, 1100, 1102) && coordsys)
        vdm_LibraryReadCoordSys(coordsys, kind, dbl, ibuf, (float*)values, dbuf);
    else if (in(kind, 1103, 1104) && units)
        vdm_UnitsDatasetValues(units, kind, values, filled);
    else if ((kind == 1280 || in(kind, 1283, 1285)) && gprop)
        vdm_LibraryReadGProp(gprop, kind, ibuf, dbuf);
    else if (vdm_readutilimpl::meshKind(kind) && connect)
        vdm_LibraryReadConnect(connect, kind, dbl, ibuf, (float*)values, dbuf);
    else if (kind == 1019 && elemsets)
        vdm_LibraryReadIdTran(elemsets, id, ibuf);
    else if (kind == 1021 && nodesets)
        vdm_LibraryReadIdTran(nodesets, id, ibuf);
    else if (kind == 1024 && entsets)
        vdm_IdTranHashPairs(entsets, id, ibuf);
    else if (in(kind, 1110, 1121) && rcase)
        vdm_LibraryReadRCase(rcase, id, kind, ibuf, dbuf);
    else if ((in(kind, 1123, 1129) || in(kind, 1140, 1149) || in(kind, 1200, 1202) ||
              in(kind, 1205, 1207) || in(kind, 1210, 1212) || in(kind, 1215, 1217) ||
              in(kind, 1220, 1222) || in(kind, 1225, 1227) || in(kind, 1230, 1232) ||
              in(kind, 1234, 1236) || in(kind, 1240, 1242) || in(kind, 1245, 1247) ||
              in(kind, 1250, 1252) || in(kind, 1255, 1257) || in(kind, 1260, 1262) ||
              in(kind, 1265, 1267) || in(kind, 1270, 1272) || in(kind, 1275, 1277) ||
              in(kind, 1290, 1292) || in(kind, 1295, 1297)) &&
             lcase)
        vdm_LibraryReadLCase(lcase, id, 6, kind, ibuf, dbuf);
    else if ((in(kind, 1130, 1133) || in(kind, 1135, 1136)) && mprop)
        vdm_LibraryReadMProp(mprop, kind, ibuf, dbuf);
    else if (in(kind, 1150, 1156) && eprop)
        vdm_LibraryReadEProp(eprop, kind, ibuf, dbuf);
    else if (in(kind, 1160, 1165) && sprop)
        vdm_LibraryReadSProp(sprop, kind, ibuf, dbuf);
    else if (in(kind, 1170, 1176) && mcase)
        vdm_LibraryReadMCase(mcase, id, kind, ibuf, dbuf);
    else if (in(kind, 1180, 1183) && tcurve)
        vdm_LibraryReadTCurve(tcurve, kind, ibuf, dbuf);
    else if (in(kind, 1190, 1195) && icase)
        vdm_LibraryReadICase(icase, id, kind, ibuf, dbuf);
    else if ((in(kind, 1300, 1302) || kind == 1310 || in(kind, 1320, 1325) ||
              in(kind, 1330, 1336)) &&
             cpair)
        vdm_LibraryReadCPair(cpair, id, kind, ibuf, dbuf);
    else
    {
        /* surfaces are filled but left for the caller to confirm */
        if (in(kind, 6000, 6012) && asurf)
            vdm_LibraryReadASurf(asurf, id, kind, ibuf, dbuf);
        return;
    }
    *filled = 1;
}

void vdm_IdTranIdsToIndices(vis_IdTran* a, vis_IdTran* b)
{
    if (!a || !b)
        return;
    int n = 0;
    vis_IdTranInq(a, &n);
    for (int i = 1; i <= n; i++)
    {
        int id = 0, index = 0;
        vis_IdTranGetId(a, i, &id);
        vis_IdTranIndex(b, id, &index);
        vis_IdTranSetId(a, i, index);
    }
}

void vdm_ConnectResolveNodeIds(vis_Connect* connect, vis_IdTran* nodes, int* element,
                               int* nodeid)
{
    *element = 0;
    *nodeid = 0;
    if (!connect || !nodes)
        return;
    int n = 0, maxnode = 0;
    vis_ConnectNumber(connect, SYS_ELEM, &n);
    vis_ConnectMaxElemNode(connect, &maxnode);
    std::vector<int> ids((size_t)(maxnode > 0 ? maxnode : 1)), ix(ids.size());
    for (int i = 1; i <= n; i++)
    {
        int nix = 0;
        vis_ConnectElemNode(connect, i, &nix, ids.data());
        if (nix <= 0 || nix > maxnode)
            continue;
        vis_IdTranIndices(nodes, nix, ids.data(), ix.data());
        for (int k = 0; k < nix && *element == 0; k++)
            if (ids[(size_t)k] < 1 || ix[(size_t)k] == 0)
            {
                *element = i;
                *nodeid = ids[(size_t)k];
            }
        vis_ConnectSetElemNode(connect, i, ix.data());
    }
    /* orientation node, end A and end B connection nodes */
    static const int assoc[3] = {30, 28, 29};
    for (int a = 0; a < 3; a++)
    {
        int flag = 0;
        vis_ConnectAnyElemAssoc(connect, assoc[a], &flag);
        if (!flag)
            continue;
        for (int i = 1; i <= n; i++)
        {
            int aid = 0;
            vis_ConnectElemAssoc(connect, assoc[a], 1, &i, &aid);
            if (aid == 0)
                continue;
            int index = 0;
            vis_IdTranIndex(nodes, aid, &index);
            vis_ConnectSetElemAssoc(connect, assoc[a], i, index);
        }
    }
}

int vdm_ReportUndefConnect(vis_IdTran* elems, int element, int nodeid, const char* fn)
{
    int id = element;
    if (elems)
        vis_IdTranGetId(elems, element, &id);
    char msg[128];
    snprintf(msg, sizeof(msg), "Undefined element connection, element= %d, index= %d, node= %d",
             id, element, nodeid);
    vut_reportError(fn, SYS_ERROR_OPERATION, msg);
    return SYS_ERROR_OPERATION;
}

void vdm_CoordSysResolveAll(vsy_HashTable* coordsys, vis_IdTran* ids, vis_GridFun* gridfun,
                            int* status)
{
    *status = 0;
    int num = 0;
    if (coordsys)
        vsy_HashTableCount(coordsys, &num);
    if (num == 0)
        return;
    std::vector<int> keys((size_t)num);
    vsy_HashTableAllKeys(coordsys, keys.data());
    for (int key : keys)
    {
        void* v = NULL;
        vsy_HashTableLookup(coordsys, key, &v);
        if (!v)
            continue;
        vis_CoordSysSetObject((vis_CoordSys*)v, 2110, ids);
        vis_CoordSysSetObject((vis_CoordSys*)v, 2070, gridfun);
    }
    int before = -1;
    for (;;)
    {
        int count = 0;
        for (int key : keys)
        {
            void* v = NULL;
            vsy_HashTableLookup(coordsys, key, &v);
            if (!v)
            {
                *status = 1;
                return;
            }
            int resolved = 0;
            vis_CoordSysResolve((vis_CoordSys*)v, &resolved);
            count += resolved ? 1 : 0;
        }
        if (count == num)
            return;
        if (count <= before)
        {
            *status = 2;
            return;
        }
        before = count;
    }
}

void vdm_ConnectNodesToGlobal(vis_Connect* connect, vsy_HashTable* coordsys)
{
    if (!connect || !coordsys)
        return;
    int flag = 0, n = 0;
    vis_ConnectAnyNodeAssoc(connect, 9, &flag);
    if (!flag)
        return;
    vis_ConnectNumber(connect, SYS_NODE, &n);
    for (int i = 1; i <= n; i++)
    {
        int cid = 0;
        vis_ConnectNodeAssoc(connect, 9, 1, &i, &cid);
        void* v = NULL;
        if (cid != 0)
            vsy_HashTableLookup(coordsys, cid, &v);
        vsy_CSystem* cs = NULL;
        if (v)
            vis_CoordSysGetCSystem((vis_CoordSys*)v, &cs);
        if (!cs)
            continue;
        double x[3], g[3];
        vis_ConnectCoordsdv(connect, 1, &i, (double(*)[3])x);
        vsy_CSystemLocalToRect(cs, 1, x, g);
        vis_ConnectSetCoordsdv(connect, i, g);
    }
}

void vdm_LibraryUniqueName(vdm_Library* lib, vdm_Dataset* dataset, int* n)
{
    *n = 0;
    if (!lib || !dataset || lib->numdataset <= 0)
        return;
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(dataset, name);
    int idst = -1, count = 0;
    vdm_LibrarySearchDataset(lib, name, 1, &idst, &count);
    if (!count)
        return;
    size_t len = strlen(name);
    char suffix[16];
    snprintf(suffix, sizeof(suffix), ":%d", lib->numdataset);
    if (len + strlen(suffix) >= sizeof(name))
        return;
    memcpy(name + len, suffix, strlen(suffix) + 1);
    vdm_DatasetSetName(dataset, name);
    *n = lib->numdataset;
}

void vdm_IdOffsetCombine(int mode, int offset, int* first, int* id)
{
    if (mode == 0)
        *id += offset;
    else if (mode == 1)
    {
        if (*first < 0)
            *first = *id;
        *id += offset - *first;
    }
    else if (mode == 2)
        *id = offset;
}

void vdm_IdRangeCombine(int mode, const int offset[2], int first[2], int id[2])
{
    for (int i = 0; i < 2; i++)
        vdm_IdOffsetCombine(mode, offset[i], &first[i], &id[i]);
}

void vdm_IdOffsetCombine3(int mode, const int offset[3], int first[3], int id[3])
{
    for (int i = 0; i < 3; i++)
        vdm_IdOffsetCombine(mode, offset[i], &first[i], &id[i]);
}

void vdm_TrimFixedText(const char* text, int width, char* out)
{
    int w = width < 256 ? width : 256;
    int end = 0;
    while (end < w && text[end] && text[end] != '\r' && text[end] != '\n')
        end++;
    int start = 0;
    while (start < end && text[start] == ' ')
        start++;
    while (end > start && text[end - 1] == ' ')
        end--;
    memcpy(out, text + start, (size_t)(end - start));
    out[end - start] = '\0';
}

void vdm_DofDigits(int code, int flags[6])
{
    for (int i = 0; i < 6; i++)
        flags[i] = 0;
    /* digits 7 to 9 name no degree of freedom and are ignored */
    for (int k = 0; k < 6 && code > 0; k++, code /= 10)
    {
        int d = code % 10;
        if (d >= 1 && d <= 6)
            flags[d - 1] = 1;
    }
}

void vdm_DataTypeFill(void* buffer, int count, int type, int flag)
{
    int width = vdm_DataTypeSize(type);
    if (width <= 0 || count <= 0 || !buffer)
        return;
    memset(buffer, flag ? 0xff : 0, (size_t)count * (size_t)width);
}

void vdm_IntsUnsetToZero(int* values, int n)
{
    for (int i = 0; i < n; i++)
        if (values[i] == -1)
            values[i] = 0;
}

void vdm_DoublesUnsetToZero(double* values, int n)
{
    for (int i = 0; i < n; i++)
    {
        unsigned char b[8];
        memcpy(b, &values[i], 8);
        bool ones = true;
        for (int k = 0; k < 8; k++)
            ones = ones && b[k] == 0xff;
        if (ones)
            values[i] = 0.;
    }
}

void vdm_UnitsDatasetValues(vis_Units* units, int kind, void* values, int* flag)
{
    *flag = 0;
    if (!units || (kind != 1103 && kind != 1104))
        return;
    vdm_LibraryReadUnits(units, kind, (int*)values, (double*)values);
    *flag = 1;
}

void vdm_ElemMidsideFill(int shape, int maxi, int maxj, int c, float* values)
{
    static const int corners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    if (shape < 0 || shape > 7 || c <= 0 || !values)
        return;
    int nnode = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &nnode);
    int ncorner = corners[shape];
    if (nnode < ncorner)
        return;
    /* sized from the element, not from a fixed most */
    std::vector<double> v((size_t)nnode * (size_t)c, 0.);
    for (int k = 0; k < ncorner; k++)
    {
        /* a line keeps its ends at the first and the third node */
        int node = shape == 1 && k == 1 && nnode >= 3 ? 2 : k;
        for (int j = 0; j < c; j++)
            v[(size_t)node * c + j] = values[(size_t)node * c + j];
    }
    vis_ElemInterpMidside(shape, maxi, maxj, 0, c, v.data());
    for (size_t i = 0; i < v.size(); i++)
        values[i] = v[i] > -1e-37 && v[i] < 1e-37 ? 0.f : (float)v[i];
}

void vdm_FileCheckText(FILE* file, int length, int* code)
{
    *code = 12;
    if (!file)
        return;
    unsigned char buf[256];
    size_t want = (size_t)(length < 256 ? (length > 0 ? length : 0) : 256);
    size_t got = want ? fread(buf, 1, want, file) : 0;
    rewind(file);
    if (got == 0 || buf[0] == 0)
        return;
    for (size_t i = 0; i < got; i++)
    {
        unsigned char b = buf[i];
        if (!(b >= ' ' && b <= '~') && b != 0 && b != '\t' && b != '\n' && b != '\r')
            return;
    }
    *code = 0;
}

void vdm_ElemFeatureName(int feature, int sub, char* out)
{
    const char* name = vut_enumName(18, feature);
    const char* dim = "";
    if (feature == 1 || feature == 14)
        dim = sub == 2 || sub == 3 ? "2D" : "3D";
    else if (feature == 2)
        dim = sub == 2 || sub == 3 ? "3D" : "";
    else if (feature == 4 || feature == 5)
        dim = sub == 1 ? "3D" : "";
    snprintf(out, 32, "%s%s", name ? name : "", dim);
}

void vdm_SortIndex(int n, int* keys, int* index)
{
    for (int i = 0; i < n; i++)
        index[i] = i;
    if (n > 1)
        vut_heapSortInt(n, keys, index);
}

void vdm_IdLookup(int mode, int n, const int* keys, const int* values, int id, int* out)
{
    if (mode == 0)
    {
        *out = id - 1;
        return;
    }
    int pos = -1;
    vut_bsearchInt(n, keys, id, &pos);
    *out = pos;
    if (mode == 2 && pos >= 0)
        *out = values[pos];
}
