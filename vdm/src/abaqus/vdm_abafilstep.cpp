/* vdm_abafilstep.cpp - the analysis history of an ABAQUS input deck:
 * *PARAMETER and *AMPLITUDE, *STEP ... *END STEP with the procedure
 * keywords, damping and output requests. Each step becomes one solution
 * property in `steps` under its step number; *END STEP gives it the load,
 * restraint and constraint cases current at its end.
 */
#include "vdm_abafil.h"
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vis_lcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_calc.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_abafilstepimpl
{
// Only the first n characters count, so with n = 4 both "FREQ" and "FREQUENCY" match "FREQUENCY",
// while "FRE" fails at its terminator. The test is case-sensitive. Callers pass an n no longer
// than the literal, and substructure generation uses the result directly as a 0/1 value.
bool stepParam(const char* name, const char* lit, int n)
{
    return strncmp(name, lit, (size_t)n) == 0;
}

// Step numbers start at 1. A number below 1 gives null without touching the list, which lets
// callers ask for step numstep - 1 while step 1 is open.
vis_SProp* stepAt(vdm_ABAFil* p, int n)
{
    void* v = nullptr;
    if (n >= 1 && p->steps)
        vsy_ListLookup(p->steps, n, &v);
    return (vis_SProp*)v;
}

/* the open step's solution property, defined anew as the procedure's
   type; null outside a step */
vis_SProp* stepProcedure(vdm_ABAFil* p, int stype, int anatype)
{
    vis_SProp* sp = p->instep ? stepAt(p, p->numstep) : nullptr;
    if (!sp)
        return nullptr;
    // *END STEP reads anatype again to recognise a heat transfer step (2), so it has to be
    // recorded together with the type. Callers set their own values after this call, because the
    // property is defined anew here.
    p->anatype = anatype;
    p->proctype = stype;
    vis_SPropDef(sp, stype);
    return sp;
}

/* times initial t0, step dt and termination t0 + period; the running
   time moves on to the termination when `accumulate` */
void stepTimes(vdm_ABAFil* p, vis_SProp* sp, double t0, double dt, double period, bool accumulate)
{
    // With the running time at 3, dt 0.1 and period 2, the step gets start 3, increment 0.1 and
    // end 5. With `accumulate` the next step then starts at 5.
    vis_SPropSetValued(sp, 5, t0);
    vis_SPropSetValued(sp, 6, dt);
    vis_SPropSetValued(sp, 7, t0 + period);
    if (accumulate)
        p->totaltime = t0 + period;
}

// Value 17 becomes 1 unless the deck has set its quadratic flag. Call it after stepProcedure,
// which defines the property anew.
void diagonalMass(vdm_ABAFil* p, vis_SProp* sp)
{
    vis_SPropSetValuei(sp, 17, p->quadratic ? 0 : 1);
}

// Value 10 is set only in step 1, and only when the table holds an initial case under id 1. Later
// steps leave the value as it is.
void initialCase(vdm_ABAFil* p, vis_SProp* sp)
{
    void* v = nullptr;
    if (p->numstep == 1 && p->icases)
        vsy_HashTableLookup(p->icases, 1, &v);
    if (v)
        vis_SPropSetValuei(sp, 10, 1);
}

int spropInt(vis_SProp* sp, int type)
{
    // The flag is asked first, so a value that was never set reads as 0. *END STEP relies on this
    // when it tests value 76, which only substructure generation with GRAV=YES sets.
    int flag = 0, v = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (flag)
        vis_SPropValueInteger(sp, type, &v);
    return v;
}

/* a result code added once; codes beyond the list's room are ignored */
void addResult(int* list, int* count, int code)
{
    // Codes keep the order of their first request: S, U, S gives 35, 1 with a count of 2. The
    // duplicate test runs before the room test, so a repeated code never takes a slot.
    for (int i = 0; i < *count; i++)
        if (list[i] == code)
            return;
    if (*count < VDM_ABAFIL_MAXRES)
        list[(*count)++] = code;
}

void setList(vis_SProp* sp, int counttype, int listtype, int n, const int* codes)
{
    // The count is written even when it is 0, which states an empty list. The codes themselves are
    // then left out.
    vis_SPropSetValuei(sp, counttype, n);
    if (n > 0)
        vis_SPropSetValueiv(sp, listtype, codes);
}

// Must run after the last addResult of a step, since the property receives the lists as they stand
// at this moment.
void outputLists(vdm_ABAFil* p, vis_SProp* sp)
{
    setList(sp, 32, 33, p->numprintres, p->printres);
    setList(sp, 30, 31, p->numfileres, p->fileres);
}

void restraintOf(vdm_ABAFil* p, vis_SProp* sp)
{
    // Case id 0 stands for no restraint case. The factor 1.0 belongs to the one case and is
    // written only when there is one.
    vis_SPropSetValuei(sp, 8, p->steprcid);
    if (p->steprcid)
        vis_SPropSetValued(sp, 9, 1.0);
}

// Records the error and reports it but does not stop anything itself, so callers return right
// after it.
void priorFrequencyMissing(vdm_ABAFil* p)
{
    p->ierr = 8;
    vut_reportError("vdm_ABAFilOpen", SYS_ERROR_OPERATION, "Prior FREQUENCY step does not exist");
}

// The position in this table determines the calculator code, 13 + index: "abs" is 13, "sqrt" is
// 22, "str" is 26. Reordering or inserting names would change the codes passed to the calculator.
const char* const calcFunctions[] = {"abs", "acos", "asin", "atan", "cos", "log",   "log10",
                                     "pow", "sin",  "sqrt", "tan",  "int", "float", "str"};
} // namespace vdm_abafilstepimpl

using namespace vdm_abafilstepimpl;

/* ---- parameters and amplitudes ---- */

void vdm_ABAFil_ReadParameter(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
        vdm_ABAFil_LogBadParam(p, i);
    // The calculator is kept on the deck object and created at the first *PARAMETER block, so
    // later blocks reuse the same one.
    vdm_ABAFil* d = vdm_ABAFil_DeckOf(p);
    if (!d->calc)
        d->calc = vsy_CalcBegin();
    vsy_Calc* calc = d->calc;
    if (!calc)
        return;
    for (;;)
    {
        // Status 2 means a line was delivered for this block. Any other status ends the
        // definitions.
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 4, &st);
        if (st != 2)
            return;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        /* a blank or comment line defines nothing and ends nothing */
        if (nt == 0)
            continue;
        char name[VDM_ABASCAN_TEXTLEN], text[VDM_ABASCAN_TEXTLEN];
        int k0 = 0, k1 = 0;
        vdm_ABAScanKind(p->reader, 0, &k0);
        vdm_ABAScanKind(p->reader, 1, &k1);
        vdm_ABAScanText(p->reader, 0, name);
        vdm_ABAScanText(p->reader, 1, text);
        // A definition has to open with a text token followed by "=". The first non-blank line of
        // another shape ends the whole block, not just that line.
        if (k0 != 12 || k1 != 12 || strcmp(text, "=") != 0)
            return;
        // The calculator is shared by all definitions, so tokens of the previous expression must
        // be cleared before the new ones go in.
        vsy_CalcClear(calc);
        // Tokens 0 and 1 are the name and "=", so the expression starts at 2. For "r = 2*sqrt(x)"
        // the calculator receives integer 2, the operator under its own kind, code 22 for sqrt,
        // and x as a text token of code 12.
        for (int i = 2; i < nt; i++)
        {
            int kind = 0;
            vdm_ABAScanKind(p->reader, i, &kind);
            if (kind == 10)
                vsy_CalcSetToken(calc, 10, vdm_ABAFil_FieldInt(p, i), nullptr, 0.);
            else if (kind == 11)
                vsy_CalcSetToken(calc, 11, 0, nullptr, vdm_ABAFil_FieldReal(p, i));
            else if (kind == 12)
            {
                // Reusing `text` is fine here because the "=" it held has been checked already.
                // The parameter name sits in its own buffer and must survive until
                // vdm_ABAScanDefParam.
                vdm_ABAScanText(p->reader, i, text);
                int code = 12;
                // Whole strings are compared, so "log10" is not taken for "log". A text that
                // matches no function keeps code 12 and is passed on by name.
                for (int f = 0; f < (int)(sizeof calcFunctions / sizeof *calcFunctions); f++)
                    if (strcmp(text, calcFunctions[f]) == 0)
                        code = 13 + f;
                vsy_CalcSetToken(calc, code, 0, code == 12 ? text : nullptr, 0.);
            }
            else
                vsy_CalcSetToken(calc, kind, 0, nullptr, 0.);
        }
        vsy_CalcTerm(calc);
        int type = 0, ival = 0;
        double dval = 0.;
        char sval[VSY_CALC_MAXTEXT + 1] = "";
        vsy_CalcGetEvalType(calc, &type);
        // Result types use the same codes as the tokens: 10 integer, 11 real, 12 text. For another
        // type no value is fetched, and the parameter is passed on with zero values and an empty
        // text.
        if (type == 10 || type == 11 || type == 12)
            vsy_CalcGetValue(calc, type, &ival, &dval, sval);
        vsy_CalcError(calc);
        vdm_ABAScanDefParam(p->reader, name, type, ival, sval, dval);
    }
}

int vdm_ABAFil_FindCurveName(vdm_ABAFil* p, const char* name, const char* kind)
{
    // Curve names live on the deck object, the same place vdm_ABAFil_MakeCurveName stores them.
    // The result 0 means no such curve, as curve ids start at 1.
    vdm_ABAFil* d = vdm_ABAFil_DeckOf(p);
    if (!d->tcurvenames)
        return 0;
    // The kind is part of the key, so "AIR-AMPLITUDE" and "AIR-FILMPROPERTY" are two curves. The
    // key must be built exactly as in vdm_ABAFil_MakeCurveName, including the cut at 255
    // characters, or lookups would miss.
    char key[256];
    snprintf(key, sizeof key, "%s-%s", name, kind);
    void* v = nullptr;
    vsy_DictionaryLookup(d->tcurvenames, key, &v);
    int id = 0;
    if (v)
        vis_TCurveGetId((vis_TCurve*)v, &id);
    return id;
}

// Finds the curve of this name and kind or creates it. A name used twice yields the same curve and
// id, so ids handed out earlier stay valid when the curve is filled or filled again later. On
// failure *id is 0 and *curve, if asked for, is null.
void vdm_ABAFil_MakeCurveName(vdm_ABAFil* p, const char* name, const char* kind, int* id,
                              vis_TCurve** curve)
{
    vdm_ABAFil* d = vdm_ABAFil_DeckOf(p);
    *id = 0;
    if (curve)
        *curve = nullptr;
    if (!d->tcurvenames || !d->tcurves)
        return;
    char key[256];
    snprintf(key, sizeof key, "%s-%s", name, kind);
    void* v = nullptr;
    vsy_DictionaryLookup(d->tcurvenames, key, &v);
    vis_TCurve* c = (vis_TCurve*)v;
    if (!c)
    {
        c = vis_TCurveBegin();
        if (!c)
            return;
        // Counting up before use makes the first id 1 and keeps 0 free for "no curve".
        int n = ++d->numtcurve;
        // The same object goes into both containers: by id in the table and by key in the
        // dictionary. Code that deletes a curve has to take it out of both.
        vsy_HashTableInsert(d->tcurves, n, c);
        vsy_DictionaryInsert(d->tcurvenames, key, c);
        vis_TCurveSetId(c, n);
        char shortname[81];
        // The name stored in the curve is cut to 80 characters, while the dictionary key is built
        // from the name as given.
        snprintf(shortname, sizeof shortname, "%s", name);
        vis_TCurveSetName(c, shortname);
    }
    vis_TCurveGetId(c, id);
    if (curve)
        *curve = c;
}

void vdm_ABAFil_ReadAmplitude(vdm_ABAFil* p)
{
    vis_TCurve* curve = nullptr;
    // The callback remembers the curve from NAME and fills it from the data lines afterwards. When
    // the parameter pass reports failure, no table is read here.
    if (!vdm_ABAFil_ForParams(p,
                              [&](int i, const char* name, const char* value)
                              {
                                  if (stepParam(name, "NAME", 4))
                                  {
                                      int id = 0;
                                      vdm_ABAFil_MakeCurveName(p, value, "AMPLITUDE", &id, &curve);
                                  }
                                  else if (stepParam(name, "INPUT", 2))
                                      return vdm_ABAFil_OpenInput(p, value) != 0;
                                  else if (stepParam(name, "DEFINITION", 4) &&
                                           strncmp(value, "TAB", 3) != 0)
                                  {
                                      /* a form the reader does not tabulate stands as 1 */
                                      if (curve)
                                      {
                                          double t = 0., f = 1.;
                                          vis_TCurveDef(curve, 0, 1);
                                          vis_TCurveSetPWLineardv(curve, 1, &t, &f);
                                      }
                                      vdm_ABAFil_LogBadValue(p, i);
                                      return false;
                                  }
                                  else if (!stepParam(name, "DEFINITION", 4))
                                      vdm_ABAFil_LogBadParam(p, i);
                                  return true;
                              }))
        return;
    if (!curve)
        return;
    std::vector<double> t, f;
    // Time and value pairs run on across a line, several to a line. "0., 0., 1., 5., 2." gives the
    // points (0, 0), (1, 5) and (2, 0), the missing last value counting as 0.
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
        for (int i = 0; i < nt; i += 2)
        {
            t.push_back(vdm_ABAFil_FieldReal(p, i));
            f.push_back(i + 1 < nt ? vdm_ABAFil_FieldReal(p, i + 1) : 0.);
        }
    // The curve is defined even when the table is empty. Points are set only when there are some.
    vis_TCurveDef(curve, 0, 1);
    if (!t.empty())
        vis_TCurveSetPWLineardv(curve, (int)t.size(), t.data(), f.data());
}

/* ---- steps ---- */

void vdm_ABAFil_Step(vdm_ABAFil* p)
{
    // Cleared first, because NAME is optional and the label of the previous step would otherwise
    // carry over.
    p->steplabel[0] = '\0';
    int perturbation = 0;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             // NLGEOM alone or with YES switches the flag on, any other value
                             // switches it off. Without the parameter p->nlgeom keeps its setting
                             // from the step before.
                             if (stepParam(name, "PERTURBATION", 4))
                                 perturbation = 1;
                             else if (stepParam(name, "NAME", 4))
                                 snprintf(p->steplabel, sizeof p->steplabel, "%s", value);
                             else if (stepParam(name, "NLGEOM", 4))
                                 p->nlgeom = !value[0] || strcmp(value, "YES") == 0;
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    // PERTURBATION makes just this step linear. p->nlgeom itself is untouched, so a later general
    // step is nonlinear again without repeating NLGEOM.
    p->nonlinear = !perturbation && p->nlgeom;
    p->numstep++;
    p->stepnonlin = 0;
    vis_SProp* sp = vis_SPropBegin();
    if (sp && p->steps)
    {
        // A property already stored under this number is ended before the new one takes its place,
        // so it is not left without an owner.
        vis_SProp* old = stepAt(p, p->numstep);
        if (old)
            vis_SPropEnd(old);
        vsy_ListInsert(p->steps, p->numstep, sp);
    }
    else if (sp)
        vis_SPropEnd(sp);
    // The lines after *STEP are read as free text until the status changes. Token 0 of the first
    // line becomes the sublabel; the remaining lines are read just to get past them.
    p->stepsublabel[0] = '\0';
    int st = 0, first = 1;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 3, &st);
        if (st != 2)
            break;
        if (first)
        {
            char text[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(p->reader, 0, text);
            snprintf(p->stepsublabel, sizeof p->stepsublabel, "%s", text);
            first = 0;
        }
    }
    // The step counts as open even if no property could be made. The procedure keywords then find
    // none and return, and *END STEP simply closes the step.
    p->instep = 1;
    p->numprintres = p->numfileres = 0;
    // 0 stands for no frequency requested yet; *END STEP turns it into 1 if it is still 0.
    p->resultfreq = 0;
    // Remembers the load case current at the start, so that *END STEP can tell whether the step
    // made a case of its own.
    p->steplcid = p->lcid;
}

void vdm_ABAFil_Static(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
        vdm_ABAFil_LogBadParam(p, i);
    // Outside a step the keyword has no property to write to, and its data line is left unread
    // here.
    if (!vdm_ABAFil_InStep(p))
        return;
    vis_SProp* sp = stepProcedure(p, 1, 1);
    if (!sp)
        return;
    vis_SPropSetValuei(sp, 16, p->nonlinear);
    vis_SPropSetValuei(sp, 15, p->nlgeom);
    vis_SPropSetValuei(sp, 14, p->thermalstrain);
    // A static step without a data line runs one time unit in one increment.
    double dt = 1.0, period = 1.0;
    if (vdm_ABAFil_NextDataLine(p) > 0)
    {
        /* an empty field keeps the default of one time unit */
        if (vdm_ABAFil_FieldKind(p, 0) != 0)
            dt = vdm_ABAFil_FieldReal(p, 0);
        if (vdm_ABAFil_FieldKind(p, 1) != 0)
            period = vdm_ABAFil_FieldReal(p, 1);
    }
    // Static steps share the running time, so a step continues where the previous one ended.
    stepTimes(p, sp, p->totaltime, dt, period, true);
}

void vdm_ABAFil_Dynamic(vdm_ABAFil* p)
{
    int direct = 0;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char*)
                         {
                             if (stepParam(name, "DIRECT", 4))
                                 direct = 1;
                             else if (!stepParam(name, "EXPLICIT", 4))
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    if (!vdm_ABAFil_InStep(p))
        return;
    // The mass, time and initial condition values below all go into this property, so they have to
    // follow its definition as type 4.
    vis_SProp* sp = stepProcedure(p, 4, 1);
    if (!sp)
        return;
    diagonalMass(p, sp);
    vis_SPropSetValuei(sp, 16, p->nonlinear);
    vis_SPropSetValuei(sp, 15, p->nlgeom);
    vis_SPropSetValuei(sp, 14, p->thermalstrain);
    vis_SPropSetValuei(sp, 56, direct);
    initialCase(p, sp);
    // Here t0 is the first field of the data line, the initial time increment, and not a start
    // time. It is passed as dt to stepTimes, and the start is the running total time.
    double t0 = 0., period = 0., tmin = 0., tmax = 0.;
    if (vdm_ABAFil_NextDataLine(p) > 0)
    {
        t0 = vdm_ABAFil_FieldReal(p, 0);
        period = vdm_ABAFil_FieldReal(p, 1);
        tmin = vdm_ABAFil_FieldReal(p, 2);
        tmax = vdm_ABAFil_FieldReal(p, 3);
    }
    // A lower limit of 0 is replaced by the smaller of the initial increment and 1e-5 of the
    // period. The line "0.01, 10." gives min(0.01, 0.0001) = 0.0001, and the upper limit becomes
    // the full period 10.
    if (tmin == 0.)
        tmin = fmin(t0, 1e-05 * period);
    if (tmax == 0.)
        tmax = period;
    stepTimes(p, sp, p->totaltime, t0, period, true);
    vis_SPropSetValued(sp, 42, tmin);
    vis_SPropSetValued(sp, 43, tmax);
}

void vdm_ABAFil_Frequency(vdm_ABAFil* p)
{
    // These defaults are the same as for EIGENSOLVER=LANCZOS and NORMALIZATION=DISPLACEMENT. An
    // unknown solver is logged and keeps the default.
    int solver = 6, normalization = 8;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (stepParam(name, "EIGENSOLVER", 4))
                             {
                                 if (stepParam(value, "SUBSPACE", 4))
                                     solver = 5;
                                 else if (stepParam(value, "LANCZOS", 4))
                                     solver = 6;
                                 else if (stepParam(value, "AMS", 3))
                                     solver = 9;
                                 else
                                     vdm_ABAFil_LogBadValue(p, i);
                             }
                             else if (stepParam(name, "NORMALIZATION", 4))
                             {
                                 if (stepParam(value, "DISPLACEMENT", 4))
                                     normalization = 8;
                                 else if (stepParam(value, "MASS", 4))
                                     normalization = 7;
                             }
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    vis_SProp* sp = stepProcedure(p, 2, 1);
    if (!sp)
        return;
    vis_SPropSetValuei(sp, 16, p->nonlinear);
    // An eigenvalue step takes practically no time. 1e-36 is positive, yet adding it to a running
    // time such as 1.0 leaves the double unchanged, so the next step starts at the same time.
    stepTimes(p, sp, p->totaltime, 1e-36, 1e-36, true);
    vis_SPropSetValuei(sp, 39, normalization);
    vis_SPropSetValuei(sp, 38, solver);
    if (vdm_ABAFil_NextDataLine(p) == 0)
    {
        vdm_ABAFil_ReportError(p, 3, nullptr);
        return;
    }
    // A count of 0 is not written, which leaves value 1 unset. The choice of value 34 below
    // depends on this as well.
    int neig = vdm_ABAFil_FieldInt(p, 0);
    if (neig)
        vis_SPropSetValuei(sp, 1, neig);
    int shift = 0;
    // The meaning of the fields depends on the solver. Subspace reads count, upper bound, shift;
    // the others read count, lower bound, upper bound, shift. Value 12 is therefore field 1 in one
    // layout and field 2 in the other.
    if (solver == 5)
    {
        if (vdm_ABAFil_FieldKind(p, 1) != 0)
            vis_SPropSetValued(sp, 12, vdm_ABAFil_FieldReal(p, 1));
        shift = vdm_ABAFil_FieldKind(p, 2) != 0;
        if (shift)
            vis_SPropSetValued(sp, 13, vdm_ABAFil_FieldReal(p, 2));
    }
    else
    {
        if (vdm_ABAFil_FieldKind(p, 1) != 0)
            vis_SPropSetValued(sp, 11, vdm_ABAFil_FieldReal(p, 1));
        if (vdm_ABAFil_FieldKind(p, 2) != 0)
            vis_SPropSetValued(sp, 12, vdm_ABAFil_FieldReal(p, 2));
        shift = vdm_ABAFil_FieldKind(p, 3) != 0;
        if (shift)
            vis_SPropSetValued(sp, 13, vdm_ABAFil_FieldReal(p, 3));
    }
    // A given shift wins over the count, and the count over the bounds alone: "10, , , 5." gives
    // 3, "10" gives 2 and ", 0., 100." gives 1.
    vis_SPropSetValuei(sp, 34, shift ? 3 : neig ? 2 : 1);
}

void vdm_ABAFil_Buckle(vdm_ABAFil* p)
{
    /* without EIGENSOLVER the subspace bounds are read */
    int lanczos = 0;
    // An unknown EIGENSOLVER value ends the keyword before the step's property is touched, since
    // the layout of the data line would be unknown.
    if (!vdm_ABAFil_ForParams(p,
                              [&](int i, const char* name, const char* value)
                              {
                                  if (stepParam(name, "EIGENSOLVER", 4))
                                  {
                                      if (stepParam(value, "LANCZOS", 4))
                                          lanczos = 1;
                                      else if (stepParam(value, "SUBSPACE", 4))
                                          lanczos = 0;
                                      else
                                      {
                                          vdm_ABAFil_LogBadValue(p, i);
                                          return false;
                                      }
                                  }
                                  else
                                      vdm_ABAFil_LogBadParam(p, i);
                                  return true;
                              }))
        return;
    if (!vdm_ABAFil_InStep(p))
        return;
    vis_SProp* sp = stepProcedure(p, 3, 1);
    if (!sp)
        return;
    vis_SPropSetValuei(sp, 16, p->nonlinear);
    // These times are provisional and do not move the running time. *END STEP puts a static step
    // in front of the buckling step and then sets the times of both.
    stepTimes(p, sp, 0., 1.0, 1.0, false);
    if (vdm_ABAFil_NextDataLine(p) == 0)
    {
        vdm_ABAFil_ReportError(p, 3, nullptr);
        return;
    }
    int neig = vdm_ABAFil_FieldInt(p, 0);
    if (neig)
        vis_SPropSetValuei(sp, 1, neig);
    // Corresponds to the shift case of *FREQUENCY, here with a fixed shift of 0.
    vis_SPropSetValuei(sp, 34, 3);
    vis_SPropSetValued(sp, 13, 0.0);
    if (lanczos)
    {
        // As in *FREQUENCY, Lanczos has the lower bound in front of the upper one, while subspace
        // has the upper bound directly after the count.
        if (vdm_ABAFil_FieldKind(p, 1) != 0)
            vis_SPropSetValued(sp, 11, vdm_ABAFil_FieldReal(p, 1));
        if (vdm_ABAFil_FieldKind(p, 2) != 0)
            vis_SPropSetValued(sp, 12, vdm_ABAFil_FieldReal(p, 2));
    }
    else if (vdm_ABAFil_FieldKind(p, 1) != 0)
        vis_SPropSetValued(sp, 12, vdm_ABAFil_FieldReal(p, 1));
}

void vdm_ABAFil_HeatTransfer(vdm_ABAFil* p)
{
    int steady = 0;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char*)
                         {
                             if (stepParam(name, "STEADYSTATE", 4))
                                 steady = 1;
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    if (!vdm_ABAFil_InStep(p))
        return;
    // Steady state uses the static type 1 and transient the type 4 of *DYNAMIC. The analysis type
    // 2 sets both apart from the structural steps, and *END STEP tests it when it decides on
    // nonlinearity.
    vis_SProp* sp = stepProcedure(p, steady ? 1 : 4, 2);
    if (!sp)
        return;
    diagonalMass(p, sp);
    // Heat transfer times start from 0 and neither use nor advance the running time. The defaults
    // of one unit stand when no data line follows; otherwise its two fields replace increment and
    // end time.
    vis_SPropSetValued(sp, 5, 0.0);
    vis_SPropSetValued(sp, 6, 1.0);
    vis_SPropSetValued(sp, 7, 1.0);
    initialCase(p, sp);
    if (vdm_ABAFil_NextDataLine(p) > 0)
    {
        vis_SPropSetValued(sp, 6, vdm_ABAFil_FieldReal(p, 0));
        vis_SPropSetValued(sp, 7, vdm_ABAFil_FieldReal(p, 1));
    }
}

void vdm_ABAFil_SubstructureGenerate(vdm_ABAFil* p)
{
    int mass = 0, grav = 0;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (stepParam(name, "MASS", 4))
                                 mass = stepParam(value, "YES", 3);
                             else if (stepParam(name, "GRAV", 4))
                                 grav = stepParam(value, "YES", 3);
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    if (!vdm_ABAFil_InStep(p))
        return;
    vis_SProp* sp = stepProcedure(p, 5, 1);
    if (!sp)
        return;
    // Value 17 comes from MASS here instead of from the element order as in diagonalMass. Without
    // MASS=YES it is 0.
    vis_SPropSetValuei(sp, 17, mass);
    vis_SPropSetValuei(sp, 34, 0);
    if (!grav)
        return;
    int ids[3];
    // Makes one load case per axis, each with a unit acceleration. With lcid at 4 the cases are 5,
    // 6 and 7 for x, y and z, and lcid ends at 7.
    for (int k = 0; k < 3; k++)
    {
        ids[k] = ++p->lcid;
        vis_LCase* lc = vdm_ABAFil_NewLoadCase(p, ids[k]);
        double g[3] = {0., 0., 0.}, zero[3] = {0., 0., 0.};
        g[k] = 1.0;
        if (lc)
            vis_LCaseSetAcceldv(lc, g, zero, zero, zero);
    }
    vis_SPropSetValuei(sp, 2, 3);
    vis_SPropSetValueiv(sp, 3, ids);
    // Tells *END STEP that the property already lists its three load cases. It then does not
    // overwrite them with the single current case, and adds result code 54.
    vis_SPropSetValuei(sp, 76, 1);
}

void vdm_ABAFil_SteadyStateDynamics(vdm_ABAFil* p)
{
    int interval = 3, direct = 0;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (name[0] == 'I')
                             {
                                 if (value[0] == 'E')
                                     interval = 3;
                                 else if (value[0] == 'R')
                                     interval = 2;
                                 else
                                     vdm_ABAFil_LogBadValue(p, i);
                             }
                             else if (stepParam(name, "FREQ", 4))
                             {
                                 if (!stepParam(value, "LI", 2))
                                     vdm_ABAFil_LogBadValue(p, i);
                             }
                             else if (stepParam(name, "DIRECT", 6))
                                 direct = 1;
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    // The property is fetched without stepProcedure because the two variants below define it
    // differently: DIRECT through vis_SPropDef, the modal one through vis_SPropReDef.
    vis_SProp* sp = p->instep ? stepAt(p, p->numstep) : nullptr;
    if (!sp)
        return;
    p->proctype = 6;
    if (direct)
        vis_SPropDef(sp, 6);
    else
    {
        vis_SProp* prev = nullptr;
        // The modal variant builds on the step before it, so from step 2 on a missing predecessor
        // is an error. In step 1 there is none to look up and prev stays null.
        if (p->numstep > 1)
        {
            prev = stepAt(p, p->numstep - 1);
            if (!prev)
            {
                priorFrequencyMissing(p);
                return;
            }
        }
        vis_SPropReDef(sp, 6);
        int ptype = 0;
        // Only a predecessor of type 2, as *FREQUENCY makes it, is turned into type 5. Other types
        // are left alone.
        if (prev)
            vis_SPropInq(prev, &ptype);
        if (ptype == 2)
            vis_SPropReDef(prev, 5);
        vis_SPropSetValuei(sp, 75, 1);
    }
    std::vector<double> lower, upper, bias;
    std::vector<int> points;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        lower.push_back(vdm_ABAFil_FieldReal(p, 0));
        upper.push_back(vdm_ABAFil_FieldReal(p, 1));
        int np = vdm_ABAFil_FieldInt(p, 2);
        // Fewer than two points cannot span a range, so 20 is used: an entry of 1 gives 20, while
        // 5 stays 5.
        points.push_back(np < 2 ? 20 : np);
        bias.push_back(vdm_ABAFil_FieldReal(p, 3));
    }
    if (lower.empty())
        return;
    vis_SPropSetValuei(sp, 69, interval);
    // The four arrays run in parallel with one entry per data line, and this count is the length
    // of them all. Every line must therefore add to each of them.
    vis_SPropSetValuei(sp, 70, (int)lower.size());
    vis_SPropSetValuedv(sp, 71, lower.data());
    vis_SPropSetValuedv(sp, 72, upper.data());
    vis_SPropSetValueiv(sp, 73, points.data());
    vis_SPropSetValuedv(sp, 74, bias.data());
}

void vdm_ABAFil_SelectEigenmodes(vdm_ABAFil* p)
{
    if (!p->instep)
        return;
    // In step 1 this asks for step 0, which stepAt answers with null, so the error for a missing
    // frequency step is reported.
    vis_SProp* prev = stepAt(p, p->numstep - 1);
    if (!prev)
    {
        priorFrequencyMissing(p);
        return;
    }
    vis_SProp* sp = stepAt(p, p->numstep);
    if (!sp)
        return;
    /* the open step goes on as the frequency step before it */
    vis_SPropReDef(prev, 5);
    // With step 2 open after frequency step 1, entry 2 is removed and numstep returns to 1. The
    // entry must go before the number is lowered, and the property is ended once the list no
    // longer holds it. p->instep stays set, so following keywords and *END STEP work on step 1.
    vsy_ListRemove(p->steps, p->numstep);
    p->numstep--;
    vis_SPropEnd(sp);
}

void vdm_ABAFil_GlobalDamping(vdm_ABAFil* p)
{
    double alpha = 0., beta = 0.;
    vdm_ABAFil_ForParams(p,
                         [&](int, const char* name, const char* value)
                         {
                             // A value that does not parse leaves the variable at 0.
                             if (stepParam(name, "ALPHA", 4))
                                 sscanf(value, "%lf", &alpha);
                             else if (stepParam(name, "BETA", 4))
                                 sscanf(value, "%lf", &beta);
                             return true;
                         });
    if (!vdm_ABAFil_InStep(p))
        return;
    vis_SProp* sp = stepAt(p, p->numstep);
    if (!sp)
        return;
    // Both values are written even if only one was given, so the one left out becomes 0.
    vis_SPropSetValued(sp, 57, alpha);
    vis_SPropSetValued(sp, 58, beta);
}

void vdm_ABAFil_ModalDamping(vdm_ABAFil* p)
{
    if (!vdm_ABAFil_InStep(p))
        return;
    vis_SProp* sp = stepAt(p, p->numstep);
    if (!sp)
        return;
    // Type 5 applies unless VISCOUS starts with "RA", which selects 6. The type also decides how
    // many values are read per data line.
    int type = 5;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (stepParam(name, "VISCOUS", 2))
                             {
                                 if (value[0] == 'F')
                                     type = 5;
                                 else if (stepParam(value, "RA", 2))
                                     type = 6;
                                 else
                                     vdm_ABAFil_LogBadValue(p, i);
                             }
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    std::vector<double> t, f;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        t.push_back(vdm_ABAFil_FieldReal(p, 0));
        f.push_back(vdm_ABAFil_FieldReal(p, 1));
        // Type 6 has two values per point, stored next to each other: "1., .02, .03" and "2., .04,
        // .05" give t = {1, 2} and f = {.02, .03, .04, .05}. The 2 passed to vdm_ABAFil_TableCurve
        // has to agree with this layout.
        if (type == 6)
            f.push_back(vdm_ABAFil_FieldReal(p, 2));
    }
    // Without data the step keeps no modal damping, neither the type nor a curve id.
    if (t.empty())
        return;
    vis_SPropSetValuei(sp, 68, type);
    int id = vdm_ABAFil_TableCurve(p, (int)t.size(), type == 6 ? 2 : 1, t.data(), f.data());
    vis_SPropSetValuei(sp, 67, id);
}

void vdm_ABAFil_OutputRequest(vdm_ABAFil* p, int print)
{
    if (!vdm_ABAFil_InStep(p))
        return;
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (stepParam(name, "FREQUENCY", 4))
                             {
                                 int f = 0;
                                 sscanf(value, "%d", &f);
                                 // The smallest requested frequency wins: 10 followed by 5 gives
                                 // 5. Print and file requests share this one value, and 0 means
                                 // none was given so far.
                                 p->resultfreq = p->resultfreq == 0
                                                     ? f
                                                     : (f < p->resultfreq ? f : p->resultfreq);
                             }
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    static const struct
    {
        const char* key;
        int code;
    } keys[] = {{"U", 1},  {"V", 4},   {"A", 5},   {"S", 35},  {"E", 30},  {"ELEN", 98},
                {"RF", 3}, {"SF", 94}, {"SE", 95}, {"NT", 15}, {"HFL", 6}, {"RFL", 81}};
    int* list = print ? p->printres : p->fileres;
    int* count = print ? &p->numprintres : &p->numfileres;
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
        for (int i = 0; i < nt; i++)
        {
            char text[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(p->reader, i, text);
            // The table keys are upper case, so the request is converted first. The cast is needed
            // because toupper is undefined for negative char values other than EOF.
            for (char* c = text; *c; c++)
                *c = (char)toupper((unsigned char)*c);
            // The whole text must match, so "SF" does not also request "S". Names not in the table
            // are passed over silently.
            for (const auto& k : keys)
                if (strcmp(text, k.key) == 0)
                    addResult(list, count, k.code);
        }
}

void vdm_ABAFil_EndStep(vdm_ABAFil* p)
{
    if (!vdm_ABAFil_InStep(p))
        return;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
        vdm_ABAFil_LogBadParam(p, i);
    // Without a property there is nothing to complete, but the step and its base motion flag still
    // have to be reset for the next one.
    vis_SProp* s = stepAt(p, p->numstep);
    if (!s)
    {
        p->instep = 0;
        p->basemotion = 0;
        return;
    }
    /* 1: the restraint case of the step, no longer merged into */
    p->rcid = p->rcid < 0 ? -p->rcid : p->rcid;
    // With rcnew set the step refers to no restraint case; otherwise it takes the current one,
    // whose sign was made positive just before.
    p->steprcid = p->rcnew ? 0 : p->rcid;
    /* 2: a load case the step made and left empty is dropped */
    int dropped = 0;
    if (p->lcid)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->lcases, p->lcid, &v);
        // Stays 0 when the table has no object for the id, so a missing case is treated like an
        // empty one.
        int any = 0;
        if (v)
            vis_LCaseAnyLoad((vis_LCase*)v, &any);
        if (!any)
        {
            if (v)
                vis_LCaseEnd((vis_LCase*)v);
            vsy_HashTableRemove(p->lcases, p->lcid);
            // Step 1 writes tempicid into value 25 further down, so it must not keep the id of a
            // case that is gone.
            if (p->tempicid == p->lcid)
                p->tempicid = 0;
            // The number is free again and the next load case reuses it. If case 4 was empty, lcid
            // and steplcid both become 3.
            p->lcid--;
            p->steplcid = p->lcid;
            // This step gets no loads, even though lcid now names the older case 3. A following
            // step that makes no case starts and ends with lcid 3 while lcdropped is set, so it
            // gets none either.
            dropped = 1;
            p->lcdropped = 1;
        }
    }
    /* after a dropped case the older loads stay removed until a step
       makes a case of its own */
    int kept = !dropped && p->lcid != 0 && !(p->lcdropped && p->lcid == p->steplcid);
    /* 3: by the procedure */
    int stype = 0;
    vis_SPropInq(s, &stype);
    vis_SProp* target = s;
    int buckle = 0;
    if (stype == 3)
    {
        // A buckling step becomes two: a new static step b under the current number and the
        // buckling property s under the next one. With step 2 open, b is step 2 and s is step 3.
        vis_SProp* b = vis_SPropBegin();
        if (b)
        {
            buckle = 1;
            vis_SPropDef(b, 1);
            vis_SPropSetValuei(b, 0, 1);
            vis_SPropSetValuei(b, 16, spropInt(s, 16));
            // s receives its number, restraint and output lists here, because the later part
            // writes these to the target alone, and the target becomes b.
            vis_SPropSetValuei(s, 22, p->numstep + 1);
            restraintOf(p, s);
            outputLists(p, s);
            // s is stored under its new number before b takes over the old entry, so the list
            // holds s throughout.
            vsy_ListInsert(p->steps, p->numstep + 1, s);
            vsy_ListInsert(p->steps, p->numstep, b);
            // The order matters: b advances the running time by one unit, and s then starts where
            // b ends. From time 0, b runs from 0 to 1 and s sits at 1.
            stepTimes(p, b, p->totaltime, 1.0, 1.0, true);
            stepTimes(p, s, p->totaltime, 1e-36, 1e-36, true);
            target = b;
        }
    }
    else if (stype == 5)
    {
        // These codes are added to the file list before outputLists copies it into the property
        // below.
        addResult(p->fileres, &p->numfileres, 52);
        addResult(p->fileres, &p->numfileres, 53);
        if (spropInt(s, 76))
            addResult(p->fileres, &p->numfileres, 54);
    }
    else if (stype == 2 && p->basemotion)
    {
        // A frequency step with base motion is turned into type 5 and gets the same two result
        // codes as a substructure step.
        vis_SPropReDef(s, 5);
        addResult(p->fileres, &p->numfileres, 52);
        addResult(p->fileres, &p->numfileres, 53);
    }
    /* 4: the cases and texts of the step */
    vis_SPropSetValuei(target, 22, p->numstep);
    // *HEAT TRANSFER does not set value 16 itself. It is set here because material or load data
    // that make the step nonlinear may be read after the procedure keyword.
    if (p->anatype == 2 && (p->matnonlin || p->stepnonlin))
        vis_SPropSetValuei(target, 16, 1);
    char title[81];
    snprintf(title, sizeof title, "%s", p->heading);
    // After a buckling split the texts go to both properties. Otherwise target and s are the same
    // object and the loop stops after one pass.
    for (vis_SProp* t : {target, s})
    {
        if (title[0])
            vis_SPropSetValuec(t, 19, title);
        if (p->steplabel[0])
            vis_SPropSetValuec(t, 21, p->steplabel);
        if (p->stepsublabel[0])
            vis_SPropSetValuec(t, 49, p->stepsublabel);
        if (!buckle)
            break;
    }
    restraintOf(p, target);
    // The one current load case is applied with factor 1. When value 76 is set, the three
    // acceleration cases listed by substructure generation stay in place.
    if (kept && spropInt(target, 76) == 0)
    {
        double one = 1.0;
        vis_SPropSetValuei(target, 2, 1);
        vis_SPropSetValueiv(target, 3, &p->lcid);
        vis_SPropSetValuedv(target, 4, &one);
    }
    else if (!kept)
        vis_SPropSetValuei(target, 2, 0);
    if (p->numstep == 1)
    {
        vis_SPropSetValuei(target, 25, p->tempicid);
        vis_SPropSetValuei(target, 14, p->thermalstrain);
    }
    // Without a constraint case value 18 is left unset rather than written as 0.
    if (p->mcid)
        vis_SPropSetValuei(target, 18, p->mcid);
    outputLists(p, target);
    vis_SPropSetValuei(target, 26, p->resultfreq ? p->resultfreq : 1);
    /* 5 */
    p->instep = 0;
    // The buckling property occupies the number after the static one, so the counter has to skip
    // it. After the split of step 2, the next *STEP becomes 4.
    if (buckle)
        p->numstep++;
    // Base motion counts for the step that contained it; a flag left set would turn a later
    // frequency step into type 5.
    p->basemotion = 0;
}

/* A film coefficient table against temperature, kept as the curve the
   *FILM loads of the same name use. */
void vdm_ABAFil_FilmProperty(vdm_ABAFil* p)
{
    char name[VDM_ABASCAN_TEXTLEN] = "";
    int deps = 0;
    vdm_ABAFil_ForParams(p, [&](int i, const char* pname, const char* value) {
        if (strncmp(pname, "NAME", 2) == 0)
            snprintf(name, sizeof name, "%s", value);
        else if (strncmp(pname, "DEPENDENCIES", 2) == 0)
            vdm_ABAScanIntegerAt(p->reader, i, &deps);
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    // Without a name no *FILM load could refer to the curve, so the table is not read.
    if (!name[0])
        return;
    int id = 0;
    vis_TCurve* curve = nullptr;
    vdm_ABAFil_MakeCurveName(p, name, "FILMPROPERTY", &id, &curve);
    /* each point takes further lines for its dependencies */
    int d = deps - 6, extra = d >= 8 ? d / 8 : 0;
    std::vector<double> h, t;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // The coefficient comes first on the line and the temperature second. The curve takes
        // temperature as its abscissa, which is why t is passed before h at the end.
        h.push_back(vdm_ABAFil_FieldReal(p, 0));
        t.push_back(vdm_ABAFil_FieldReal(p, 1));
        // The continuation lines are read to keep in step with the table, and their values are not
        // used. If one is missing, the error is reported and the points read so far are not
        // stored.
        for (int k = 0; k < extra; k++)
            if (vdm_ABAFil_NextDataLine(p) <= 0)
            {
                vdm_ABAFil_ReportError(p, 3, "");
                return;
            }
    }
    if (!curve || h.empty())
        return;
    vis_TCurveDef(curve, 0, 1);
    vis_TCurveSetPWLineardv(curve, (int)h.size(), t.data(), h.data());
}
