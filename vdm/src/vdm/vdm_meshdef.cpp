#include "vdm_meshdef.h"

#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_meshdefimpl
{
struct Assoc
{
    const char* node;
    const char* elem;
    const char* text;     /* element description */
    const char* nodetext; /* NULL: from the element's, "" none */
};

const Assoc assocs[45] = {
    {"NODE.TYPE.N", "ELEM.TYPE.E", "Element Type", NULL},
    {"MID.N", "MID.E", "Element Material Identifier", NULL},
    {"PID.N", "PID.E", "Element Property Identifier", NULL},
    {"PARTID.N", "PARTID.E", "Element Part Identifier", NULL},
    {"DOF.CID.N", "ERS.CID.E", "Element Coordinate System Idenfifier",
     "Node Dof Coordinate System Idenfifier"},
    {"COLORID.N", "COLORID.E", "Element Color Identifier", NULL},
    {"IBLANK.N", "IBLANK.E", "Element IBlanking", NULL},
    {"SPCFLAGS.N", "SPCFLAGS.E", "Element SPC Flags", NULL},
    {"NODE.TYPE.EXT.N", "ELEM.TYPE.EXT.E", "Element External Type", NULL},
    {"CREFID.N", "CREFID.E", "Element Location Local Reference System Identifier", NULL},
    {"NID.N", "EID.E", "Element User Identifier", NULL},
    {"NODE.TECH.N", "ELEM.TECH.E", "Element Technology", NULL},
    {"NODE.SPEC.N", "ELEM.SPEC.E", "Element Special Type", NULL},
    {"NODE.CMATID.N", "EMT.CID.E", "Element Material Coordinate System Identifier", NULL},
    {"NODE.CMATFLAG.N", "EMT.FLAG.E", "Element Material Coordinate System Flag", NULL},
    {"MISCID0.N", "MISCID0.E", "Element Miscellaneous Identifier 0", NULL},
    {"MISCID1.N", "MISCID1.E", "Element Miscellaneous Identifier 1", NULL},
    {"MISCID2.N", "MISCID2.E", "Element Miscellaneous Identifier 2", NULL},
    {"MISCID3.N", "MISCID3.E", "Element Miscellaneous Identifier 3", NULL},
    {"MISCID4.N", "MISCID4.E", "Element Miscellaneous Identifier 4", NULL},
    {"MISCID5.N", "MISCID5.E", "Element Miscellaneous Identifier 5", NULL},
    {"MISCID6.N", "MISCID6.E", "Element Miscellaneous Identifier 6", NULL},
    {"MISCID7.N", "MISCID7.E", "Element Miscellaneous Identifier 7", NULL},
    {"MISCID8.N", "MISCID8.E", "Element Miscellaneous Identifier 8", NULL},
    {"QUALFLAG.N", "QUALFLAG.E", "Element Quality Flag", ""},
    {"NODE.TWOD.N", "ELEM.TWOD.E", "Element 2D Type", ""},
    {"ENDA.TOPO.N", "ENDA.TOPO.E", "Element End A Topology", ""},
    {"ENDB.TOPO.N", "ENDB.TOPO.E", "Element End B Topology", ""},
    {"ENDA.CON.N", "ENDA.CON.E", "Element End A Connection", ""},
    {"ENDB.CON.N", "ENDB.CON.E", "Element End B Connection", ""},
    {"ORIENT.N", "ORIENT.E", "Element Orientation Node Identifier", ""},
    {NULL, NULL, NULL, NULL},
    {NULL, NULL, NULL, NULL},
    {"GEOVERT.N", "GEOVERT.E", "Element Geometry Vertex", NULL},
    {"GEOEDGE.N", "GEOEDGE.E", "Element Geometry Edge", NULL},
    {"GEOFACE.N", "GEOFACE.E", "Element Geometry Face", NULL},
    {"GEOBODY.N", "GEOBODY.E", "Element Geometry Body", NULL},
    {NULL, NULL, NULL, NULL},
    {NULL, NULL, NULL, NULL},
    {NULL, NULL, NULL, NULL},
    {NULL, NULL, NULL, NULL},
    {"PINFLAGS.N", "PINFLAGS.E", "Element Pin Flags", NULL},
    {"DOMAIN.N", "DOMAIN.E", "Element Domain", NULL},
    {"SEID.N", "SEID.E", "Element Superelement Identifier", "Node Superelemet Identifier"},
    {"SYMMID.N", "SYMMID.E", "Element Symmetry Group Identifier", NULL},
};

/* kind code of a mesh dataset and the association type it serves */
struct KindAssoc
{
    int kind;
    int type;
};
const KindAssoc nodeKinds[] = {{1022, 10}, {1023, 0},  {1025, 4},  {1027, 5},
                               {1028, 3},  {1034, 6},  {1042, 9},  {1058, 42},
                               {1069, 33}, {1070, 34}, {1071, 35}, {1072, 36}};
const KindAssoc elemKinds[] = {{1005, 0},  {1009, 10}, {1010, 1},  {1011, 2},  {1014, 4},
                               {1015, 5},  {1016, 3},  {1017, 30}, {1031, 12}, {1032, 25},
                               {1035, 8},  {1039, 11}, {1043, 43}, {1044, 44}, {1059, 42},
                               {1060, 13}, {1062, 14}, {1063, 26}, {1064, 27}, {1065, 28},
                               {1066, 29}, {1073, 34}, {1074, 35}, {1075, 36}, {1078, 41}};

int assocOfKind(const KindAssoc* table, size_t n, int kind)
{
    for (size_t i = 0; i < n; i++)
        if (table[i].kind == kind)
            return table[i].type;
    return -1;
}

void declareAssoc(vdm_Library* lib, int enttype, int64_t n, int type, int kind)
{
    char name[VDM_NAME_MAX], text[VDM_NAME_MAX];
    vdm_AssocDatasetName(enttype, type, name, text);
    if (!lib || !name[0])
        return;
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
        return;
    vdm_DatasetDef(d, name, n, 1, (int)n, SYS_INTEGER);
    char model[64] = "";
    vdm_ModelGroupName(2080, model);
    vdm_DatasetAddAttributec(d, "Model", model);
    if (text[0])
        vdm_DatasetAddAttributec(d, "Description", text);
    vdm_DatasetSetKind(d, kind);
    vdm_natio::appendTaken(lib, d);
}

/* a mesh declared by its sizes alone (c NULL) has no optional values */
bool anyNode(vis_Connect* c, int type)
{
    int f = 0;
    if (c)
        vis_ConnectAnyNodeAssoc(c, type, &f);
    return f != 0;
}

bool anyElem(vis_Connect* c, int type)
{
    int f = 0;
    if (c)
        vis_ConnectAnyElemAssoc(c, type, &f);
    return f != 0;
}

/* element sub-entities (2 edges, 3 faces) carrying association type */
int64_t countEntAssoc(vis_Connect* c, int type, int sub, int numelem)
{
    int any = 0;
    if (c)
        vis_ConnectAnyElemEntAssoc(c, type, sub, &any);
    if (!any)
        return 0;
    int64_t t = 0;
    for (int e = 1; e <= numelem; e++)
    {
        int k = 0;
        vis_ConnectElemNum(c, sub, e, &k);
        for (int no = 1; no <= k; no++)
        {
            int v = 0;
            vis_ConnectElemEntAssoc(c, type, sub, e, no, &v);
            if (v != 0)
                t++;
        }
    }
    return t;
}

/* 0 none, 1 one vector per element, 2 one per element node */
int systemVectors(vis_Connect* c, int numelem)
{
    if (!anyElem(c, 4))
        return 0;
    int kind = 0;
    for (int e = 1; e <= numelem; e++)
    {
        int cid = 0;
        vis_ConnectElemAssoc(c, 4, 1, &e, &cid);
        if (cid >= 0)
            continue;
        switch (-cid)
        {
        case 7:
        case 8:
        case 13:
        case 19:
            return 2;
        case 2:
        case 4:
        case 12:
        case 15:
        case 16:
        case 18:
        case 26:
            kind = 1;
            break;
        default:
            break;
        }
    }
    return kind;
}

vdm_Dataset* mesh(vdm_Library* lib, const char* name, int64_t lrec, int nrow, int ncol, int type,
                  int kind, int group, const char* text)
{
    return vdm_natio::declare(lib, name, lrec, nrow, ncol, type, kind, group, text);
}

void elementNodeData(vdm_Dataset* d, const char* contents, const char* datatype)
{
    if (!d)
        return;
    vdm_DatasetAddAttributec(d, "Contents", contents);
    vdm_DatasetAddAttributec(d, "DataType", datatype);
    vdm_DatasetAddAttributec(d, "Structure", "ElementNode");
}

/* elements with their faces (sub 3) or edges (2) that carry normals or
   tangents, and the node count of each */
struct Carrier
{
    int elem, no, nodes;
};

std::vector<Carrier> carriers(vis_Connect* c, int sub)
{
    std::vector<Carrier> out;
    int any = 0;
    if (sub == 3)
        vis_ConnectHasElemNorm(c, 0, 0, &any);
    else
        vis_ConnectHasElemTang(c, 0, 0, &any);
    if (!any)
        return out;
    int numelem = 0, maxnode = 0;
    vis_ConnectNumber(c, SYS_ELEM, &numelem);
    vis_ConnectMaxElemNode(c, &maxnode);
    std::vector<int> ix((size_t)(maxnode > 0 ? maxnode : 1) + 1);
    for (int e = 1; e <= numelem; e++)
    {
        int k = 0;
        vis_ConnectElemNum(c, sub, e, &k);
        for (int no = 1; no <= k; no++)
        {
            int has = 0;
            if (sub == 3)
                vis_ConnectHasElemNorm(c, e, no, &has);
            else
                vis_ConnectHasElemTang(c, e, no, &has);
            if (!has)
                continue;
            int nix = 0;
            vis_ConnectElemCon(c, sub, e, no, &nix, ix.data());
            out.push_back({e, no, nix});
        }
    }
    return out;
}
} // namespace vdm_meshdefimpl

void vdm_AssocDatasetName(int enttype, int type, char* name, char* description)
{
    name[0] = '\0';
    description[0] = '\0';
    if (type < 0 || type > 44)
        return;
    const vdm_meshdefimpl::Assoc& a = vdm_meshdefimpl::assocs[type];
    if (!a.elem)
        return;
    if (enttype == SYS_ELEM)
    {
        strcpy(name, a.elem);
        strcpy(description, a.text);
    }
    else if (enttype == SYS_NODE)
    {
        strcpy(name, a.node);
        if (a.nodetext)
            strcpy(description, a.nodetext);
        else
            snprintf(description, VDM_NAME_MAX, "Node%s", a.text + strlen("Element"));
    }
}

void vdm_LibraryDefNodeAssoc(vdm_Library* lib, int n, int type, int kind)
{
    vdm_meshdefimpl::declareAssoc(lib, SYS_NODE, n, type, kind);
}

void vdm_LibraryDefElemAssoc(vdm_Library* lib, int n, int type, int kind)
{
    vdm_meshdefimpl::declareAssoc(lib, SYS_ELEM, n, type, kind);
}

void vdm_LibraryDefPartName(vis_Connect* connect, vdm_Library* lib)
{
    int n = 0;
    vis_ConnectNumPartName(connect, &n);
    if (!lib || n <= 0)
        return;
    vdm_natio::declare(lib, "PARTNAME.ID.T", n, 1, n, SYS_INTEGER, 1080, 2080,
                       "Part Name Identifier");
    vdm_natio::declare(lib, "PARTNAME.T", 20 * (int64_t)n, 20, n, SYS_TEXT, 1081, 2080,
                       "Part Name");
}

void vdm_LibraryDefCoordSys(vsy_HashTable* coordsys, vdm_Library* lib, int dbl)
{
    int n = 0;
    if (coordsys)
        vsy_HashTableCount(coordsys, &n);
    if (!lib || n <= 0)
        return;
    vdm_natio::declare(lib, "CSYS.T", 12 * (int64_t)n, 12, n, dbl ? SYS_DOUBLE : SYS_SINGLE, 1100,
                       2100, "Coordinate System Data");
    vdm_natio::declare(lib, "CSYS.TYPE.T", n, 1, n, SYS_INTEGER, 1102, 2100,
                       "Coordinate System Type");
    vdm_natio::declare(lib, "CSYS.ID.T", n, 1, n, SYS_INTEGER, 1101, 2100,
                       "Coordinate System Identifier");
}

namespace vdm_meshdefimpl
{
/* the declarations of vdm_LibraryDefConnect from the mesh's sizes; c, when
   given, answers which optional values exist */
void declareMesh(vis_Connect* c, vdm_Library* lib, int N, int E, int64_t L, int numpartijk,
                 int nflag, int eflag)
{
    auto F = [nflag](int bit) { return (nflag >> bit) & 1; };
    auto G = [eflag](int bit) { return (eflag >> bit) & 1; };
    auto node = [&](int type, int kind) { declareAssoc(lib, SYS_NODE, N, type, kind); };
    auto elem = [&](int type, int kind) { declareAssoc(lib, SYS_ELEM, E, type, kind); };

    vdm_natio::declareNamed(lib, "PARAMETER.INT.T", 200, 1, 200, SYS_INTEGER, 1012, "Parameters",
                            "Model Integer Parameters");
    vdm_natio::declareNamed(lib, "PARAMETER.HOL.T", 200, 1, 200, SYS_TEXT, 1013, "Parameters",
                            "Model Hollerith Parameters");
    vdm_Dataset* x = mesh(lib, "X.N", 3 * (int64_t)N, 3, N, F(4) ? SYS_DOUBLE : SYS_SINGLE, 1020,
                          2080, "Node Coordinates");
    if (x)
    {
        vdm_DatasetAddAttributec(x, "Contents", "Position");
        vdm_DatasetAddAttributec(x, "DataType", "Vector");
    }
    node(10, 1022);
    if (anyNode(c, 9))
        node(9, 1042);
    if (F(0) && anyNode(c, 4))
        node(4, 1025);
    if (F(1))
        node(0, 1023);
    if (F(8))
        node(5, 1027);
    if (F(10))
        node(3, 1028);
    if (F(11))
        for (int t = 33; t <= 36; t++)
            if (anyNode(c, t))
                node(t, 1069 + t - 33);
    if (anyNode(c, 42))
        node(42, 1058);

    vdm_Dataset* d =
        mesh(lib, "ELEM.NODE.EL", L, 1, E, SYS_INTEGER, 1004, 2080, "Element Connectivity");
    if (d)
        vdm_DatasetAddAttributec(d, "Structure", "ElementNode");
    mesh(lib, "ELEM.SIZE.E", E, 1, E, SYS_INTEGER, 1036, 2080, "Element Connectivity Size");
    mesh(lib, "ELEM.SHAP.E", E, 1, E, SYS_INTEGER, 1037, 2080, "Element Topological Shape");
    mesh(lib, "ELEM.MIJK.E", 3 * (int64_t)E, 3, E, SYS_INTEGER, 1038, 2080,
         "Element Topological Order");
    elem(0, 1005);
    elem(8, 1035);
    mesh(lib, "ELEM.TYPE.HOL.E", 2 * (int64_t)E, 2, E, SYS_TEXT, 1008, 2080, "Element Type Name");
    if (G(4))
        elem(12, 1031);
    if (G(5))
        elem(25, 1032);
    if (G(6))
        elem(26, 1063), elem(27, 1064);
    if (G(7))
        elem(28, 1065), elem(29, 1066);
    elem(10, 1009);
    if (G(0))
        elem(1, 1010), elem(2, 1011), elem(4, 1014);
    if (G(1))
    {
        int kind = systemVectors(c, E);
        if (kind == 1)
            mesh(lib, "ERS.VEC.E", 3 * (int64_t)E, 3, E, SYS_SINGLE, 1018, 2540,
                 "Element System Data");
        else if (kind == 2)
        {
            d = mesh(lib, "ERS.VEC.EL", 3 * L, 3, E, SYS_SINGLE, 1018, 2540, "Element System Data");
            if (d)
                vdm_DatasetAddAttributec(d, "Structure", "ElementNode");
        }
    }
    if (G(2))
        elem(13, 1060), elem(14, 1062);
    if (G(3))
        mesh(lib, "EMT.VEC.E", 3 * (int64_t)E, 3, E, SYS_SINGLE, 1061, 2540,
             "Element Material System Data");
    if (G(8))
        elem(5, 1015);
    if (G(10))
        elem(3, 1016);
    if (G(11))
        elementNodeData(
            mesh(lib, "THICKNESS.EL", L, 1, E, SYS_DOUBLE, 1050, 2540, "Element Node Thickness"),
            "Thickness", "Scalar");
    if (G(12))
        elem(30, 1017);
    if (G(13))
    {
        elementNodeData(
            mesh(lib, "FIBERBOT.EL", L, 1, E, SYS_DOUBLE, 1053, 2540, "Element Node Bottom Fiber"),
            "Fiber Distance", "Scalar");
        elementNodeData(
            mesh(lib, "FIBERTOP.EL", L, 1, E, SYS_DOUBLE, 1054, 2540, "Element Node Top Fiber"),
            "Fiber Distance", "Scalar");
    }
    if (G(14))
    {
        for (int t = 34; t <= 36; t++)
            if (anyElem(c, t))
                elem(t, 1073 + t - 34);
        int64_t te = countEntAssoc(c, 34, 2, E);
        if (te > 0)
            mesh(lib, "GEOEDGE.ELEM.EDGE.T", 3 * te, 3, (int)te, SYS_INTEGER, 1076, 2080,
                 "Element Edge Geometry Edge");
        int64_t tf = countEntAssoc(c, 35, 3, E);
        if (tf > 0)
            mesh(lib, "GEOFACE.ELEM.FACE.T", 3 * tf, 3, (int)tf, SYS_INTEGER, 1077, 2080,
                 "Element Face Geometry Face");
    }
    if (G(16))
        elementNodeData(
            mesh(lib, "OFFSET.EL", L, 1, E, SYS_DOUBLE, 1055, 2540, "Element Node Offset"),
            "Offset Distance", "Scalar");
    if (G(17))
        elementNodeData(mesh(lib, "OFFSET.VEC.EL", 3 * L, 3, E, SYS_DOUBLE, 1052, 2540,
                             "Element Node Offset Vector"),
                        "Offset Vector", "Vector");
    if (G(18))
        elem(41, 1078);
    for (int sub : {3, 2})
    {
        if (!G(sub == 3 ? 19 : 20))
            continue;
        int total = 0, num = 0;
        if (c && sub == 3)
            vis_ConnectElemNormInfo(c, &total, &num);
        else if (c)
            vis_ConnectElemTangInfo(c, &total, &num);
        if (total == 0)
            num = 0;
        const char* index = sub == 3 ? "INDX.ELEM.NORM.FACE.T" : "INDX.ELEM.TANG.EDGE.T";
        mesh(lib, index, 2 * (int64_t)num, 2, num, SYS_INTEGER, sub == 3 ? 1086 : 1083, 2080,
             sub == 3 ? "Element Face Normals Indices" : "Element Edge Tangents Indices");
        d = mesh(lib, sub == 3 ? "ELEM.NORM.FACE.EFN" : "ELEM.TANG.EDGE.EEN", total, 3, num,
                 SYS_DOUBLE, sub == 3 ? 1085 : 1082, 2080,
                 sub == 3 ? "Element Face Normals" : "Element Edge Tangents");
        if (d)
        {
            vdm_DatasetAddAttributec(d, "Contents",
                                     sub == 3 ? "Normal Unit Vector" : "Tangent Unit Vector");
            vdm_DatasetAddAttributec(d, "DataType", "Vector");
            vdm_DatasetAddAttributec(d, "Structure",
                                     sub == 3 ? "ElementFaceNode" : "ElementEdgeNode");
            vdm_DatasetAddAttributec(d, "Link.Index", index);
        }
    }
    if (G(21))
        mesh(lib, "ELEM.EIPS.E", E, 1, E, SYS_INTEGER, 1041, 2080,
             "Element Integration Point Size");
    if (G(22))
        elem(43, 1043);
    if (G(23))
        elem(44, 1044);
    if (anyElem(c, 11))
        elem(11, 1039);
    if (anyElem(c, 42))
        elem(42, 1059);
    if (c)
        vdm_LibraryDefPartName(c, lib);
    int q = numpartijk;
    if (q > 0)
    {
        mesh(lib, "PARTIJK.ID.T", q, 1, q, SYS_INTEGER, 1088, 2080, "Part IJK Identifier");
        mesh(lib, "PARTIJK.T", 3 * (int64_t)q, 3, q, SYS_INTEGER, 1089, 2080, "Part IJK Data");
    }
}
} // namespace vdm_meshdefimpl

void vdm_LibraryDefConnect(vis_Connect* c, vdm_Library* lib, int nflag, int eflag)
{
    if (!c || !lib)
        return;
    int N = 0, E = 0, q = 0;
    vis_ConnectInq(c, &N, &E);
    int64_t L = 0;
    vis_ConnectLngElemNode(c, &L);
    vis_ConnectNumPartIJK(c, &q);
    vdm_meshdefimpl::declareMesh(c, lib, N, E, L, q, nflag, eflag);
}

void vdm_LibraryDefConnectSized(vdm_Library* lib, int numnode, int numelem, int64_t lngelemnode,
                                int numpartijk, int nodeflags, int elemflags)
{
    if (!lib)
        return;
    vdm_meshdefimpl::declareMesh(NULL, lib, numnode, numelem, lngelemnode, numpartijk, nodeflags,
                                 elemflags);
}

void vdm_LibraryDefConnectCounts(vis_Connect* c, vdm_Library* lib, int numnode, int numelem,
                                 int64_t lngelemnode, int nodeflags, int elemflags)
{
    if (!c || !lib)
        return;
    int q = 0;
    vis_ConnectNumPartIJK(c, &q);
    vdm_meshdefimpl::declareMesh(c, lib, numnode, numelem, lngelemnode, q, nodeflags, elemflags);
}

int vdm_LibraryConnectHasCounts(vis_Connect* c, int numnode, int numelem, int64_t lngelemnode)
{
    if (!c)
        return 0;
    int n = 0, e = 0;
    int64_t l = 0;
    vis_ConnectInq(c, &n, &e);
    vis_ConnectLngElemNode(c, &l);
    return n == numnode && e == numelem && l == lngelemnode;
}

void vdm_LibraryReadConnect(vis_Connect* c, int kind, int dbl, int* ibuf, float* fbuf, double* dbuf)
{
    using namespace vdm_meshdefimpl;
    if (!c)
        return;
    int N = 0, E = 0;
    vis_ConnectInq(c, &N, &E);
    int type = assocOfKind(nodeKinds, sizeof(nodeKinds) / sizeof(nodeKinds[0]), kind);
    if (type >= 0)
    {
        vis_ConnectNodeAssocArray(c, type, ibuf);
        return;
    }
    type = assocOfKind(elemKinds, sizeof(elemKinds) / sizeof(elemKinds[0]), kind);
    if (type >= 0)
    {
        vis_ConnectElemAssocArray(c, type, ibuf);
        return;
    }
    switch (kind)
    {
    case 1012:
        memset(ibuf, 0, 200 * sizeof(int));
        ibuf[0] = N;
        ibuf[1] = E;
        ibuf[2] = 3;
        ibuf[3] = 6;
        return;
    case 1013:
        memset(ibuf, 0, 200 * sizeof(int));
        return;
    case 1020:
        if (dbl)
            vis_ConnectCoordsArraydv(c, (double(*)[3])dbuf);
        else
            vis_ConnectCoordsArray(c, (float(*)[3])fbuf);
        return;
    case 1002:
    case 1003:
    {
        int start = 1;
        for (int e = 1; e <= E; e++)
        {
            int n = 0;
            vis_ConnectElemNum(c, 1, e, &n);
            ibuf[e - 1] = kind == 1002 ? start : n;
            start += n;
        }
        return;
    }
    case 1004:
        vis_ConnectElemNodeArray(c, ibuf);
        return;
    case 1008:
    {
        std::vector<int> a((size_t)E + 1), b((size_t)E + 1);
        vis_ConnectElemAssocArray(c, 31, a.data());
        vis_ConnectElemAssocArray(c, 32, b.data());
        for (int e = 0; e < E; e++)
        {
            ibuf[2 * e] = a[(size_t)e];
            ibuf[2 * e + 1] = b[(size_t)e];
        }
        return;
    }
    case 1030:
        for (int e = 1; e <= E; e++)
        {
            int shape = 0, mi = 0, mj = 0, mk = 0;
            vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
            ibuf[e - 1] = (int)(((unsigned)shape << 28) + ((unsigned)mi << 16) +
                                ((unsigned)mj << 8) + (unsigned)mk);
        }
        return;
    case 1036:
        vis_ConnectNumElemNodeArray(c, ibuf);
        return;
    case 1037:
        vis_ConnectShapeArray(c, ibuf);
        return;
    case 1038:
        vis_ConnectMIJKArray(c, ibuf);
        return;
    case 1041:
        for (int e = 1; e <= E; e++)
            vis_ConnectNumEIP(c, e, &ibuf[e - 1]);
        return;
    case 1076:
    case 1077:
    {
        int sub = kind == 1076 ? 2 : 3, at = kind == 1076 ? 34 : 35;
        int any = 0;
        vis_ConnectAnyElemEntAssoc(c, at, sub, &any);
        if (!any)
            return;
        size_t p = 0;
        for (int e = 1; e <= E; e++)
        {
            int k = 0;
            vis_ConnectElemNum(c, sub, e, &k);
            for (int no = 1; no <= k; no++)
            {
                int v = 0;
                vis_ConnectElemEntAssoc(c, at, sub, e, no, &v);
                if (v == 0)
                    continue;
                ibuf[p++] = e;
                ibuf[p++] = no;
                ibuf[p++] = v;
            }
        }
        return;
    }
    case 1080:
    case 1081:
    {
        int n = 0;
        vis_ConnectNumPartName(c, &n);
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            char name[81];
            vis_ConnectNthPartName(c, i, &id, name);
            if (kind == 1080)
                ibuf[i - 1] = id;
            else
                vdm_natio::packName(name, ibuf + 20 * (i - 1));
        }
        return;
    }
    case 1082:
    case 1083:
    case 1085:
    case 1086:
    {
        int sub = kind == 1085 || kind == 1086 ? 3 : 2;
        size_t pos = 0, pair = 0;
        for (const Carrier& k : carriers(c, sub))
        {
            if (kind == 1083 || kind == 1086)
            {
                ibuf[pair++] = k.elem;
                ibuf[pair++] = k.no;
                continue;
            }
            if (sub == 3)
                vis_ConnectElemNormdv(c, k.elem, k.no, dbuf + pos);
            else
                vis_ConnectElemTangdv(c, k.elem, k.no, dbuf + pos);
            pos += 3 * (size_t)k.nodes;
        }
        return;
    }
    case 1088:
    case 1089:
    {
        int n = 0;
        vis_ConnectNumPartIJK(c, &n);
        for (int i = 1; i <= n; i++)
        {
            int id = 0, ijk[3] = {0, 0, 0};
            vis_ConnectNthPartIJK(c, i, &id, ijk);
            if (kind == 1088)
                ibuf[i - 1] = id;
            else
                memcpy(ibuf + 3 * (i - 1), ijk, sizeof(ijk));
        }
        return;
    }
    default:
        return;
    }
}
