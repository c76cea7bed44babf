/* vdm_abafilload.cpp - loads and initial conditions of an ABAQUS input
 * deck: *CLOAD, *CFLUX, *TEMPERATURE, *DLOAD, *DSLOAD, *DFLUX, *DSFLUX,
 * *FILM, *RADIATE, *SFILM, *INITIAL CONDITIONS. The first load keyword of
 * a step makes the step's load case, which starts with the loads the step
 * began with, so loads carry over from step to step.
 */
#include "vdm_abafil.h"
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_abafilloadimpl
{
// Null for an id that is not positive or not in the table, so a step without a previous case needs
// no test of its own.
vis_LCase* lcaseAt(vdm_ABAFil* p, int id)
{
    void* v = nullptr;
    if (id > 0)
        vsy_HashTableLookup(p->lcases, id, &v);
    return (vis_LCase*)v;
}

/* Parameters of the load keywords: OP, and for *CLOAD, *DLOAD and
 *DSLOAD (`complex`) REAL, IMAGINARY and AMPLITUDE. */
struct LoadParams
{
    int opnew = 0;
    // The part of a complex load that is written: 1 real, 3 imaginary. StepLoadCase uses 5 for
    // both together.
    int mode = 1;
    // 0 means the load has no curve.
    int tid = 0;
    int amplitude = 0; /* AMPLITUDE given */
    char ampname[VDM_ABASCAN_TEXTLEN] = "";
};

// Fills lp from the keyword line. An unknown parameter is logged and the walk goes on; of a
// parameter given twice the last one counts.
void loadParams(vdm_ABAFil* p, bool complex, LoadParams& lp)
{
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             // The first letter decides, for the name as for the value: OP=NEW
                             // sets the flag, and any other value, such as MOD, clears it.
                             if (name[0] == 'O')
                                 lp.opnew = value[0] == 'N';
                             else if (complex && strcmp(name, "REAL") == 0)
                                 lp.mode = 1;
                             else if (complex && strcmp(name, "IMAGINARY") == 0)
                                 lp.mode = 3;
                             else if (complex && strcmp(name, "AMPLITUDE") == 0)
                             {
                                 lp.amplitude = 1;
                                 // The name is kept as well as the id, because *DLOAD reports it
                                 // when no such curve is found.
                                 snprintf(lp.ampname, sizeof lp.ampname, "%s", value);
                                 /* a distributed load names an amplitude the
                                    model defined before its steps */
                                 if (value[0] && strcmp(p->keyword, "DLOAD") == 0)
                                     lp.tid = vdm_ABAFil_FindCurveName(p, value, "AMPLITUDE");
                                 else if (value[0])
                                     vdm_ABAFil_MakeCurveName(p, value, "AMPLITUDE", &lp.tid,
                                                              nullptr);
                             }
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
}

/* The curve ids of the loads a case took over from `prev`: adding one
   case to another carries the values alone, and a load would lose its
   amplitude in the next step. */
void carryCurveIds(vdm_ABAFil* p, vis_LCase* lc, vis_LCase* prev)
{
    // Concentrated types first. A type without curve ids in the old case is passed over without
    // walking its nodes.
    for (int type = 1; type <= 6; type++)
    {
        int num = 0;
        vis_LCaseConcNumTId(prev, type, &num);
        if (!num)
            continue;
        vis_LCaseConcInitIter(prev, type);
        // The iterator writes the next node, and 0 ends the loop; the comma makes the call before
        // every test.
        for (int node = 0; vis_LCaseConcNextIter(prev, type, &node), node > 0;)
        {
            int t[6] = {0, 0, 0, 0, 0, 0};
            vis_LCaseConcTId(prev, node, type, t);
            if (t[0] || t[1] || t[2])
                vis_LCaseSetConcTId(lc, node, type, t);
        }
    }
    for (int type = 1; type <= 10; type++)
    {
        int num = 0;
        vis_LCaseDistNumTId(prev, type, &num);
        // Entity 2 stands for edges and 3 for faces, as in storeDist. With no curve ids of this
        // type `num` is 0 and both are skipped.
        for (int ent = 2; num && ent <= 3; ent++)
        {
            vis_LCaseDistInitIter(prev, ent, type);
            for (int elem = 0; vis_LCaseDistNextIter(prev, ent, type, &elem), elem > 0;)
            {
                int nno = 0;
                vis_GridFunElemNum(p->gridfun, ent, elem, &nno);
                for (int no = 1; no <= nno; no++)
                {
                    // An entity may hold loads of other types alone, so the held types are listed
                    // first and the curve ids are asked for just when this type is among them.
                    int ntype = 0, types[10], held = 0;
                    vis_LCaseDistType(prev, ent, elem, no, &ntype, types);
                    for (int k = 0; k < ntype; k++)
                        held = held || types[k] == type;
                    int t[2] = {0, 0};
                    if (held)
                        vis_LCaseDistTId(prev, ent, elem, no, type, t);
                    // storeDist gives both places the same id, so testing the first is enough for
                    // loads stored there.
                    if (t[0])
                        vis_LCaseSetDistTId(lc, ent, elem, no, type, t);
                }
            }
        }
    }
}

/* what OP=NEW of *DLOAD and *DSLOAD removes */
void clearElementLoads(vis_LCase* lc)
{
    // Gravity and rotation are given by the same two keywords but are kept as accelerations, apart
    // from the face loads, so both stores have to be cleared.
    vis_LCaseClearDist(lc, 0);
    vis_LCaseClearAccel(lc);
}

/* The open step's load case for a load keyword, its parameters read and,
   with OP=NEW, the keyword's own loads cleared by `clear`; null outside a
   step. */
template <class Clear>
vis_LCase* keywordCase(vdm_ABAFil* p, bool complex, LoadParams& lp, Clear clear)
{
    // The step is checked before anything is read or made, so a load keyword outside a step
    // creates no case.
    if (!vdm_ABAFil_InStep(p))
        return nullptr;
    loadParams(p, complex, lp);
    // The parameters must be read by now, since OP=NEW decides whether a new case starts with the
    // old loads.
    vis_LCase* lc = vdm_ABAFil_StepLoadCase(p, lp.opnew);
    // Needed even though a new case starts empty with OP=NEW: an earlier keyword of the step may
    // have made the case and filled it with carried loads.
    if (lc && lp.opnew)
        clear(lc);
    return lc;
}

/* the kit face of deck face n of a solid of the shape, 0 for none */
int solidFace(int shape, int n)
{
    // Entry n - 1 holds the kit's number for deck face n: face 4 of a hexahedron is kit face 6,
    // and face 3 of a tetrahedron is kit face 4. Edges of plane shapes keep their number.
    static const int tet[4] = {1, 2, 4, 3};
    static const int wedge[5] = {1, 2, 3, 5, 4};
    static const int hex[6] = {1, 2, 3, 6, 4, 5};
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        return n == 1 ? 1 : 0;
    case SYS_SHAPE_TRIANGLE:
        return n >= 1 && n <= 3 ? n : 0;
    case SYS_SHAPE_QUADRILATERAL:
        return n >= 1 && n <= 4 ? n : 0;
    case SYS_SHAPE_TETRAHEDRON:
        return n >= 1 && n <= 4 ? tet[n - 1] : 0;
    case SYS_SHAPE_PENTAHEDRON:
        return n >= 1 && n <= 5 ? wedge[n - 1] : 0;
    case SYS_SHAPE_HEXAHEDRON:
        return n >= 1 && n <= 6 ? hex[n - 1] : 0;
    default:
        return 0;
    }
}

// Returns the shape and, through `featype`, the element's feature type. Both start with values
// that match no branch in the callers (-1 and 0), so an element without them gets no face load.
int shapeOf(vdm_ABAFil* p, int elem, int* featype)
{
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(p->connect, elem, &shape, &maxi, &maxj, &maxk);
    *featype = 0;
    vis_ConnectElemAssoc(p->connect, 0, 1, &elem, featype);
    return shape;
}

// Tells shapes loaded on faces (entity 3) from the plane shapes below, which are loaded on edges
// (entity 2).
bool isSolidShape(int shape)
{
    return shape == SYS_SHAPE_TETRAHEDRON || shape == SYS_SHAPE_PENTAHEDRON ||
           shape == SYS_SHAPE_HEXAHEDRON;
}

bool isPlaneShape(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL;
}

/* a face or edge load; nothing when the element has no such face */
void storeDist(vdm_ABAFil* p, vis_LCase* lc, int ent, int elem, int face, int type,
               const double* values, int tid)
{
    // The count of faces or edges comes from the mesh, so face 5 of a tetrahedron is dropped here
    // without a message.
    int nno = 0;
    vis_GridFunElemNum(p->gridfun, ent, elem, &nno);
    if (face < 1 || face > nno)
        return;
    vis_LCaseSetDistdv(lc, ent, elem, face, type, values);
    if (tid)
    {
        // Distributed loads have two curve places, and both get the same id.
        int tids[2] = {tid, tid};
        vis_LCaseSetDistTId(lc, ent, elem, face, type, tids);
    }
}

/* the number after a label's stem ("P3" -> 3, "P" -> 1); 0 when the label
   is not the stem with at most one digit 1..6 */
int labelFace(const char* label, const char* stem)
{
    // The whole label has to match: with stem P, P3 gives 3, while PNU and P7 give 0. Longer
    // labels that merely begin with the stem are therefore not taken for it.
    size_t n = strlen(stem);
    if (strncmp(label, stem, n) != 0)
        return 0;
    if (!label[n])
        return 1;
    if (label[n] >= '1' && label[n] <= '6' && !label[n + 1])
        return label[n] - '0';
    return 0;
}

/* A node's load turned from its own system into global components. */
void toGlobal(vdm_ABAFil* p, int node, double v[3])
{
    // System 0 means the load is in global components already; an id that is not in the table
    // leaves the load unchanged as well.
    int cid = 0;
    vis_ConnectNodeAssoc(p->connect, 4, 1, &node, &cid);
    if (!cid)
        return;
    void* cs = nullptr;
    vsy_HashTableLookup(p->coordsys, cid, &cs);
    if (!cs)
        return;
    // The axes are asked for at the node's own position, because in a cylindrical or spherical
    // system they differ from point to point.
    double x[3] = {0., 0., 0.}, t[9];
    vis_ConnectCoordsdv(p->connect, 1, &node, (double(*)[3])x);
    vis_CoordSysTriad((vis_CoordSys*)cs, x, t);
    // Each sum needs all three old components, so the result is collected apart. The rows of t are
    // the local axes: with a first axis of (0,1,0), the load (5,0,0) becomes (0,5,0).
    double g[3];
    for (int i = 0; i < 3; i++)
        g[i] = v[0] * t[i] + v[1] * t[3 + i] + v[2] * t[6 + i];
    for (int i = 0; i < 3; i++)
        v[i] = g[i];
}

/* an element heat load: the value at every element node (27 for the
   largest solids, 3 for lines; room for whatever the mesh holds) */
void bodyFlux(vdm_ABAFil* p, vis_LCase* lc, int elem, double value)
{
    int maxnode = 0;
    vis_ConnectMaxElemNode(p->connect, &maxnode);
    std::vector<double> heat((size_t)(maxnode > 27 ? maxnode : 27), value);
    // Element type 2 is also what the heat flux keywords clear with OP=NEW.
    vis_LCaseSetElemdv(lc, elem, 2, heat.data());
}

void upper(char* s)
{
    // The cast matters: toupper is undefined for negative values, which plain char can hold.
    for (; *s; s++)
        *s = (char)toupper((unsigned char)*s);
}

// Null when the field is empty or names no surface; callers decide whether that is logged or ends
// the keyword.
vis_IdTran* surfaceOf(vdm_ABAFil* p, int i)
{
    char name[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(p->reader, i, name);
    void* v = nullptr;
    if (name[0])
        vdm_ABAFil_FindNamed(p, p->surfacenames, name, &v);
    return (vis_IdTran*)v;
}

/* element and face of every entry of an element surface */
void surfaceEntries(vis_IdTran* s, std::vector<int>& elems, std::vector<int>& faces)
{
    // The vectors are reused from line to line, so they are emptied even when the surface turns
    // out to have no entries to give.
    elems.clear();
    faces.clear();
    int n = 0, parent = 0, child = 0;
    vis_IdTranInq(s, &n);
    vis_IdTranGetEntType(s, &parent, &child);
    // A parent type of 1 is not an element surface. The lists stay empty, and the caller's loop
    // then does nothing.
    if (parent == 1)
        return;
    for (int k = 1; k <= n; k++)
    {
        int e = 0, f = 0;
        vis_IdTranGetId(s, k, &e);
        vis_IdTranGetEnt(s, k, &f);
        // Element and face are added together or not at all, which keeps the two lists in step for
        // the callers that index both with k.
        if (e > 0)
        {
            elems.push_back(e);
            faces.push_back(f);
        }
    }
}

/* The concentrated load keywords' lines: node field 0; each node handed
   to `apply`. `setFails`: a text naming nothing ends the keyword with
   code 4, else the line is logged. */
template <class Apply> void nodeLines(vdm_ABAFil* p, bool instnode, bool setFails, Apply apply)
{
    std::vector<int> nodes;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // A label that is no node gives -1 and is logged, and reading goes on; a text naming
        // nothing gives -2, which ends the keyword when `setFails` is set.
        int r = vdm_ABAFil_FieldNodes(p, 0, instnode, nodes);
        if (r == -2 && setFails)
        {
            vdm_ABAFil_ReportError(p, 4, nullptr);
            return;
        }
        if (r < 0)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        // `apply` works on the current data line, from which it reads its own fields; false means
        // that these were bad, and the line is logged.
        if (!apply(nodes))
            vdm_ABAFil_LogBadData(p);
    }
}

/* The surface lines of *DSLOAD and *DSFLUX: apply(element, face, label,
   magnitude) for each entry of the surface; an unknown surface's line is
   logged. A failure of `apply` ends the lines. */
template <class Apply> void surfaceLines(vdm_ABAFil* p, Apply apply)
{
    std::vector<int> elems, faces;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        vis_IdTran* s = surfaceOf(p, 0);
        if (!s)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        char label[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanText(p->reader, 1, label);
        upper(label);
        // Read once for the line. Further fields, such as a direction, are read by the load
        // functions from the same line, so every entry must be handled before the next line is
        // fetched.
        double m = vdm_ABAFil_FieldReal(p, 2);
        surfaceEntries(s, elems, faces);
        // The error flag is tested before every entry, so one bad line reports its error once and
        // not for each face of the surface.
        for (size_t k = 0; k < elems.size() && !p->ierr; k++)
            apply(elems[k], faces[k], label, m);
        if (p->ierr)
            return;
    }
}

/* The element lines of *DLOAD, *DFLUX, *FILM, *RADIATE: each resolved
   element handed to `apply`, unresolved lines logged. */
template <class Apply> void elementLines(vdm_ABAFil* p, bool instelem, Apply apply)
{
    std::vector<int> elems;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // Unlike surfaceLines this loop does not watch p->ierr; a caller whose `apply` can raise
        // an error has to test it there.
        if (vdm_ABAFil_FieldElems(p, 0, instelem, elems) < 0)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        char label[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanText(p->reader, 1, label);
        upper(label);
        for (int e : elems)
            apply(e, label);
    }
}
} // namespace vdm_abafilloadimpl

using namespace vdm_abafilloadimpl;

// Makes the case and enters it in the table, but does not advance p->lcid. Callers pass p->lcid +
// 1 and raise the counter once this has succeeded.
vis_LCase* vdm_ABAFil_NewLoadCase(vdm_ABAFil* p, int id)
{
    vis_LCase* lc = vis_LCaseBegin();
    if (!lc)
        return nullptr;
    // The grid functions are attached before any load is set on the case.
    vis_LCaseSetObject(lc, VIS_GRIDFUN, p->gridfun);
    vis_LCaseSetId(lc, id);
    vsy_HashTableInsert(p->lcases, id, lc);
    return lc;
}

vis_LCase* vdm_ABAFil_StepLoadCase(vdm_ABAFil* p, int opnew)
{
    // The ids differ once the step has made its case. With both at 2 the first load keyword makes
    // case 3 and sets lcid to 3; the next keyword finds 3 against 2 and gets case 3 back.
    if (p->lcid != p->steplcid)
        return lcaseAt(p, p->lcid);
    vis_LCase* lc = vdm_ABAFil_NewLoadCase(p, p->lcid + 1);
    if (!lc)
        return nullptr;
    // Raised after the case exists, so a failure leaves the counter as it was and the next load
    // keyword tries again.
    p->lcid++;
    vis_LCase* prev = lcaseAt(p, p->steplcid);
    // The old loads are taken over unless OP=NEW was given, there is no earlier case, or lcdropped
    // is set. That flag holds for one new case and is cleared below in either event.
    if (!opnew && prev && !p->lcdropped)
    {
        /* imaginary parts carry over with the real ones */
        int complex = 0;
        vis_LCaseGetComplex(prev, &complex);
        // Both cases must be in the same mode while one is added to the other, and both go back to
        // 1, the real part, which the other keywords write.
        vis_LCaseSetComplexMode(prev, complex ? 5 : 1);
        vis_LCaseSetComplexMode(lc, complex ? 5 : 1);
        vis_LCaseAdd(lc, prev);
        vis_LCaseSetComplexMode(prev, 1);
        vis_LCaseSetComplexMode(lc, 1);
        // Comes after the addition, since the curve ids belong to loads that the new case has to
        // hold first.
        carryCurveIds(p, lc, prev);
    }
    p->lcdropped = 0;
    return lc;
}

// Adds nodal forces, moments and heat to the step's case. Values are summed with what the node
// holds, so lines for the same node and component build up.
void vdm_ABAFil_Cload(vdm_ABAFil* p)
{
    LoadParams lp;
    vis_LCase* lc = keywordCase(p, true, lp, [](vis_LCase* c) { vis_LCaseClearConc(c, 0); });
    if (!lc)
        return;
    // The mode stays with the case, which later keywords of the step share; hence the reset to 1
    // after the lines. nodeLines returns here after an error too.
    vis_LCaseSetComplexMode(lc, lp.mode);
    // Held outside the line handler, so a component that got its curve on one line keeps it when
    // the next line loads another component.
    int tids[3] = {0, 0, 0};
    nodeLines(p, true, true,
              [&](const std::vector<int>& nodes)
              {
                  int dof = vdm_ABAFil_FieldInt(p, 1);
                  if (dof < 1 || dof > 12)
                      return false;
                  int tag = vdm_ABAFil_DofTag(dof);
                  // Load type 1 is for tags 1 to 3, type 2 for tags 4 to 6, and type 3 for the
                  // single heat value of tag 7. Tag 5 gives type 2, component 1. Other tags give
                  // type 0 and are passed over without a message.
                  int type = tag >= 1 && tag <= 3 ? 1 : tag >= 4 && tag <= 6 ? 2 : tag == 7 ? 3 : 0;
                  int comp = tag == 7 ? 0 : (tag - 1) % 3;
                  double m = vdm_ABAFil_FieldReal(p, 2);
                  if (type)
                      tids[comp] = lp.tid;
                  for (int node : nodes)
                  {
                      if (!type)
                          continue;
                      double v[3] = {0., 0., 0.};
                      v[comp] = m;
                      // Heat has no direction, so only forces and moments are turned out of the
                      // node's own system.
                      if (type != 3)
                          toGlobal(p, node, v);
                      // The present values are read, added to and written back: 5 and then 3 on
                      // the same component leave 8. Without the reading, a load in y would wipe
                      // out an earlier one in x.
                      double now[6] = {0., 0., 0., 0., 0., 0.};
                      vis_LCaseConcdv(lc, node, type, now);
                      int nc = type == 3 ? 1 : 3;
                      for (int k = 0; k < nc; k++)
                          now[k] += v[k];
                      vis_LCaseSetConcdv(lc, node, type, now);
                      if (tids[0] || tids[1] || tids[2])
                      {
                          int old[6] = {0, 0, 0, 0, 0, 0};
                          vis_LCaseConcTId(lc, node, type, old);
                          int t[3];
                          // Of the old and the new curve id the larger one is kept for each
                          // component: old 9 and new 0 stay 9, old 4 and new 7 become 7. A
                          // component this keyword does not touch thus keeps its curve.
                          for (int k = 0; k < 3; k++)
                              t[k] = k < nc && old[k] > tids[k] ? old[k] : tids[k];
                          vis_LCaseSetConcTId(lc, node, type, t);
                      }
                  }
                  return true;
              });
    vis_LCaseSetComplexMode(lc, 1);
}

// Sets the nodal heat, load type 3. The value replaces what the node holds, unlike *CLOAD, so the
// last of several lines for a node counts.
void vdm_ABAFil_Cflux(vdm_ABAFil* p)
{
    LoadParams lp;
    vis_LCase* lc = keywordCase(p, false, lp, [](vis_LCase* c) { vis_LCaseClearConc(c, 3); });
    if (!lc)
        return;
    nodeLines(p, true, false,
              [&](const std::vector<int>& nodes)
              {
                  double m = vdm_ABAFil_FieldReal(p, 2);
                  for (int node : nodes)
                      vis_LCaseSetConcdv(lc, node, 3, &m);
                  return true;
              });
}

// Sets nodal temperatures, load type 4, from field 1 of the lines. Instance nodes are not accepted
// in field 0, and a text naming no set ends the keyword.
void vdm_ABAFil_Temperature(vdm_ABAFil* p)
{
    int opnew = 0;
    if (!vdm_ABAFil_ForParams(p,
                              [&](int i, const char* name, const char* value)
                              {
                                  if (strncmp(name, "OP", 2) == 0)
                                      opnew = value[0] == 'N';
                                  else if (strncmp(name, "INPUT", 4) == 0)
                                  {
                                      // The data lines then come from the named input; when it
                                      // cannot be opened the keyword ends before a load case is
                                      // made.
                                      if (!vdm_ABAFil_OpenInput(p, value))
                                          return false;
                                  }
                                  else if (strncmp(name, "USER", 4) == 0 ||
                                           strncmp(name, "FILE", 4) == 0)
                                  {
                                      // Temperatures from a user routine or a results file are not
                                      // read, so the walk stops and the keyword changes nothing.
                                      vdm_ABAFil_LogBadParam(p, i);
                                      return false;
                                  }
                                  else
                                      vdm_ABAFil_LogBadParam(p, i);
                                  return true;
                              }))
        return;
    p->thermalstrain = 1;
    vis_LCase* lc = vdm_ABAFil_StepLoadCase(p, opnew);
    if (!lc)
        return;
    // Just the temperatures are cleared; other loads that the case already holds stay.
    if (opnew)
        vis_LCaseClearConc(lc, 4);
    nodeLines(p, false, true,
              [&](const std::vector<int>& nodes)
              {
                  double t = vdm_ABAFil_FieldReal(p, 1);
                  for (int node : nodes)
                      vis_LCaseSetConcdv(lc, node, 4, &t);
                  return true;
              });
}

// Sorts one element's load by its label: GRAV, CENTRIF and ROTA go to the case's accelerations,
// TRVEC and P to a face or edge. It reads fields 3 to 8 of the current data line, so that line
// must still be the one being scanned. Labels it does not know are passed over.
void vdm_ABAFil_ElementLoad(vdm_ABAFil* p, vis_LCase* lc, int elem, int face, const char* label,
                            int tid, double magnitude)
{
    double f3[3], f6[3];
    for (int k = 0; k < 3; k++)
    {
        f3[k] = vdm_ABAFil_FieldReal(p, 3 + k);
        f6[k] = vdm_ABAFil_FieldReal(p, 6 + k);
    }
    double grav[3], cent[3], w[3], wdot[3];
    if (strcmp(label, "GRAV") == 0)
    {
        // The direction is brought to unit length, so 9.81 along (0,0,-2) gives (0,0,-9.81). A
        // zero direction gives no load.
        double len = sqrt(f3[0] * f3[0] + f3[1] * f3[1] + f3[2] * f3[2]);
        if (len == 0.)
            return;
        // All four vectors are written together, so they are read first; otherwise gravity would
        // overwrite a rotation. The value is assigned, not summed, and repeated calls for the
        // elements of one line leave the same result.
        vis_LCaseAcceldv(lc, grav, cent, w, wdot);
        for (int k = 0; k < 3; k++)
            grav[k] = f3[k] / len * magnitude;
        vis_LCaseSetAcceldv(lc, grav, cent, w, wdot);
        return;
    }
    if (strcmp(label, "CENTRIF") == 0 || strcmp(label, "ROTA") == 0)
    {
        bool centrif = label[0] == 'C';
        // For planarkind 3 the axis is always global y, whatever the data line holds.
        if (p->planarkind == 3)
            f6[0] = 0., f6[1] = 1., f6[2] = 0.;
        double len = sqrt(f6[0] * f6[0] + f6[1] * f6[1] + f6[2] * f6[2]);
        // CENTRIF needs a magnitude that is not negative because its root is taken below, and both
        // labels need an axis with a length. The error also stops the callers' loops.
        if (len == 0. || (centrif && magnitude < 0.))
        {
            vdm_ABAFil_ReportError(p, 5, nullptr);
            return;
        }
        vis_LCaseAcceldv(lc, grav, cent, w, wdot);
        // The CENTRIF magnitude is the square of the angular velocity: 100 is stored as 10. ROTA
        // is an angular acceleration and is stored as given.
        double s = centrif ? sqrt(magnitude) : magnitude;
        for (int k = 0; k < 3; k++)
        {
            (centrif ? w : wdot)[k] = f6[k] / len * s;
            cent[k] = f3[k];
        }
        vis_LCaseSetAcceldv(lc, grav, cent, w, wdot);
        return;
    }
    // Type 1 is a traction vector and type 2 a pressure. A bare label counts as face 1, and P2 as
    // face 2.
    int n = labelFace(label, "TRVEC");
    int type = n ? 1 : 0;
    if (!n && label[0] == 'P')
    {
        n = labelFace(label, "P");
        type = n ? 2 : 0;
    }
    if (!type)
        return;
    int featype = 0;
    int shape = shapeOf(p, elem, &featype);
    int ent = 0, no = 0;
    double sign = 1.;
    if (featype == 1)
    {
        // A face from a surface is used as it is; one from the label is in deck numbering and goes
        // through solidFace.
        no = face ? face : solidFace(shape, n);
        ent = isPlaneShape(shape) ? 2 : 3;
    }
    else if (featype == 2 || featype == 3)
    {
        // For these elements the number in the label is used without conversion, and a pressure
        // changes sign: P with 5 is stored as -5. Tractions carry their own direction and keep it.
        no = face ? face : n;
        ent = shape == SYS_SHAPE_LINE ? 2 : 3;
        sign = type == 2 ? -1. : 1.;
    }
    if (!ent || !no)
        return;
    double values[3 * 32] = {0.};
    // A uniform load, repeated for nine places: one number each for a pressure, three for a
    // traction. The traction direction is not brought to unit length, so its size scales the load.
    for (int k = 0; k < 9; k++)
        if (type == 2)
            values[k] = sign * magnitude;
        else
            for (int c = 0; c < 3; c++)
                values[3 * k + c] = magnitude * f3[c];
    // No face or edge was checked against the element so far; storeDist does that and drops what
    // does not exist.
    storeDist(p, lc, ent, elem, no, type, values, tid);
}

// Stores a heat load of one element: type 5 takes one value, the other types two. `values` must
// hold that many, since Dflux passes the address of a single number. Feature type and label decide
// between a face, an edge and the whole element.
void vdm_ABAFil_ElemDistLoad(vdm_ABAFil* p, vis_LCase* lc, int elem, int face, const char* label,
                             int skip, int type, const double* values)
{
    if (skip)
        return;
    int featype = 0;
    int shape = shapeOf(p, elem, &featype);
    int nc = type == 5 ? 1 : 2;
    // The values are laid out place by place, so a pair (a,b) becomes a, b, a, b and so on for
    // nine places.
    double v[2 * 32] = {0.};
    for (int k = 0; k < 9; k++)
        for (int c = 0; c < nc; c++)
            v[nc * k + c] = values[c];
    // BF heats the whole element and ignores the face; it is meaningful for type 5 alone, so a
    // film labelled BF stores nothing.
    bool bodyflux = type == 5 && strcmp(label, "BF") == 0;
    if (featype == 1)
    {
        if (bodyflux)
        {
            bodyFlux(p, lc, elem, values[0]);
            return;
        }
        bool solid = isSolidShape(shape);
        if (!solid && !isPlaneShape(shape))
            return;
        int no = face;
        if (!no)
        {
            // Without a face from a surface the label has to be one of the letters and one digit:
            // F3 gives deck face 3. Anything else leaves n at 0, which solidFace turns into no
            // face.
            int n = 0;
            if ((label[0] == 'F' || label[0] == 'S' || label[0] == 'R') && label[1] >= '1' &&
                label[1] <= '6' && !label[2])
                n = label[1] - '0';
            no = solidFace(shape, n);
        }
        else if (!((label[0] == 'F' || label[0] == 'S' || label[0] == 'R') &&
                   (!label[1] || (label[1] >= '1' && label[1] <= '6' && !label[2]))))
            return;
        // When the face came from a surface, the label was checked above for its form alone; a
        // digit in it does not override the face.
        if (no)
            storeDist(p, lc, solid ? 3 : 2, elem, no, type, v, 0);
    }
    else if (featype == 2)
    {
        // Here a face load goes to face 1 for either side label, with the value unchanged.
        if (bodyflux)
            bodyFlux(p, lc, elem, values[0]);
        else if (strcmp(label, "SPOS") == 0 || strcmp(label, "SNEG") == 0)
            storeDist(p, lc, 3, elem, 1, type, v, 0);
    }
    else if (featype == 5 && bodyflux)
        bodyFlux(p, lc, elem, values[0]);
}

// Surface form of *DLOAD: the face comes from the surface entry and the label gives the kind of
// load. Both keywords clear the same loads with OP=NEW.
void vdm_ABAFil_Dsload(vdm_ABAFil* p)
{
    LoadParams lp;
    vis_LCase* lc = keywordCase(p, true, lp, clearElementLoads);
    if (!lc)
        return;
    vis_LCaseSetComplexMode(lc, lp.mode);
    surfaceLines(p, [&](int elem, int face, const char* label, double m)
                 { vdm_ABAFil_ElementLoad(p, lc, elem, face, label, lp.tid, m); });
    // Reached after an error too, so the shared case is not left in imaginary mode.
    vis_LCaseSetComplexMode(lc, 1);
}

void vdm_ABAFil_Dload(vdm_ABAFil* p)
{
    LoadParams lp;
    vis_LCase* lc = keywordCase(p, true, lp, clearElementLoads);
    if (!lc)
        return;
    // An amplitude that was given but not found ends the keyword before any load is stored. Id 0
    // alone would not do as a test, since it also stands for no amplitude.
    if (lp.amplitude && !lp.tid)
    {
        vdm_ABAFil_ReportError(p, 10, lp.ampname);
        return;
    }
    vis_LCaseSetComplexMode(lc, lp.mode);
    elementLines(p, true,
                 [&](int e, const char* label)
                 {
                     // elementLines goes on after an error, so the test here keeps the remaining
                     // elements from storing loads or reporting again.
                     if (!p->ierr)
                         vdm_ABAFil_ElementLoad(p, lc, e, 0, label, lp.tid,
                                                vdm_ABAFil_FieldReal(p, 2));
                 });
    vis_LCaseSetComplexMode(lc, 1);
}

/* the step's load case for a heat keyword, its own loads cleared with
   OP=NEW: distributed types `type` and `type2`, element type `elemtype` */
static vis_LCase* vdm_ABAFil_HeatCase(vdm_ABAFil* p, int type, int elemtype)
{
    // These keywords have no curve or complex part, so lp is needed just until keywordCase
    // returns; parameters other than OP are logged.
    LoadParams lp;
    return keywordCase(p, false, lp,
                       [&](vis_LCase* c)
                       {
                           vis_LCaseClearDist(c, type);
                           if (elemtype)
                               vis_LCaseClearElem(c, elemtype);
                       });
}

// Type 5 holds the face fluxes and element type 2 the body heat; OP=NEW clears both, including
// those given by *DSFLUX.
void vdm_ABAFil_Dflux(vdm_ABAFil* p)
{
    vis_LCase* lc = vdm_ABAFil_HeatCase(p, 5, 2);
    if (!lc)
        return;
    elementLines(p, false,
                 [&](int e, const char* label)
                 {
                     double m = vdm_ABAFil_FieldReal(p, 2);
                     vdm_ABAFil_ElemDistLoad(p, lc, e, 0, label, 0, 5, &m);
                 });
}

// The face is taken from the surface, so the label may be a bare S. An unknown surface is logged
// and the remaining lines are still read.
void vdm_ABAFil_Dsflux(vdm_ABAFil* p)
{
    vis_LCase* lc = vdm_ABAFil_HeatCase(p, 5, 2);
    if (!lc)
        return;
    surfaceLines(p, [&](int elem, int face, const char* label, double m)
                 { vdm_ABAFil_ElemDistLoad(p, lc, elem, face, label, 0, 5, &m); });
}

void vdm_ABAFil_FilmRadiate(vdm_ABAFil* p, int radiate)
{
    // Radiation and film loads have types of their own, so OP=NEW on one keyword leaves the
    // other's loads in place.
    int type = radiate ? 10 : 6;
    vis_LCase* lc = vdm_ABAFil_HeatCase(p, type, 0);
    if (!lc)
        return;
    // Radiation marks the step as nonlinear, even when no data line follows.
    if (radiate)
        p->stepnonlin = 1;
    elementLines(p, false,
                 [&](int e, const char* label)
                 {
                     double pair[2] = {vdm_ABAFil_FieldReal(p, 2), vdm_ABAFil_FieldReal(p, 3)};
                     int skip = 0;
                     // Field 3 is either a number or a name. With a name the second value of the
                     // pair means nothing, and `skip` keeps it from being stored.
                     if (vdm_ABAFil_FieldKind(p, 3) == 3)
                     {
                         /* a film property names the coefficient; no load of its own */
                         char name[VDM_ABASCAN_TEXTLEN];
                         vdm_ABAScanText(p->reader, 3, name);
                         int id = 0;
                         vdm_ABAFil_MakeCurveName(p, name, "FILMPROPERTY", &id, nullptr);
                         skip = 1;
                     }
                     vdm_ABAFil_ElemDistLoad(p, lc, e, 0, label, skip, type, pair);
                 });
}

// Film on a surface. Every entry must fit its element: faces for solids, edges for plane shapes;
// others are passed over.
void vdm_ABAFil_Sfilm(vdm_ABAFil* p)
{
    vis_LCase* lc = vdm_ABAFil_HeatCase(p, 6, 0);
    if (!lc)
        return;
    std::vector<int> elems, faces;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        vis_IdTran* s = surfaceOf(p, 0);
        // Starting with parent 1 lets an unknown surface fail the same test as one that is not
        // made of elements. Either ends the keyword, while *DSFLUX logs the line and goes on.
        int parent = 1, child = 0;
        if (s)
            vis_IdTranGetEntType(s, &parent, &child);
        if (!s || parent == 1 || child == 0)
        {
            vdm_ABAFil_ReportError(p, 4, nullptr);
            return;
        }
        double pair[2] = {vdm_ABAFil_FieldReal(p, 2), vdm_ABAFil_FieldReal(p, 3)};
        surfaceEntries(s, elems, faces);
        for (size_t k = 0; k < elems.size(); k++)
        {
            int featype = 0;
            int shape = shapeOf(p, elems[k], &featype);
            // The child type tells faces (3) from edges (2). The range of the number is tested as
            // well, which keeps the label made below to two characters.
            bool face3d = isSolidShape(shape) && child == 3 && faces[k] >= 1 && faces[k] <= 6;
            bool edge2d = isPlaneShape(shape) && child == 2 && faces[k] >= 1 && faces[k] <= 4;
            if (!face3d && !edge2d)
                continue;
            char label[8];
            // ElemDistLoad wants a label of a known form even when the face is given, so one is
            // made up: face 3 gives F3.
            snprintf(label, sizeof label, "F%d", faces[k]);
            vdm_ABAFil_ElemDistLoad(p, lc, elems[k], faces[k], label, 0, 6, pair);
        }
    }
}

// Stores starting temperatures or velocities in the initial case with id 1, which all keywords of
// this kind share. Temperatures are kept in a load case besides.
void vdm_ABAFil_InitialConditions(vdm_ABAFil* p)
{
    int type = 0;
    if (!vdm_ABAFil_ForParams(p,
                              [&](int i, const char* name, const char* value)
                              {
                                  if (strncmp(name, "TYPE", 2) == 0)
                                  {
                                      if (strncmp(value, "TEMPERATURE", 2) == 0)
                                          type = 1;
                                      else if (strncmp(value, "VELOCITY", 2) == 0)
                                          type = 2;
                                      else
                                      {
                                          vdm_ABAFil_LogBadValue(p, i);
                                          return false;
                                      }
                                  }
                                  else if (strncmp(name, "INPUT", 2) == 0)
                                  {
                                      if (!vdm_ABAFil_OpenInput(p, value))
                                          return false;
                                  }
                                  else
                                      vdm_ABAFil_LogBadParam(p, i);
                                  return true;
                              }))
        return;
    void* v = nullptr;
    vsy_HashTableLookup(p->icases, 1, &v);
    vis_ICase* ic = (vis_ICase*)v;
    if (!ic)
    {
        // Made before the type is looked at, so the case exists even when the keyword gave no
        // TYPE.
        ic = vis_ICaseBegin();
        if (!ic)
            return;
        vis_ICaseSetId(ic, 1);
        vsy_HashTableInsert(p->icases, 1, ic);
    }
    if (!type)
        return;
    vis_LCase* temps = nullptr;
    if (type == 1)
    {
        // One load case holds the initial temperatures of all such keywords; tempicid remembers
        // it, so a second keyword adds to it.
        temps = lcaseAt(p, p->tempicid);
        if (!temps)
        {
            temps = vdm_ABAFil_NewLoadCase(p, p->lcid + 1);
            if (!temps)
                return;
            // The counter is raised after the case exists, so tempicid never names a case that
            // could not be made.
            p->tempicid = ++p->lcid;
        }
    }
    nodeLines(p, false, false,
              [&](const std::vector<int>& nodes)
              {
                  if (type == 1)
                  {
                      double t = vdm_ABAFil_FieldReal(p, 1);
                      int tag = 7;
                      for (int node : nodes)
                      {
                          // The same value goes to both places: as load type 4, the type that
                          // *TEMPERATURE writes, and into the initial case under tag 7, the tag
                          // *CLOAD treats as heat.
                          vis_LCaseSetConcdv(temps, node, 4, &t);
                          vis_ICaseSetSPVdv(ic, node, 1, 1, &tag, &t);
                      }
                      return true;
                  }
                  int dof = vdm_ABAFil_FieldInt(p, 1);
                  double vel = vdm_ABAFil_FieldReal(p, 2);
                  // The freedom is checked once for the line, before any node is changed, so a bad
                  // line is logged and stores nothing.
                  if (dof < 1 || dof > 12)
                      return false;
                  for (int node : nodes)
                      vis_ICaseSetSPVdv(ic, node, 2, 1, &dof, &vel);
                  return true;
              });
}
