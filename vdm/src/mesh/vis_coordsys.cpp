/*
 * Keeps the definition of a coordinate system and converts points, vectors and tensors between its
 * local axes and the global ones. A definition is by three node ids (mode 1), three points (mode
 * 2) or an origin with a triad (mode 3), and the conversions are done by the vsy_CSystem held
 * inside. Mode 3 loads that object at once; modes 1 and 2 just record their input until
 * vis_CoordSysResolve works it out, following references to other systems. The queries read the
 * inner object without resolving, so resolve must come between such a definition and its use. The
 * latest error code stays in ierr until vis_CoordSysError reads it.
 */
#include "vis_coordsys.h"

#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vsy_csystem.h"
#include "vsy_hashtable.h"
#include "vsy_propset.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace vis_coordsysimpl
{
const double PI = 3.141592653589793;

/* which of (c1, c2, c3) are angles, by type 1..6 */
const int ANGLES[7][3] = {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1},
                          {0, 1, 1}, {0, 1, 1}, {0, 1, 0}};

// k counts from 0. A type outside 1..6 answers false before the table is read, but k itself is not
// checked and must be 0, 1 or 2.
bool isAngle(int type, int k)
{
    return type >= 1 && type <= 6 && ANGLES[type][k] != 0;
}

// Overwrites any earlier code, so after several failures ierr holds the last one.
void fail(vis_CoordSys* cs, const char* name, int code, const char* text)
{
    cs->ierr = code;
    vut_reportError(name, code, text);
}

// fmt must take exactly one int; the text is cut at 79 characters.
void failInt(vis_CoordSys* cs, const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    fail(cs, name, code, msg);
}

// Magnitudes of 1e-37 or less become exactly 0, which keeps results clear of the denormal range of
// float, starting just below 1.2e-38.
float toFloat(double v)
{
    return fabs(v) > 1e-37 ? (float)v : 0.0f;
}

// Copies type, Origin and Triad into the inner object. The queries read that object, so a mode 3
// change to these fields has no effect on them until this is called.
void load(vis_CoordSys* cs)
{
    vsy_CSystemSetOriginTriad(cs->csystem, cs->type, cs->Origin, cs->Triad);
}

// The first half of every origin-based definition: it drops any pending ids or points by switching
// the mode. The caller still has to fill Triad and call load.
void setMode3(vis_CoordSys* cs, const double origin[3])
{
    cs->mode = 3;
    cs->resolve = 1;
    memcpy(cs->Origin, origin, sizeof cs->Origin);
}

template <class T> void toD(const T* a, double* d, int n)
{
    for (int k = 0; k < n; k++)
        d[k] = (double)a[k];
}

/* a.b, a.bT, aT.b of 3x3 row-major matrices */
void mul(const double a[9], const double b[9], double c[9], bool ta, bool tb)
{
    // A transposed factor is read by swapping its row and column index, so no transposed copy is
    // made. c is filled while a and b are still being read, so it must not be the same array as
    // either.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double s = 0.0;
            for (int k = 0; k < 3; k++)
                s += (ta ? a[3 * k + i] : a[3 * i + k]) * (tb ? b[3 * j + k] : b[3 * k + j]);
            c[3 * i + j] = s;
        }
}

// The single precision twin of mul. Its sums are kept in float, so results can differ slightly
// from the double version.
void mulf(const float a[9], const float b[9], float c[9], bool ta, bool tb)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            float s = 0.0f;
            for (int k = 0; k < 3; k++)
                s += (ta ? a[3 * k + i] : a[3 * i + k]) * (tb ? b[3 * j + k] : b[3 * k + j]);
            c[3 * i + j] = s;
        }
}

// Unpacks the order 11, 22, 33, 12, 23, 13 into a full matrix: {1, 2, 3, 4, 5, 6} becomes the rows
// 1 4 6, 4 2 5 and 6 5 3.
template <class T> void symToFull(const T s[6], T m[9])
{
    m[0] = s[0];
    m[4] = s[1];
    m[8] = s[2];
    m[1] = m[3] = s[3];
    m[5] = m[7] = s[4];
    m[2] = m[6] = s[5];
}

// The reverse of symToFull. It reads the diagonal and the upper triangle, so a lower triangle that
// differs is dropped; a rotated symmetric matrix stays symmetric up to rounding.
template <class T> void fullToSym(const T m[9], T s[6])
{
    s[0] = m[0];
    s[1] = m[4];
    s[2] = m[8];
    s[3] = m[1];
    s[4] = m[5];
    s[5] = m[2];
}

/* toGlobal: Tt.M.T, else T.M.Tt */
void rotateMat(const double T[9], const double m[9], double out[9], bool toGlobal)
{
    // The half product needs its own array because mul cannot write over its input. m has been
    // fully read by the time out is filled, so those two may be the same array, but out must not
    // be T.
    double w[9];
    if (toGlobal)
    {
        mul(T, m, w, true, false);
        mul(w, T, out, false, false);
    }
    else
    {
        mul(T, m, w, false, false);
        mul(w, T, out, false, true);
    }
}

void rotateMatf(const float T[9], const float m[9], float out[9], bool toGlobal)
{
    float w[9];
    if (toGlobal)
    {
        mulf(T, m, w, true, false);
        mulf(w, T, out, false, false);
    }
    else
    {
        mulf(T, m, w, false, false);
        mulf(w, T, out, false, true);
    }
}

/* Resolution: 1 resolved, 0 not, -1 a chain of references came back to a
   system being resolved. Every system on such a chain keeps the code. */
int resolve(vis_CoordSys* cs);

// Finds system id and resolves it on behalf of cs. The result follows the codes above. A 0 has two
// meanings that callers can tell apart: with *ref null the system is missing, otherwise it was
// found but could not be resolved.
int resolveRef(vis_CoordSys* cs, int id, vis_CoordSys** ref)
{
    const char* name = "vis_CoordSysResolve";
    void* v = NULL;
    // Without a hash table v stays null, and the reference is treated like an unknown id.
    if (cs->hashtable)
        vsy_HashTableLookup(cs->hashtable, id, &v);
    *ref = (vis_CoordSys*)v;
    if (!*ref)
    {
        fail(cs, name, SYS_ERROR_OPERATION, "");
        return 0;
    }
    // inresolve marks the systems on the chain now being followed, so meeting one means a loop. If
    // system 1 refers to 2 and 2 back to 1, resolving 1 marks it, 2 then finds the mark and gets
    // -1, and that -1 travels back to 1.
    if ((*ref)->inresolve)
    {
        fail(cs, name, SYS_ERROR_OPERATION, "");
        return -1;
    }
    int r = resolve(*ref);
    // The loop was reported where it was found. Here the code is just recorded on this system, so
    // one loop gives one message.
    if (r < 0)
        cs->ierr = SYS_ERROR_OPERATION;
    return r;
}

// ref must have been resolved before, since its inner object does the conversion.
void refToGlobal(vis_CoordSys* ref, const double l[3], double g[3])
{
    vsy_CSystemLocalToRect(ref->csystem, 1, l, g);
}

// Fills pts with the coordinates of the three nodes, converting those given in another system. It
// returns the same codes as resolve.
int resolveGids(vis_CoordSys* cs, double pts[3][3])
{
    const char* name = "vis_CoordSysResolve";
    if (!cs->idtran || !cs->gridfun)
    {
        // The message names the object that is absent; if both are, it names the IdTran.
        fail(cs, name, SYS_ERROR_NULLOBJECT, cs->idtran ? "GridFun object" : "IdTran object");
        return 0;
    }
    int ix[3] = {0, 0, 0};
    vis_IdTranIndices(cs->idtran, 3, cs->gid, ix);
    /* an id the translation does not know has no coordinates to build from */
    int numnode = 0;
    vis_GridFunNumber(cs->gridfun, 1, &numnode);
    for (int k = 0; k < 3; k++)
        if (ix[k] < 1 || ix[k] > numnode)
        {
            fail(cs, name, SYS_ERROR_OPERATION, "");
            return 0;
        }
    int csid[3] = {0, 0, 0};
    // Association 9 gives the id of the system in which each node's coordinates are expressed, and
    // 0 means there is nothing to convert.
    vis_GridFunNodeAssoc(cs->gridfun, 9, 3, ix, csid);
    vis_GridFunCoordsdv(cs->gridfun, 3, ix, (double(*)[3])pts);
    for (int k = 0; k < 3; k++)
    {
        if (csid[k] == 0)
            continue;
        vis_CoordSys* ref = NULL;
        int r = resolveRef(cs, csid[k], &ref);
        if (!ref)
            break; /* missing: this node and the rest keep mesh coordinates */
        if (r != 1)
            return r;
        // Converted through g so that the input is not overwritten while it is being read.
        double g[3];
        refToGlobal(ref, pts[k], g);
        memcpy(pts[k], g, sizeof g);
    }
    return 1;
}

int resolve(vis_CoordSys* cs)
{
    // The result is kept until a setter of this system clears the flag. Redefining a system that
    // this one refers to does not clear it.
    if (cs->resolve)
        return 1;
    if (cs->mode == 3)
    {
        load(cs);
        cs->resolve = 1;
        return 1;
    }
    if (cs->mode != 1 && cs->mode != 2)
        return 0;
    // Must be set before any reference is followed, or a loop would recurse without end. Both
    // modes come back to the line that clears it before the function returns; a flag left set
    // would make later lookups see a loop that is not there.
    cs->inresolve = 1;
    double pts[3][3];
    int r = 1;
    if (cs->mode == 2)
    {
        memcpy(pts[0], cs->A, sizeof pts[0]);
        memcpy(pts[1], cs->B, sizeof pts[1]);
        memcpy(pts[2], cs->C, sizeof pts[2]);
        if (cs->rcid != 0)
        {
            vis_CoordSys* ref = NULL;
            // Unlike the node case, a missing system here stops the resolution: r becomes 0 and
            // the points are not used.
            r = resolveRef(cs, cs->rcid, &ref);
            if (r == 1)
            {
                refToGlobal(ref, cs->A, pts[0]);
                refToGlobal(ref, cs->B, pts[1]);
                refToGlobal(ref, cs->C, pts[2]);
            }
        }
    }
    else
        r = resolveGids(cs, pts);
    cs->inresolve = 0;
    if (r != 1)
        return r;
    // The outcome goes into the inner object alone. The Origin and Triad fields keep what the last
    // mode 3 definition put there.
    vsy_CSystemDefPoints(cs->csystem, cs->iop, cs->type, pts[0], pts[1], pts[2]);
    cs->resolve = 1;
    return 1;
}

// idirs is 0 until a surface has been set, and setSurface accepts just 1..3, so this range test
// tells whether there is one.
bool surfaceSet(vis_CoordSys* cs, const char* name)
{
    if (cs->idirs >= 1 && cs->idirs <= 3)
        return true;
    fail(cs, name, SYS_ERROR_OPERATION, "");
    return false;
}
} // namespace vis_coordsysimpl

/* ---- life cycle ---- */

vis_CoordSys* vis_CoordSysBegin(void)
{
    vis_CoordSys* cs = (vis_CoordSys*)vut_mallocMem(sizeof(vis_CoordSys));
    // Returns null without a report; it is vis_CoordSysInit that reports when given null.
    if (!cs)
        return NULL;
    vis_CoordSysInit(cs);
    return cs;
}

// Starts as a type 1 system at the origin with unit axes, already resolved.
void vis_CoordSysInit(vis_CoordSys* cs)
{
    if (!cs)
    {
        vut_reportError("CoordSys", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Wipes the pointers without freeing them, so a system in use must go through vis_CoordSysTerm
    // first or its name and inner object are lost.
    memset(cs, 0, sizeof *cs);
    cs->type = 1;
    cs->mode = 3;
    cs->resolve = 1;
    // Entries 0, 4 and 8 are the diagonal of the row-major 3x3 matrix.
    cs->Triad[0] = cs->Triad[4] = cs->Triad[8] = 1.0;
    cs->orient = 1;
    cs->csystem = vsy_CSystemBegin();
}

// Frees what the system owns: the name, the inner object, and the property set if ownprop says so.
// The hash table, id translation and grid function belong to the caller and are left alone. The
// struct itself stays, but needs vis_CoordSysInit before it is used again.
void vis_CoordSysTerm(vis_CoordSys* cs)
{
    if (cs->name)
        vut_freeMem(cs->name);
    cs->name = NULL;
    vsy_CSystemEnd(cs->csystem);
    cs->csystem = NULL;
    if (cs->ownprop && cs->propset)
        vsy_PropSetEnd(cs->propset);
    cs->propset = NULL;
    cs->ownprop = 0;
}

void vis_CoordSysEnd(vis_CoordSys* cs)
{
    if (!cs)
        return;
    vis_CoordSysTerm(cs);
    vut_freeMem(cs);
}

// Reading the code also clears it, so a second call returns 0 unless something failed in between.
int vis_CoordSysError(vis_CoordSys* cs)
{
    int e = cs->ierr;
    cs->ierr = 0;
    return e;
}

// dst must have been initialised, since the copy writes into its inner object. The hash table, id
// translation and grid function are shared with src; the name and property set are duplicated.
void vis_CoordSysCopy(vis_CoordSys* dst, vis_CoordSys* src)
{
    // Copying onto itself would end an owned property set and then find nothing left to copy.
    if (dst == src)
        return;
    dst->ierr = src->ierr;
    dst->type = src->type;
    dst->mode = src->mode;
    dst->iop = src->iop;
    dst->resolve = src->resolve;
    dst->hashtable = src->hashtable;
    dst->idtran = src->idtran;
    dst->gridfun = src->gridfun;
    memcpy(dst->gid, src->gid, sizeof dst->gid);
    dst->rcid = src->rcid;
    memcpy(dst->A, src->A, sizeof dst->A);
    memcpy(dst->B, src->B, sizeof dst->B);
    memcpy(dst->C, src->C, sizeof dst->C);
    memcpy(dst->Origin, src->Origin, sizeof dst->Origin);
    memcpy(dst->Triad, src->Triad, sizeof dst->Triad);
    dst->radius = src->radius;
    dst->idirs = src->idirs;
    dst->xcs = src->xcs;
    dst->orient = src->orient;
    dst->cid = src->cid;
    int type;
    double o[3], t[9];
    // The inner object is copied by value, because for modes 1 and 2 it is the only place that
    // holds the resolved axes. Each system keeps its own object and can be ended separately.
    vsy_CSystemGetOriginTriad(src->csystem, &type, o, t);
    vsy_CSystemSetOriginTriad(dst->csystem, type, o, t);
    vsy_CSystemSetRadius(dst->csystem, src->csystem->radius);
    // A set lent to dst by a caller is merely forgotten; one that dst made itself is ended.
    if (dst->ownprop && dst->propset)
        vsy_PropSetEnd(dst->propset);
    dst->propset = NULL;
    dst->ownprop = 0;
    if (src->propset)
    {
        /* the copy owns the set it made, so that ending it frees the set */
        dst->propset = vsy_PropSetBegin();
        if (dst->propset)
        {
            vsy_PropSetCopy(dst->propset, src->propset);
            dst->ownprop = 1;
        }
    }
    if (src->name)
        vis_CoordSysSetName(dst, src->name);
    else if (dst->name)
    {
        vut_freeMem(dst->name);
        dst->name = NULL;
    }
}

// Shows the definition as it was given for the current mode, not the resolved axes.
void vis_CoordSysPrint(vis_CoordSys* cs)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n CoordSys Object:\n");
    fprintf(f, " ierr     = %d\n", cs->ierr);
    fprintf(f, " type     = %d\n", cs->type);
    fprintf(f, " iop      = %d\n", cs->iop);
    fprintf(f, " resolve  = %d\n", cs->resolve);
    fprintf(f, " cid      = %d\n", cs->cid);
    if (cs->name)
        fprintf(f, " name     = %s\n", cs->name);
    else
        fprintf(f, " name     = NULL\n");
    if (cs->mode == 1)
    {
        for (int k = 0; k < 3; k++)
            fprintf(f, " gid[%d] = %d\n", k, cs->gid[k]);
    }
    else if (cs->mode == 2)
    {
        fprintf(f, " rcid   = %d\n", cs->rcid);
        fprintf(f, " A, %16f %16f %16f\n", cs->A[0], cs->A[1], cs->A[2]);
        fprintf(f, " B, %16f %16f %16f\n", cs->B[0], cs->B[1], cs->B[2]);
        fprintf(f, " C, %16f %16f %16f\n", cs->C[0], cs->C[1], cs->C[2]);
    }
    else if (cs->mode == 3)
    {
        fprintf(f, "Origin\n");
        fprintf(f, " %16f %16f %16f\n", cs->Origin[0], cs->Origin[1], cs->Origin[2]);
        fprintf(f, "\n");
        fprintf(f, "Triad\n");
        // Prints Triad by columns: line k shows entries k, 3 + k and 6 + k, so each local axis
        // reads downwards.
        for (int k = 0; k < 3; k++)
            fprintf(f, " %16f %16f %16f\n", cs->Triad[k], cs->Triad[3 + k], cs->Triad[6 + k]);
    }
    fprintf(f, " idirs    = %d\n", cs->idirs);
    fprintf(f, " xcs      = %e\n", cs->xcs);
}

// The objects are borrowed and must outlive their use here.
void vis_CoordSysSetObject(vis_CoordSys* cs, int objecttype, void* object)
{
    switch (objecttype)
    {
    case 1020:
        cs->hashtable = (vsy_HashTable*)object;
        break;
    case 1060:
        // A set made by vis_CoordSysCopy is ended when another replaces it. Setting the same
        // pointer again does not end it, but ownprop is cleared, so from then on vis_CoordSysTerm
        // leaves it to the caller.
        if (cs->ownprop && cs->propset && cs->propset != object)
            vsy_PropSetEnd(cs->propset);
        cs->ownprop = 0;
        cs->propset = (vsy_PropSet*)object;
        break;
    case VIS_GRIDFUN:
        cs->gridfun = (vis_GridFun*)object;
        break;
    case 2110:
        cs->idtran = (vis_IdTran*)object;
        break;
    default:
        vis_coordsysimpl::failInt(cs, "vis_CoordSysSetObject", SYS_ERROR_OBJECTTYPE,
                                  "objecttype= %d", objecttype);
    }
}

// The property set is the one object that can be asked for. For other types the error is recorded
// and *object is left unwritten.
void vis_CoordSysGetObject(vis_CoordSys* cs, int objecttype, void** object)
{
    if (objecttype != 1060)
    {
        vis_coordsysimpl::failInt(cs, "vis_CoordSysGetObject", SYS_ERROR_OBJECTTYPE,
                                  "objecttype= %d", objecttype);
        return;
    }
    *object = cs->propset;
}

void vis_CoordSysSetId(vis_CoordSys* cs, int cid)
{
    cs->cid = cid;
}

void vis_CoordSysGetId(vis_CoordSys* cs, int* cid)
{
    *cid = cs->cid;
}

// The buffer of 81 bytes is made at the first call and reused later, so a pointer to it stays good
// when the name changes.
void vis_CoordSysSetName(vis_CoordSys* cs, const char* name)
{
    if (!cs->name)
    {
        cs->name = (char*)vut_mallocMem(81);
        if (!cs->name)
        {
            vis_coordsysimpl::fail(cs, "vis_CoordSysSetName", SYS_ERROR_MEMORY, "Malloc name");
            return;
        }
    }
    strncpy(cs->name, name, 80);
    // strncpy adds no terminator when the name has 80 characters or more, so the last byte is set
    // by hand. Longer names are cut at 80.
    cs->name[80] = 0;
}

// The caller's buffer should hold 81 bytes. A system without a name gives an empty string.
void vis_CoordSysGetName(vis_CoordSys* cs, char* name)
{
    strcpy(name, cs->name ? cs->name : "");
}

// Hands out the inner object itself, not a copy. It still belongs to cs and must not be ended by
// the caller.
void vis_CoordSysGetCSystem(vis_CoordSys* cs, vsy_CSystem** csystem)
{
    *csystem = cs->csystem;
}

/* ---- definition ---- */

void vis_CoordSysDef(vis_CoordSys* cs, int type)
{
    // A type outside 1..6 leaves the system as it was. A valid one drops pending ids or points and
    // is loaded with the Origin and Triad the fields hold at that time.
    if (type < 1 || type > 6)
    {
        vis_coordsysimpl::failInt(cs, "vis_CoordSysDef", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    cs->type = type;
    cs->mode = 3;
    cs->resolve = 1;
    vis_coordsysimpl::load(cs);
}

void vis_CoordSysInq(vis_CoordSys* cs, int* type)
{
    *type = cs->type;
}

// Just records the ids. Until resolve succeeds, the queries keep answering from the former axes.
void vis_CoordSysSetGids(vis_CoordSys* cs, int iop, int gid1, int gid2, int gid3)
{
    cs->mode = 1;
    cs->resolve = 0;
    cs->iop = iop;
    cs->gid[0] = gid1;
    cs->gid[1] = gid2;
    cs->gid[2] = gid3;
}

// Records the points, which are given in system rcid, or in global coordinates when rcid is 0.
// Nothing is computed before resolve.
void vis_CoordSysSetPointsdv(vis_CoordSys* cs, int iop, const double a[3], const double b[3],
                             const double c[3], int rcid)
{
    cs->mode = 2;
    cs->resolve = 0;
    cs->iop = iop;
    memcpy(cs->A, a, sizeof cs->A);
    memcpy(cs->B, b, sizeof cs->B);
    memcpy(cs->C, c, sizeof cs->C);
    cs->rcid = rcid;
}

void vis_CoordSysSetPoints(vis_CoordSys* cs, int iop, const float a[3], const float b[3],
                           const float c[3], int rcid)
{
    double ad[3], bd[3], cd[3];
    vis_coordsysimpl::toD(a, ad, 3);
    vis_coordsysimpl::toD(b, bd, 3);
    vis_coordsysimpl::toD(c, cd, 3);
    vis_CoordSysSetPointsdv(cs, iop, ad, bd, cd, rcid);
}

// The triad is taken as given, row by row with one local axis to a row; it is not checked for unit
// length or right angles.
void vis_CoordSysSetOriginTriad(vis_CoordSys* cs, const double origin[3], const double triad[9])
{
    vis_coordsysimpl::setMode3(cs, origin);
    memcpy(cs->Triad, triad, sizeof cs->Triad);
    vis_coordsysimpl::load(cs);
}

void vis_CoordSysSetOriginTriadf(vis_CoordSys* cs, const float origin[3], const float triad[9])
{
    double o[3], t[9];
    vis_coordsysimpl::toD(origin, o, 3);
    vis_coordsysimpl::toD(triad, t, 9);
    vis_CoordSysSetOriginTriad(cs, o, t);
}

namespace vis_coordsysimpl
{
void originVectors(vis_CoordSys* cs, const double origin[3], const double first[3],
                   const double second[3], const char* name)
{
    setMode3(cs, origin);
    double t[9];
    int err = 0;
    // Built in t and not directly in Triad, so that unusable vectors leave the stored triad
    // untouched.
    vut_triadFromVectors(t, first, second, &err);
    if (err)
    {
        fail(cs, name, SYS_ERROR_COMPUTE, "Improper input vectors");
        return;
    }
    memcpy(cs->Triad, t, sizeof t);
    load(cs);
}
} // namespace vis_coordsysimpl

void vis_CoordSysSetOriginVectors(vis_CoordSys* cs, const float origin[3], const float first[3],
                                  const float second[3])
{
    double o[3], a[3], b[3];
    vis_coordsysimpl::toD(origin, o, 3);
    vis_coordsysimpl::toD(first, a, 3);
    vis_coordsysimpl::toD(second, b, 3);
    vis_coordsysimpl::originVectors(cs, o, a, b, "vis_CoordSysSetOriginVectors");
}

void vis_CoordSysSetOriginVectorsdv(vis_CoordSys* cs, const double origin[3],
                                    const double first[3], const double second[3])
{
    vis_coordsysimpl::originVectors(cs, origin, first, second, "vis_CoordSysSetOriginVectorsdv");
}

void vis_CoordSysSetOriginNormaldv(vis_CoordSys* cs, const double origin[3], const double n[3])
{
    vis_coordsysimpl::setMode3(cs, origin);
    vut_frameFromNormal(cs->Triad, n);
    vis_coordsysimpl::load(cs);
}

void vis_CoordSysSetOriginNormal(vis_CoordSys* cs, const float origin[3], const float n[3])
{
    double o[3], nd[3];
    vis_coordsysimpl::toD(origin, o, 3);
    vis_coordsysimpl::toD(n, nd, 3);
    vis_CoordSysSetOriginNormaldv(cs, o, nd);
}

void vis_CoordSysSetOriginRotationdv(vis_CoordSys* cs, const double origin[3],
                                     const double angles[3])
{
    vis_coordsysimpl::setMode3(cs, origin);
    const double s = vis_coordsysimpl::PI / 180.0;
    // The angles are the components of a rotation vector in degrees, and the matrix routine wants
    // radians: 90 becomes about 1.5708.
    double v[3] = {angles[0] * s, angles[1] * s, angles[2] * s};
    vut_rotVecToMat(v, cs->Triad);
    vis_coordsysimpl::load(cs);
}

void vis_CoordSysSetOriginRotation(vis_CoordSys* cs, const float origin[3], const float angles[3])
{
    double o[3], a[3];
    vis_coordsysimpl::toD(origin, o, 3);
    vis_coordsysimpl::toD(angles, a, 3);
    vis_CoordSysSetOriginRotationdv(cs, o, a);
}

// Kept here for the getter and in the inner object for the geometry, so both must be set together.
void vis_CoordSysSetRadiusdv(vis_CoordSys* cs, double radius)
{
    cs->radius = radius;
    vsy_CSystemSetRadius(cs->csystem, radius);
}

void vis_CoordSysSetRadius(vis_CoordSys* cs, float radius)
{
    vis_CoordSysSetRadiusdv(cs, (double)radius);
}

void vis_CoordSysGetRadiusdv(vis_CoordSys* cs, double* radius)
{
    *radius = cs->radius;
}

namespace vis_coordsysimpl
{
// A refused direction leaves the former surface in force, as both fields are set after the check.
void setSurface(vis_CoordSys* cs, int idir, double xcs, const char* name)
{
    if (idir < 1 || idir > 3)
    {
        failInt(cs, name, SYS_ERROR_VALUE, "idir= %d", idir);
        return;
    }
    cs->idirs = idir;
    cs->xcs = xcs;
}
} // namespace vis_coordsysimpl

void vis_CoordSysSetSurface(vis_CoordSys* cs, int idir, float xcs)
{
    vis_coordsysimpl::setSurface(cs, idir, (double)xcs, "vis_CoordSysSetSurface");
}

void vis_CoordSysSetSurfacedv(vis_CoordSys* cs, int idir, double xcs)
{
    vis_coordsysimpl::setSurface(cs, idir, xcs, "vis_CoordSysSetSurfacedv");
}

void vis_CoordSysGetSurfacedv(vis_CoordSys* cs, int* idir, double* xcs)
{
    *idir = cs->idirs;
    *xcs = cs->xcs;
}

// Used by vis_CoordSysSurfaceNormaldv, where -1 turns the normal round and other values leave it
// as it is.
void vis_CoordSysSetSurfaceOrient(vis_CoordSys* cs, int sign)
{
    cs->orient = sign;
}

void vis_CoordSysGetSurfaceOrient(vis_CoordSys* cs, int* sign)
{
    *sign = cs->orient;
}

// Folds the three internal results into two: a loop of references and a plain failure both give 0.
void vis_CoordSysResolve(vis_CoordSys* cs, int* resolved)
{
    *resolved = vis_coordsysimpl::resolve(cs) == 1 ? 1 : 0;
}

// Shifts the origin by minus point and replaces the triad by triad.mT. This changes the inner
// object alone, so the next definition or load overwrites it.
void vis_CoordSysTransformdv(vis_CoordSys* cs, const double point[3], const double m[9])
{
    vsy_CSystem* p = cs->csystem;
    for (int k = 0; k < 3; k++)
        p->origin[k] -= point[k];
    // mul must not write into its own input, so the product is formed here and copied back.
    double t[9];
    vis_coordsysimpl::mul(p->triad, m, t, false, true);
    memcpy(p->triad, t, sizeof t);
}

/* ---- queries ---- */

void vis_CoordSysGetOriginTriad(vis_CoordSys* cs, double origin[3], double triad[9])
{
    // The call hands back the type as well, which this query drops.
    int type;
    vsy_CSystemGetOriginTriad(cs->csystem, &type, origin, triad);
}

void vis_CoordSysGetOriginTriadf(vis_CoordSys* cs, float origin[3], float triad[9])
{
    int type;
    vsy_CSystemGetOriginTriadf(cs->csystem, &type, origin, triad);
}

// The reverse of vis_CoordSysSetOriginRotationdv: the triad is turned back into a rotation vector
// and given in degrees.
void vis_CoordSysGetOriginRotationdv(vis_CoordSys* cs, double origin[3], double angles[3])
{
    double t[9];
    vis_CoordSysGetOriginTriad(cs, origin, t);
    vut_rotMatToVec(t, angles);
    for (int k = 0; k < 3; k++)
        angles[k] *= 180.0 / vis_coordsysimpl::PI;
}

void vis_CoordSysGetOriginRotation(vis_CoordSys* cs, float origin[3], float angles[3])
{
    double o[3], a[3];
    vis_CoordSysGetOriginRotationdv(cs, o, a);
    for (int k = 0; k < 3; k++)
    {
        origin[k] = vis_coordsysimpl::toFloat(o[k]);
        angles[k] = vis_coordsysimpl::toFloat(a[k]);
    }
}

// The axes are taken at the global point x, because in the curved systems their direction changes
// from place to place.
void vis_CoordSysTriad(vis_CoordSys* cs, const double x[3], double triad[9])
{
    vsy_CSystemTriad(cs->csystem, x, triad);
}

void vis_CoordSysTriadf(vis_CoordSys* cs, const float x[3], float triad[9])
{
    vsy_CSystemTriadf(cs->csystem, x, triad);
}

void vis_CoordSysRotationdv(vis_CoordSys* cs, const double x[3], double angles[3])
{
    double t[9];
    vsy_CSystemTriad(cs->csystem, x, t);
    vut_rotMatToVec(t, angles);
    for (int k = 0; k < 3; k++)
        angles[k] *= 180.0 / vis_coordsysimpl::PI;
}

// Worked out in double and narrowed at the end by toFloat, which also turns tiny rounding
// leftovers into 0.
void vis_CoordSysRotation(vis_CoordSys* cs, const float x[3], float angles[3])
{
    double xd[3], a[3];
    vis_coordsysimpl::toD(x, xd, 3);
    vis_CoordSysRotationdv(cs, xd, a);
    for (int k = 0; k < 3; k++)
        angles[k] = vis_coordsysimpl::toFloat(a[k]);
}

void vis_CoordSysGlobalToLocal(vis_CoordSys* cs, const float x[3], float xl[3])
{
    vsy_CSystemGlobalToLocalf(cs->csystem, 1, x, xl);
}

void vis_CoordSysGlobalToLocaldv(vis_CoordSys* cs, const double x[3], double xl[3])
{
    vsy_CSystemGlobalToLocal(cs->csystem, 1, x, xl);
}

void vis_CoordSysLocalToGlobal(vis_CoordSys* cs, const float xl[3], float x[3])
{
    vsy_CSystemLocalToRectf(cs->csystem, 1, xl, x);
}

void vis_CoordSysLocalToGlobaldv(vis_CoordSys* cs, const double xl[3], double x[3])
{
    vsy_CSystemLocalToRect(cs->csystem, 1, xl, x);
}

namespace vis_coordsysimpl
{
/* toGlobal: Tt.v, else T.v */
template <class T> void rotateVec(const T t[9], const T v[3], T w[3], bool toGlobal)
{
    // The rows of t are the local axes, so T.v takes the dot product with each axis, and the
    // transpose puts a global vector together from local parts. w is written while v is still
    // being read and must not overlap it.
    for (int i = 0; i < 3; i++)
    {
        T s = 0;
        for (int k = 0; k < 3; k++)
            s += (toGlobal ? t[3 * k + i] : t[3 * i + k]) * v[k];
        w[i] = s;
    }
}

// x is the global point at which the axes are taken; v is the vector that gets turned and w
// receives it.
void vecdv(vis_CoordSys* cs, const double x[3], const double v[3], double w[3], bool toGlobal)
{
    double t[9];
    vsy_CSystemTriad(cs->csystem, x, t);
    // The copy lets a caller pass the same array for v and w.
    double in[3] = {v[0], v[1], v[2]};
    rotateVec(t, in, w, toGlobal);
}

void vecf(vis_CoordSys* cs, const float x[3], const float v[3], float w[3], bool toGlobal)
{
    float t[9];
    vsy_CSystemTriadf(cs->csystem, x, t);
    float in[3] = {v[0], v[1], v[2]};
    rotateVec(t, in, w, toGlobal);
}

// Unpacks six components to a full matrix, rotates it and packs it again. The work is done in
// local arrays, so s and out may be the same.
void tendv(vis_CoordSys* cs, const double x[3], const double s[6], double out[6], bool toGlobal)
{
    double t[9], m[9], r[9];
    vsy_CSystemTriad(cs->csystem, x, t);
    symToFull(s, m);
    rotateMat(t, m, r, toGlobal);
    fullToSym(r, out);
}

void tenf(vis_CoordSys* cs, const float x[3], const float s[6], float out[6], bool toGlobal)
{
    float t[9], m[9], r[9];
    vsy_CSystemTriadf(cs->csystem, x, t);
    symToFull(s, m);
    rotateMatf(t, m, r, toGlobal);
    fullToSym(r, out);
}

// Like tendv, but for a full matrix of nine entries that need not be symmetric.
void matdv(vis_CoordSys* cs, const double x[3], const double s[9], double out[9], bool toGlobal)
{
    double t[9], m[9];
    vsy_CSystemTriad(cs->csystem, x, t);
    memcpy(m, s, sizeof m);
    rotateMat(t, m, out, toGlobal);
}

void matf(vis_CoordSys* cs, const float x[3], const float s[9], float out[9], bool toGlobal)
{
    float t[9], m[9];
    vsy_CSystemTriadf(cs->csystem, x, t);
    memcpy(m, s, sizeof m);
    rotateMatf(t, m, out, toGlobal);
}
} // namespace vis_coordsysimpl

void vis_CoordSysVecLocalToGlobal(vis_CoordSys* cs, const float x[3], const float v[3], float w[3])
{
    vis_coordsysimpl::vecf(cs, x, v, w, true);
}

void vis_CoordSysVecLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double v[3],
                                    double w[3])
{
    vis_coordsysimpl::vecdv(cs, x, v, w, true);
}

void vis_CoordSysVecGlobalToLocal(vis_CoordSys* cs, const float x[3], const float v[3], float w[3])
{
    vis_coordsysimpl::vecf(cs, x, v, w, false);
}

void vis_CoordSysVecGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double v[3],
                                    double w[3])
{
    vis_coordsysimpl::vecdv(cs, x, v, w, false);
}

void vis_CoordSysTenLocalToGlobal(vis_CoordSys* cs, const float x[3], const float s[6], float t[6])
{
    vis_coordsysimpl::tenf(cs, x, s, t, true);
}

void vis_CoordSysTenLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double s[6],
                                    double t[6])
{
    vis_coordsysimpl::tendv(cs, x, s, t, true);
}

void vis_CoordSysTenGlobalToLocal(vis_CoordSys* cs, const float x[3], const float s[6], float t[6])
{
    vis_coordsysimpl::tenf(cs, x, s, t, false);
}

void vis_CoordSysTenGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double s[6],
                                    double t[6])
{
    vis_coordsysimpl::tendv(cs, x, s, t, false);
}

void vis_CoordSysMatLocalToGlobal(vis_CoordSys* cs, const float x[3], const float s[9], float t[9])
{
    vis_coordsysimpl::matf(cs, x, s, t, true);
}

void vis_CoordSysMatLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double s[9],
                                    double t[9])
{
    vis_coordsysimpl::matdv(cs, x, s, t, true);
}

void vis_CoordSysMatGlobalToLocal(vis_CoordSys* cs, const float x[3], const float s[9], float t[9])
{
    vis_coordsysimpl::matf(cs, x, s, t, false);
}

void vis_CoordSysMatGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double s[9],
                                    double t[9])
{
    vis_coordsysimpl::matdv(cs, x, s, t, false);
}

/* ---- coordinate surface ---- */

void vis_CoordSysOnSurfacedv(vis_CoordSys* cs, const double x[3], const double n[3], int* on,
                             double scale)
{
    if (!vis_coordsysimpl::surfaceSet(cs, "vis_CoordSysOnSurfacedv"))
    {
        *on = 0;
        return;
    }
    *on = 1;
    int d = cs->idirs - 1;
    double s = cs->xcs >= 0.0 ? 1.0 : -1.0;
    double l[3];
    vsy_CSystemGlobalToLocal(cs->csystem, 1, x, l);
    double c = s * l[d];
    int type = cs->csystem->type;
    // At the apex the cone angle has no meaning, so a point closer to it than 2e-4 of scale counts
    // as on the surface. It returns before the normal test as well, since there is no single
    // normal there.
    if (type == 4 && cs->idirs == 2)
    {
        const double* o = cs->csystem->origin;
        double dx = x[0] - o[0], dy = x[1] - o[1], dz = x[2] - o[2];
        if (sqrt(dx * dx + dy * dy + dz * dz) / scale < 2e-4)
            return; /* the apex of the cone */
    }
    // The deviation is measured against a length that suits the coordinate: scale for type 1, the
    // surface value itself for a radius, 180 for an angle. With the 2e-4 limit, a radius of 5
    // allows 0.001 and an angle 0.036 degrees.
    double h = type == 1 ? scale : fabs(cs->xcs);
    if (vis_coordsysimpl::isAngle(type, d))
        h = 180.0;
    // A surface at value 0 gives no length to measure against, so the point is called off and the
    // division below never sees a zero.
    if (h == 0.0)
    {
        *on = 0;
        return;
    }
    if (fabs(c - cs->xcs) / h > 2e-4)
    {
        *on = 0;
        return;
    }
    // The normal is optional. When given it must have unit length, because the dot product is
    // compared directly; 0.9998 lets it lean by about 1.1 degrees.
    if (n)
    {
        double t[9];
        vsy_CSystemTriad(cs->csystem, x, t);
        double dot = t[3 * d] * n[0] + t[3 * d + 1] * n[1] + t[3 * d + 2] * n[2];
        if (s * dot < 0.9998)
            *on = 0;
    }
}

void vis_CoordSysSurfaceProjectdv(vis_CoordSys* cs, const double x[3], double xs[3])
{
    if (!vis_coordsysimpl::surfaceSet(cs, "vis_CoordSysSurfaceProjectdv"))
        return;
    double l[3];
    vsy_CSystemGlobalToLocal(cs->csystem, 1, x, l);
    // Replaces one local coordinate and keeps the other two: with direction 1 and value 5, local
    // (3, 40, 7) moves to (5, 40, 7). When no surface is set, xs is left unwritten.
    l[cs->idirs - 1] = cs->xcs;
    vsy_CSystemLocalToRect(cs->csystem, 1, l, xs);
}

void vis_CoordSysSurfaceNormaldv(vis_CoordSys* cs, const double x[3], double n[3])
{
    if (!vis_coordsysimpl::surfaceSet(cs, "vis_CoordSysSurfaceNormaldv"))
        return;
    double t[9];
    vsy_CSystemTriad(cs->csystem, x, t);
    // The normal is the local axis along the surface's direction, taken at x, which is row d of
    // the triad.
    int d = cs->idirs - 1;
    for (int k = 0; k < 3; k++)
        n[k] = cs->orient == -1 ? -t[3 * d + k] : t[3 * d + k];
}

// Rolls a quad lying on a curved surface out flat: the corners go to local coordinates, their
// angles are made continuous, and angles become arc lengths in u. err1 and err2 tell how far the
// middles of the two diagonals lie from the surface, as a fraction of its radius.
void vis_CoordSysDevelopQuaddv(vis_CoordSys* cs, const double x[4][3], double u[4][3],
                               double* err1, double* err2)
{
    if (!vis_coordsysimpl::surfaceSet(cs, "vis_CoordSysDevelopQuaddv"))
        return;
    int type = cs->csystem->type;
    // Other types return with u, err1 and err2 unwritten.
    if (type != 2 && type != 4 && type != 5)
        return;
    const double rad = vis_coordsysimpl::PI / 180.0;
    double l[4][3];
    for (int i = 0; i < 4; i++)
        vsy_CSystemGlobalToLocal(cs->csystem, 1, x[i], l[i]);
    for (int k = 1; k < 3; k++)
    {
        // For type 4 the second coordinate is the cone angle, which is the same all over the
        // surface and needs no shift.
        if (k == 1 && type == 4)
            continue;
        double lo = l[0][k];
        for (int i = 1; i < 4; i++)
            if (l[i][k] < lo)
                lo = l[i][k];
        for (int i = 0; i < 4; i++)
            l[i][k] -= lo;
        // Picks the coordinates that run round a circle. The third one of type 2 is a length, so
        // it keeps the plain shift to a zero minimum.
        bool unwrap = (k == 1 && type != 4) || (k == 2 && type != 2);
        if (!unwrap)
            continue;
        // Closes the jump at 360 degrees for a quad that straddles it. Angles 350, 355, 5 and 10
        // are first shifted to 345, 350, 0 and 5; the smallest above 180 is g = 345, and adding
        // 360 - 345 and wrapping gives 0, 5, 15 and 20. If none is above 180, g stays 360 and
        // nothing moves.
        double g = 360.0;
        for (int i = 0; i < 4; i++)
            if (l[i][k] > 180.0 && l[i][k] < g)
                g = l[i][k];
        for (int i = 0; i < 4; i++)
        {
            double v = l[i][k] + 360.0 - g;
            if (v >= 360.0)
                v -= 360.0;
            if (v < 0.0)
                v = 0.0;
            l[i][k] = v;
        }
    }
    // xcs is used as a radius for types 2 and 5 and as the cone angle in degrees for type 4, so w
    // matters for type 4 alone.
    double xcs = cs->xcs, R = cs->csystem->radius;
    double w = sin(xcs * rad), wi[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
    {
        if (type == 2)
        {
            u[i][0] = 0.0;
            // Angle times radius gives the arc length: 90 degrees at radius 2 becomes about
            // 3.1416.
            u[i][1] = l[i][1] * rad * xcs;
            u[i][2] = l[i][2];
        }
        else if (type == 5)
        {
            u[i][0] = 0.0;
            u[i][1] = l[i][1] * rad * (R + xcs);
            u[i][2] = l[i][2] * rad * xcs;
        }
        else
        {
            u[i][0] = l[i][0];
            u[i][1] = 0.0;
            u[i][2] = l[i][2] * rad * w * l[i][0];
            // The distance of this corner from the cone's axis, kept for the error measure below.
            wi[i] = w * l[i][0];
        }
    }
    double m[2][3], ml[2][3];
    for (int k = 0; k < 3; k++)
    {
        // Middles of the diagonals, corners 0 and 2 and corners 1 and 3. They are straight chords,
        // so they sink below a curved surface: a diagonal spanning 60 degrees of a cylinder of
        // radius 1 has its middle at radius 0.866, an error of 0.134.
        m[0][k] = 0.5 * (x[0][k] + x[2][k]);
        m[1][k] = 0.5 * (x[1][k] + x[3][k]);
    }
    vsy_CSystemGlobalToLocal(cs->csystem, 1, m[0], ml[0]);
    vsy_CSystemGlobalToLocal(cs->csystem, 1, m[1], ml[1]);
    if (type == 4)
    {
        // A cone has no single radius, so each middle is compared with the mean radius of the two
        // corners on its diagonal.
        double m1 = 0.5 * (wi[0] + wi[2]), m2 = 0.5 * (wi[1] + wi[3]);
        *err1 = fabs(m1 - sin(ml[0][1] * rad) * ml[0][0]) / m1;
        *err2 = fabs(m2 - sin(ml[1][1] * rad) * ml[1][0]) / m2;
    }
    else
    {
        *err1 = fabs(xcs - ml[0][0]) / xcs;
        *err2 = fabs(xcs - ml[1][0]) / xcs;
    }
}

// Interpolates linearly between two local points, with t = 0 giving the first and t = 1 the
// second. xl is changed in place when an angle has to be shifted, so callers must not count on it
// afterwards.
void vis_CoordSysInterpolatedv(vis_CoordSys* cs, double xl[2][3], double xo[3], double t)
{
    int type = cs->type;
    for (int k = 0; k < 3; k++)
    {
        if (!vis_coordsysimpl::isAngle(type, k))
            continue;
        // Takes the short way round. From 350 to 10 the difference is -340, so the end becomes 370
        // and the middle comes out as 360, not 180. The result is not brought back below 360.
        double d = xl[1][k] - xl[0][k];
        if (d > 180.0)
            xl[0][k] += 360.0;
        else if (d < -180.0)
            xl[1][k] += 360.0;
    }
    for (int k = 0; k < 3; k++)
        xo[k] = (1.0 - t) * xl[0][k] + t * xl[1][k];
}
