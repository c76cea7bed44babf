/* Arithmetic between states, copies and the one saved copy of a state. */
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_owncode.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vsy_cvect.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_statearith
{
// Folds the new values r into the old values t, leaving the outcome in r. The old value is the
// left operand, so the order matters for 2 and 4: with t = 5 and r = 2 they give 3 and 2.5. Any
// other oper leaves r as it is, which is why callers skip the call for oper 0, plain replacement.
void combine(int oper, const double* t, double* r, size_t n)
{
    for (size_t i = 0; i < n; i++)
    {
        switch (oper)
        {
        case 1:
            r[i] = t[i] + r[i];
            break;
        case 2:
            r[i] = t[i] - r[i];
            break;
        case 3:
            r[i] = t[i] * r[i];
            break;
        case 4:
            r[i] = t[i] / r[i];
            break;
        default:
            break;
        }
    }
}

/* numbers one read of any entity of s can hand over, with room to spare
   for a store, which takes every number of the entity */
size_t readRoom(const vis_State* s)
{
    // Before a state is laid out maxdatasize is 0 and nval stands in for it. A laid out state with
    // maxdatasize 24 gives 24 * 2 + 2 = 50; callers refuse an entity whose count exceeds half of
    // their room.
    const size_t n = (size_t)(s->maxdatasize > 0 ? s->maxdatasize : s->nval) * 2 + 2;
    int maxnode = 0;
    if (s->gridfun)
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    /* face and edge states hold values on several faces of an element */
    if (vis_stateimpl::isFaceEdge(s))
        return n + (size_t)(maxnode > 0 ? maxnode : 1) * 32 * (size_t)s->nval * 2;
    // For faces and edges the element size enters too: with nval 3 and elements of up to 8 nodes,
    // 8 * 32 * 3 * 2 = 1536 numbers are added to n.
    return n;
}

// Tells whether the sections that a hands over can be stored in s. A mismatch is stored in s->ierr
// and reported under name, so the caller just returns.
bool sectionsFit(vis_State* s, vis_State* a, const char* name)
{
    // Section 0 of a sectioned state stands for its whole set of sections. A state s that has no
    // layout yet passes here, because the caller then gives it the sections of a through
    // vis_StateCopySect.
    if (a->sectioned && a->section == 0)
    {
        if (s->maxdatasize != 0)
        {
            int differ = 0;
            vis_StateSameSect(s, a, &differ);
            if (differ || !s->sectioned)
            {
                vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Section mismatch");
                return false;
            }
        }
        return true;
    }
    // Here a is unsectioned or has one section selected, so it hands over one section's worth of
    // values and s must be unsectioned to take them.
    if (s->sectioned)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Section mismatch");
        return false;
    }
    return true;
}

// A null group passes and means that no entity is filtered out. The check writes its code straight
// into s->ierr, so the failure is reported with report() and not stored again by fail().
bool groupFits(vis_State* s, vis_Group* group, int parenttype, const char* name)
{
    if (group && vis_GroupCheck(group, s->nument, parenttype, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return false;
    }
    return true;
}

// Values at child points, faces or edges depend on element topology for their count, so such
// states need the grid before readRoom and the entity loop ask for sizes.
bool needsGridFun(vis_State* s, const char* name)
{
    if ((s->childtype != 0 || vis_stateimpl::isFaceEdge(s)) && !s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    return true;
}

// Computes func(a, b) * factor entity by entity and, for oper 1 to 4, combines it with what s
// holds. The checks come first and leave the values of s untouched when they fail. Entities are
// then read in double, worked on in local arrays and stored whole by vis_StateSetDatadv.
void binary(vis_State* s, int oper, int func, vis_State* a, vis_State* b, vis_Group* group,
            float factor, const char* name)
{
    const vis_owncode::OwnCode<vis_State> own(s);
    if (oper < 0 || oper > 4)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    if (func < 1 || func > 6)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "func= %d", func);
        return;
    }
    if (!groupFits(s, group, s->parenttype, name))
        return;
    // Comparing s with a and a with b is enough to make the three agree.
    if (a->parenttype != s->parenttype || a->childtype != s->childtype ||
        b->parenttype != a->parenttype || b->childtype != a->childtype)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Entity type mismatch");
        return;
    }
    // The type rules differ by func: a cross product takes two vectors to a vector, a dot product
    // two vectors to a scalar, and the others work number by number and need equal value counts.
    // The operands are judged by nderive, the count a read gives, and s by nval, the count it
    // stores.
    if (func == STATE_CROSS)
    {
        if (a->nderive != 3 || b->nderive != 3 || s->nval != 3)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Data type mismatch for STATE_CROSS");
            return;
        }
    }
    else if (func == STATE_DOT)
    {
        if (a->nderive != 3 || b->nderive != 3 || s->nval != 1)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Data type mismatch for STATE_DOT");
            return;
        }
    }
    else if (a->nderive != s->nval || b->nderive != a->nderive)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Data type mismatch");
        return;
    }
    if (!needsGridFun(s, name))
        return;
    // The operands are paired by index, so both must hand over the same choice of sections.
    if (a->sectioned != b->sectioned || a->section != b->section)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Section mismatch");
        return;
    }
    if (!sectionsFit(s, a, name))
        return;
    if (s->nstore != a->nstore || s->nstore != b->nstore)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Complex components mismatch");
        return;
    }
    // The sections must be in place before vis_StateClear below lays out s, since they decide how
    // much an entity holds.
    if (a->sectioned && a->section == 0 && s->maxdatasize == 0 && !s->sectioned)
    {
        vis_StateCopySect(s, a);
        if (s->ierr)
            return;
    }

    // With section 0 the reads and stores of s cover its whole set of sections. The caller's
    // choice is put back at the end, so a return added between here and there would leave s
    // changed.
    const int savedSection = s->section;
    s->section = 0;
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    // Taken after the clear, when maxdatasize of s is known. The sum over the three states lets
    // the same size serve for the operands, the result and the old values.
    const size_t room = readRoom(s) + readRoom(a) + readRoom(b);
    std::vector<double> va(room), vb(room), r(room), t(room);
    // Numbers per value in a read: 2 where real and imaginary parts come as a pair, else 1.
    const int nrc = a->nrc;
    // Entities that a or s does not have are left out.
    const int nument = a->nument < s->nument ? a->nument : s->nument;
    for (int e = 1; e <= nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        if (!s->dataflag || !s->dataflag[e] || e > b->nument)
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(a, e, &ndat, &nchild, &nsec);
        if (ndat <= 0 || (size_t)ndat > room / 2)
            continue;
        int nb = 0;
        vis_StateDataNum(b, e, &nb, &nchild, &nsec);
        // Entities whose counts differ cannot be paired number by number and are passed over,
        // leaving s as it was there.
        if (nb != ndat)
            continue;
        vis_StateDatadv(a, 1, &e, va.data());
        vis_StateDatadv(b, 1, &e, vb.data());
        // The store takes every number of the entity, while a dot product fills fewer than ndat,
        // so nothing may remain from the entity before.
        std::fill(r.begin(), r.end(), 0.0);
        size_t nr = (size_t)ndat;
        if (func == STATE_CROSS || func == STATE_DOT)
        {
            /* each part of a complex pair is taken by itself */
            const int points = ndat / (3 * nrc);
            nr = 0;
            for (int p = 0; p < points; p++)
                for (int part = 0; part < nrc; part++)
                {
                    // The parts of a pair lie side by side, so components of one part are nrc
                    // apart. With nrc 2, p 1 and part 1 the start is 1 * 3 * 2 + 1 = 7, and the
                    // components are read at 7, 9 and 11.
                    const double* x = va.data() + (size_t)p * 3 * nrc + part;
                    const double* y = vb.data() + (size_t)p * 3 * nrc + part;
                    const double x1 = x[0], x2 = x[nrc], x3 = x[2 * nrc];
                    const double y1 = y[0], y2 = y[nrc], y3 = y[2 * nrc];
                    if (func == STATE_DOT)
                        r[(size_t)p * nrc + part] = x1 * y1 + x2 * y2 + x3 * y3;
                    else
                    {
                        // The cross product keeps the layout of its operands, unlike the dot
                        // product, which packs nrc numbers a point. The order a then b fixes the
                        // sign: (1,0,0) and (0,1,0) give (0,0,1).
                        double* o = r.data() + (size_t)p * 3 * nrc + part;
                        o[0] = x2 * y3 - x3 * y2;
                        o[nrc] = x3 * y1 - x1 * y3;
                        o[2 * nrc] = x1 * y2 - x2 * y1;
                    }
                }
            // The scaling and combining below must cover just the numbers produced: 4 points with
            // nrc 1 give 4 for a dot product and 12 for a cross product.
            nr = func == STATE_DOT ? (size_t)points * nrc : (size_t)points * 3 * nrc;
        }
        else
            for (size_t i = 0; i < nr; i++)
            {
                const double x = va[i], y = vb[i];
                switch (func)
                {
                case STATE_MIN:
                    // A comparison with NaN is false, so y is taken then: a NaN in a alone is
                    // dropped, one in b comes through. STATE_MAX behaves the same way.
                    r[i] = x < y ? x : y;
                    break;
                case STATE_MAX:
                    r[i] = x > y ? x : y;
                    break;
                case STATE_MEAN:
                    r[i] = (x + y) * 0.5;
                    break;
                default:
                    r[i] = x + y;
                    break;
                }
            }
        // The factor applies to the new result before it meets the old value. With oper 1, an old
        // value of 10, a result of 4 and factor 0.5, s receives 10 + 2 = 12.
        if (factor != 1.0f)
            for (size_t i = 0; i < nr; i++)
                r[i] *= (double)factor;
        if (oper != 0)
        {
            // A number that the read leaves unwritten then counts as 0, not as a leftover of the
            // previous entity.
            std::fill(t.begin(), t.end(), 0.0);
            vis_StateDatadv(s, 1, &e, t.data());
            combine(oper, t.data(), r.data(), nr);
        }
        vis_StateSetDatadv(s, e, r.data());
    }
    s->section = savedSection;
}

// Angles are in radians. Arguments outside a function's domain are passed to the maths library as
// they are, so sqrt(-1) gives NaN and log(0) minus infinity. Code 12 ignores x, and code 0 falls
// to the default and returns it unchanged.
double unaryValue(int func, double x)
{
    switch (func)
    {
    case 1:
        return sin(x);
    case 2:
        return cos(x);
    case 3:
        return tan(x);
    case 4:
        return asin(x);
    case 5:
        return acos(x);
    case 6:
        return atan(x);
    case 7:
        return sqrt(x);
    case 8:
        return log(x);
    case 9:
        return exp(x);
    case 10:
        return fabs(x);
    case 11:
        return 1.0 / x;
    case 12:
        return 1.0;
    default:
        return x;
    }
}

// Computes func(a) * factor entity by entity and, for oper 1 to 4, combines it with the values of
// s. Func 12 yields a constant and reads no operand, so a may then be null; each use of a below
// has to allow for that.
void unary(vis_State* s, int oper, int func, vis_State* a, vis_Group* group, double factor,
           const char* name)
{
    const vis_owncode::OwnCode<vis_State> own(s);
    if (oper < 0 || oper > 4)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    if (func < 0 || func > 12)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "func= %d", func);
        return;
    }
    // A face or edge state is filtered by element, so its group is checked against SYS_ELEM and
    // not its own parent type.
    if (!groupFits(s, group, vis_stateimpl::isFaceEdge(s) ? SYS_ELEM : s->parenttype, name))
        return;
    if (!needsGridFun(s, name))
        return;
    if (func != 12 && !a)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "State object");
        return;
    }
    // These checks matter only when old values of s are combined. With oper 0 the copy further
    // down redefines s after a, so types and sections agree by construction.
    if (oper != 0 && func != 12)
    {
        if (a->parenttype != s->parenttype || a->childtype != s->childtype)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Entity type mismatch");
            return;
        }
        if (a->nderive != s->nval)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Data type mismatch");
            return;
        }
        if (!sectionsFit(s, a, name))
            return;
    }
    if (func != 12 && s->nstore != a->nstore)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Complex components mismatch");
        return;
    }
    // As in binary(), a state without a layout takes the sections of a before it is cleared.
    if (oper != 0 && func != 12 && a->sectioned && a->section == 0 && s->maxdatasize == 0 &&
        !s->sectioned)
    {
        vis_StateCopySect(s, a);
        if (s->ierr)
            return;
    }
    // The copy gives s the definition, layout, flags and values of a, and the loop then overwrites
    // the entities it visits. Entities outside the group therefore end with the plain values of a.
    // Where s is a itself the copy does nothing.
    if (oper == 0 && func != 12)
    {
        vis_StateCopy(s, a);
        if (s->ierr)
            return;
    }

    const int savedSection = s->section;
    // Opens the whole set of sections of s until the end of the loop, where the caller's choice
    // returns.
    s->section = 0;
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    const size_t room = readRoom(s) + (a ? readRoom(a) : 0);
    std::vector<double> r(room), t(room);
    for (int e = 1; e <= s->nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        // The constant has no operand to size it, so the count comes from s itself.
        if (func == 12)
            vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
        else
        {
            if (e > a->nument || !a->dataflag || !a->dataflag[e])
                continue;
            vis_StateDataNum(a, e, &ndat, &nchild, &nsec);
        }
        if (ndat <= 0 || (size_t)ndat > room / 2)
            continue;
        std::fill(r.begin(), r.end(), 0.0);
        if (func != 12)
            vis_StateDatadv(a, 1, &e, r.data());
        // For func 12 the zeros in r become 1, and the factor then turns them into the constant
        // wanted: factor 2.5 with oper 0 sets the entity to 2.5.
        for (int i = 0; i < ndat; i++)
            r[(size_t)i] = unaryValue(func, r[(size_t)i]);
        if (factor != 1.0)
            for (int i = 0; i < ndat; i++)
                r[(size_t)i] *= factor;
        if (oper != 0)
        {
            std::fill(t.begin(), t.end(), 0.0);
            vis_StateDatadv(s, 1, &e, t.data());
            combine(oper, t.data(), r.data(), (size_t)ndat);
        }
        vis_StateSetDatadv(s, e, r.data());
    }
    s->section = savedSection;
}

// Gives *dst a new copy of n items. A null src counts as success and leaves *dst alone, so arrays
// the source lacks stay absent. The old pointer in *dst is overwritten without being freed, so it
// must own nothing. For n of 0 one item is still allocated, so that null means failure.
template <class T> bool copyArray(T** dst, const T* src, int64_t n)
{
    if (!src)
        return true;
    *dst = (T*)vut_mallocMem((uint64_t)(n > 0 ? n : 1) * sizeof(T));
    if (!*dst)
        return false;
    if (n > 0)
        memcpy(*dst, src, (size_t)n * sizeof(T));
    return true;
}
} // namespace vis_statearith

void vis_StateOperateBinary(vis_State* s, int oper, int func, vis_State* a, vis_State* b,
                            vis_Group* group, float factor)
{
    vis_statearith::binary(s, oper, func, a, b, group, factor, "vis_StateOperateBinary");
}

void vis_StateOperateBinarydv(vis_State* s, int oper, int func, vis_State* a, vis_State* b,
                              vis_Group* group, double factor)
{
    vis_statearith::binary(s, oper, func, a, b, group, (float)factor, "vis_StateOperateBinarydv");
}

// Widening the factor to double is exact, so a factor of 1 still skips the scaling in unary().
void vis_StateOperateUnary(vis_State* s, int oper, int func, vis_State* a, vis_Group* group,
                           float factor)
{
    vis_statearith::unary(s, oper, func, a, group, (double)factor, "vis_StateOperateUnary");
}

void vis_StateOperateUnarydv(vis_State* s, int oper, int func, vis_State* a, vis_Group* group,
                             double factor)
{
    vis_statearith::unary(s, oper, func, a, group, factor, "vis_StateOperateUnarydv");
}

// Makes s a state like source, replacing its definition and contents. A source that has no layout
// yet passes on its definition, grid and settings but no values. The saved copy made by
// vis_StateSave is not taken over. Failures are left in s->ierr, which unary() tests after its
// call.
void vis_StateCopy(vis_State* s, vis_State* source)
{
    const char* name = "vis_StateCopy";
    // Copying onto itself must stop here, since the redefinition below would act on the source.
    if (s == source)
        return;
    const vis_owncode::OwnCode<vis_State> own(s);
    vis_StateDef(s, source->nument, source->parenttype, source->childtype, source->datatype);
    if (s->ierr)
        return;
    vis_StateSetObject(s, VIS_GRIDFUN, source->gridfun);
    if (source->maxdatasize != 0)
    {
        /* the read settings follow the source, derive code included, so
           that what the copy hands out agrees with its value count */
        s->derive = source->derive;
        s->nderive = source->nderive;
        s->derivetype = source->derivetype;
        s->complex = source->complex;
        s->complexmode = source->complexmode;
        // Keeps nrc in step with the complex mode: reads hand over two numbers a value when real
        // and imaginary parts are asked for together.
        s->nrc = source->complexmode == SYS_COMPLEX_REALIMAGINARY ? 2 : 1;
        s->nstore = source->nstore;
        if (vis_stateimpl::isFaceEdge(source))
        {
            vis_ElemDatSetComplexMode(s->elemdat, s->complexmode);
            vis_GroupCopy(s->group, source->group);
            // The clear comes before the flags and values are copied; done after them it would
            // wipe both.
            vis_StateClear(s);
            vis_stateimpl::copyFlags(s, source);
            vis_ElemDatCopy(s->elemdat, source->elemdat);
        }
        else
        {
            s->precision = source->precision;
            s->maxchild = source->maxchild;
            s->maxdatasize = source->maxdatasize;
            s->maxsecs = source->maxsecs;
            s->total = source->total;
            const bool flagsOk = vis_stateimpl::copyFlags(s, source);
            s->sectioned = source->sectioned;
            s->section = source->section;
            // Entities count from 1, so an array indexed by entity needs nument + 1 places, and
            // the offsets take one more. For 10 entities these are 11 and 12.
            const int64_t n1 = (int64_t)source->nument + 1, n2 = (int64_t)source->nument + 2;
            // The chain stops at the first array that cannot be allocated, leaving the later ones
            // unset; the branch on ok below then discards the whole copy.
            bool ok = flagsOk && vis_statearith::copyArray(&s->nsecs, source->nsecs, n1) &&
                      vis_statearith::copyArray(&s->laypos, source->laypos, n1) &&
                      vis_statearith::copyArray(&s->offsets, source->offsets, n2) &&
                      vis_statearith::copyArray(&s->offsets64, source->offsets64, n2) &&
                      vis_statearith::copyArray(&s->realf, source->realf, source->total) &&
                      vis_statearith::copyArray(&s->imagf, source->imagf, source->total) &&
                      vis_statearith::copyArray(&s->reald, source->reald, source->total) &&
                      vis_statearith::copyArray(&s->imagd, source->imagd, source->total);
            s->bigoffsets = source->bigoffsets;
            if (ok && source->layers)
            {
                s->layers = vsy_CVectBegin();
                ok = s->layers != NULL;
                if (ok)
                {
                    vsy_CVectDef(s->layers, source->nument + 1);
                    int max = 0;
                    vsy_CVectMaxNum(source->layers, &max);
                    // Sized for the longest entry so one buffer serves for all entities; the extra
                    // place keeps it non-empty when max is 0.
                    std::vector<int> words((size_t)max + 1);
                    for (int k = 1; k <= source->nument; k++)
                    {
                        int n = 0;
                        vsy_CVectNum(source->layers, k, &n);
                        if (n <= 0 || n > max)
                            continue;
                        vsy_CVectGetN(source->layers, k, n, words.data());
                        vsy_CVectSet(s->layers, k, n, words.data());
                    }
                }
            }
            if (!ok)
            {
                /* a half-made copy is worse than none */
                vis_StateDef(s, source->nument, source->parenttype, source->childtype,
                             source->datatype);
                vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
                return;
            }
        }
    }
    // These settings are copied whether or not the source holds values, and after vis_StateDef,
    // which sets s up anew.
    s->engstrain = source->engstrain;
    s->magphase = source->magphase;
    s->system = source->system;
    s->systemtype = source->systemtype;
    s->rotinterp = source->rotinterp;
    s->iparam2 = source->iparam2;
    s->iparam3 = source->iparam3;
    s->iparam4 = source->iparam4;
    s->iparam5 = source->iparam5;
    s->iparam6 = source->iparam6;
    s->iparam7 = source->iparam7;
    s->iparam15 = source->iparam15;
    s->iparam16 = source->iparam16;
    s->iparam17 = source->iparam17;
    s->iparam18 = source->iparam18;
}

// Keeps one copy of the values and the system of s for vis_StateRestore; a second save replaces
// the first. Flags, offsets and sections are not part of it.
void vis_StateSave(vis_State* s)
{
    const char* name = "vis_StateSave";
    s->savesystem = s->system;
    if (vis_stateimpl::isFaceEdge(s))
    {
        if (!s->elemdat)
            return;
        // The work object is made on the first save and reused by later ones.
        if (!s->workelemdat && !(s->workelemdat = vis_ElemDatBegin()))
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
            return;
        }
        vis_ElemDatCopy(s->workelemdat, s->elemdat);
        return;
    }
    void* arrays[4] = {s->realf, s->imagf, s->reald, s->imagd};
    const size_t width[4] = {sizeof(float), sizeof(float), sizeof(double), sizeof(double)};
    // Arrays the state does not use are passed over, so a real float state fills work[0] alone. A
    // buffer from an earlier save is reused as it is, which relies on total being what it was when
    // the buffer was made. With a total of 100, a double array takes 800 bytes.
    for (int i = 0; i < 4; i++)
    {
        if (!arrays[i] || s->total <= 0)
            continue;
        const size_t bytes = (size_t)s->total * width[i];
        if (!s->work[i] && !(s->work[i] = vut_mallocMem(bytes)))
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
            return;
        }
        memcpy(s->work[i], arrays[i], bytes);
    }
}

// Writes the saved values back over the current ones. The saved copy is kept, so the same values
// can be restored again.
void vis_StateRestore(vis_State* s)
{
    s->system = s->savesystem;
    if (s->workelemdat)
    {
        if (s->elemdat)
            vis_ElemDatCopy(s->elemdat, s->workelemdat);
        return;
    }
    void* arrays[4] = {s->realf, s->imagf, s->reald, s->imagd};
    const size_t width[4] = {sizeof(float), sizeof(float), sizeof(double), sizeof(double)};
    // An array is written back only if it exists now and was saved; otherwise it keeps its present
    // values.
    for (int i = 0; i < 4; i++)
        if (arrays[i] && s->work[i] && s->total > 0)
            memcpy(arrays[i], s->work[i], (size_t)s->total * width[i]);
}

// Saved values show in the face and edge object or in the float or double real array, work[0] or
// work[2]. Saving a state without values leaves these null, so the flag is then 0.
void vis_StateGetSaved(vis_State* s, int* flag)
{
    *flag = (s->workelemdat || s->work[0] || s->work[2]) ? 1 : 0;
}
