/* vdm_odbsteps.cpp - the steps of an output database: one solution
 * property per step, the classification of its procedure, then its frames
 * and its history outputs. */
#include "vdm_odb_impl.h"

#include "vdm_abaresult.h"
#include "vdm_dataset.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_list.h"
#include "vsy_vector.h"

#include <stdio.h>
#include <string.h>
#include <string>

namespace vdm_odbsteps_detail
{
// Matches anywhere in the text, so the keyword need not come first.
bool procHas(const std::string& t, const char* what)
{
    return t.find(what) != std::string::npos;
}
// A text shorter than the keyword compares unequal, so an empty procedure matches nothing here.
bool procBegins(const std::string& t, const char* what)
{
    return t.compare(0, strlen(what), what) == 0;
}
} // namespace vdm_odbsteps_detail

// Maps the keyword text to the type number of the solution property. The first match wins: the
// first four tests need the keyword at the start, the others accept it anywhere. Thus "*MODAL
// DYNAMIC" gives 6 and not 4, because "*DYNAMIC" is tested only at the start. A null, empty or
// unknown procedure gives 1.
int vdm_odb_ProcedureType(const char* procedure)
{
    using namespace vdm_odbsteps_detail;
    const std::string t = std::string(procedure ? procedure : "").substr(0, 256);
    if (procBegins(t, "*COMPLEX FREQUENCY"))
        return 2;
    if (procBegins(t, "*DYNAMIC"))
        return 4;
    if (procBegins(t, "*FREQUENCY"))
        return 2;
    if (procBegins(t, "*MODAL DYNAMIC"))
        return 6;
    if (procHas(t, "*STATIC"))
        return 1;
    if (procHas(t, "*SUBSTRUCTURE"))
        return 5;
    if (procHas(t, "*BUCKLE"))
        return 3;
    return 1;
}

// Fills the class from the first table row whose words all occur in the text. The words carry no
// asterisk, so they match more loosely than in vdm_odb_ProcedureType, and the two results may
// differ: "*STEADY STATE DYNAMICS" gets sproptype 1 but solution 6. The caller must set analysis
// and solution beforehand, since an unmatched text leaves them alone.
void vdm_odb_Classify(const char* procedure, vdm_OdbStepClass* c)
{
    using namespace vdm_odbsteps_detail;
    const std::string t = std::string(procedure ? procedure : "").substr(0, 1024);
    struct Row
    {
        const char* a;
        const char* b;
        int analysis, solution, global, eigen;
    };
    // A row with a second word must stand before the row with the same first word alone, or it
    // would never be reached. "*HEAT TRANSFER, STEADY STATE" stops at 2, 1, 0, 0; without the
    // second word it falls through to 2, 4, 3, 0.
    static const Row rows[] = {
        {"STATIC", nullptr, 1, 1, 0, 0},
        {"DYNAMIC", "STEADY STATE", 1, 6, 2, 0},
        {"DYNAMIC", nullptr, 1, 4, 3, 0},
        {"VISCO", nullptr, 1, 1, 0, 0},
        {"HEAT TRANSFER", "STEADY STATE", 2, 1, 0, 0},
        {"HEAT TRANSFER", nullptr, 2, 4, 3, 0},
        {"MASS DIFFUSION", "STEADY STATE", 7, 1, 0, 0},
        {"MASS DIFFUSION", nullptr, 7, 4, 3, 0},
        {"FREQUENCY", nullptr, 1, 2, 2, 2},
        {"BUCKLE", nullptr, 1, 3, 1, 1},
        {"SUBSTRUCTURE GENERATE", nullptr, 1, 5, 0, 0},
        {"COUPLED TEMPERATURE", "STEADY STATE", 1, 1, 0, 0},
        {"COUPLED TEMPERATURE", nullptr, 1, 4, 3, 0},
        {"COUPLED THERMAL", "STEADY STATE", 3, 1, 0, 0},
        {"COUPLED THERMAL", nullptr, 3, 4, 3, 0},
        {"RANDOM RESPONSE", nullptr, 1, 2, 2, 2},
    };
    c->sproptype = vdm_odb_ProcedureType(procedure);
    for (const Row& r : rows)
        if (procHas(t, r.a) && (!r.b || procHas(t, r.b)))
        {
            c->analysis = r.analysis;
            c->solution = r.solution;
            c->global = r.global;
            c->eigen = r.eigen;
            return;
        }
    /* an unknown procedure keeps the analysis and solution before it */
    c->global = c->solution == 3 ? 1 : c->solution == 2 ? 2 : c->solution == 4 ? 3 : 0;
    c->eigen = c->solution == 3 ? 1 : c->solution == 2 ? 2 : 0;
}

// Walks the steps in database order and leaves each step's class in the library and state before
// reading its frames and history, which are called without it. A missing state, database or
// connectivity makes this a no-op.
void vdm_odb_Steps(vdm_ABALib* p)
{
    using namespace vdm_odbsteps_detail;
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !s->odb || !p->connect)
        return;
    vis_ConnectMaxElemNode(p->connect, &s->maxElemNode);
    vis_ConnectLngElemNode(p->connect, &s->lngElemNode);
    s->lngEIP = 0;
    if (s->elemWord & 0x200000)
        vis_ConnectLngEIP(p->connect, &s->lngEIP);
    s->inFrames = 0;
    int number = 0;
    // Declared outside the loop so that a step with an unknown procedure inherits from the step
    // before it; the first step inherits the library's current kinds.
    vdm_OdbStepClass c;
    c.analysis = p->anakind;
    c.solution = p->soltype;
    const int n = s->odb->numSteps();
    for (int st = 0; st < n; st++)
    {
        const vdm_odbapi::StepInfo info = s->odb->step(st);
        vis_SProp* sp = vis_SPropBegin();
        vis_SPropDef(sp, vdm_odb_ProcedureType(info.procedure.c_str()));
        s->numSteps++;
        // From here the list owns the property, so the early returns below leak nothing;
        // vdm_odb_FreeSteps ends it.
        vsy_ListInsert(s->sprops, s->numSteps, sp);
        vis_SPropSetValuei(sp, 16, info.nlgeom ? 1 : 0);
        number++;
        snprintf(s->stepName, sizeof s->stepName, "%s", info.name.c_str());
        /* the status text keeps what fits of it */
        if (!vdm_odb_Checkpoint(p, s->stepName))
            return;
        snprintf(s->stepDescription, sizeof s->stepDescription, "%s", info.description.c_str());
        vdm_odb_Classify(info.procedure.c_str(), &c);
        s->stepClasses.push_back(c);
        p->anakind = c.analysis;
        p->soltype = c.solution;
        s->globalKind = c.global;
        s->stepTotalTime = (float)info.totalTime;
        // The first-frame state belongs to one step and must be reset before its frames are read.
        s->firstFrameState = 2;
        s->firstFrameDatasets.clear();
        s->firstFrameList = false;
        // A false result ends the whole walk: this step's history and all later steps are left
        // out.
        if (!vdm_odb_Frames(p, st, number, info.domain, c.eigen, info.nlgeom))
            return;
        s->inFrames = 0;
        if (s->firstFrameList)
        {
            s->firstFrameDatasets.clear();
            s->firstFrameList = false;
            s->firstFrameState = 0;
        }
        vdm_odb_History(p, st, number, c.eigen);
    }
}

// Linear search that returns the first entry for the entity, or null. The curve stays owned by the
// set.
vis_TCurve* vdm_OdbHistSet::curve(int entity) const
{
    using namespace vdm_odbsteps_detail;
    for (const auto& e : hash)
        if (e.first == entity)
            return e.second;
    return nullptr;
}

// The pointer leads into the group's own map, so the caller must not free it.
vdm_OdbHistSet* vdm_OdbHistGroup::find(const std::string& name)
{
    using namespace vdm_odbsteps_detail;
    auto it = sets.find(name);
    return it == sets.end() ? nullptr : &it->second;
}

namespace vdm_odbsteps_detail
{
// Ends the curves but leaves their pointers in the group, so the caller has to drop the group
// afterwards, as vdm_odb_FreeSteps does by clearing histSteps.
void endCurves(vdm_OdbHistGroup& g)
{
    for (auto& kv : g.sets)
    {
        for (auto& e : kv.second.hash)
            vis_TCurveEnd(e.second);
        if (kv.second.data)
            vis_TCurveEnd(kv.second.data);
    }
}
// Ends the entries before the dictionary that reaches them. The pointer is passed by value, so the
// caller must null its own copy.
void endDict(vsy_Dictionary* d, void (*end)(void*))
{
    if (!d)
        return;
    vsy_DictionaryForEach(d, end);
    vsy_DictionaryEnd(d);
}
} // namespace vdm_odbsteps_detail

// Frees what the steps gathered in the state. Each pointer is nulled and each container cleared
// after its contents are ended, so a second call finds nothing to free. The state itself must not
// be null.
void vdm_odb_FreeSteps(vdm_OdbState* s)
{
    using namespace vdm_odbsteps_detail;
    if (s->sprops)
    {
        vsy_ListForEach(s->sprops, [](void* v) { vis_SPropEnd((vis_SProp*)v); });
        vsy_ListEnd(s->sprops);
        s->sprops = nullptr;
    }
    for (auto& kv : s->frameGroups)
        vis_GroupEnd(kv.second);
    s->frameGroups.clear();
    for (auto& kv : s->histSteps)
    {
        endCurves(kv.second.node);
        endCurves(kv.second.elem);
        endCurves(kv.second.model);
        for (auto& t : kv.second.time)
            vis_TCurveEnd(t.second);
    }
    s->histSteps.clear();
    if (s->valueOffsets)
        vis_IdTranEnd(s->valueOffsets);
    s->valueOffsets = nullptr;
    if (s->elemSectLists)
        vsy_CVectEnd(s->elemSectLists);
    s->elemSectLists = nullptr;
    endDict(s->elemSectTables, [](void* v) { vis_IdTranEnd((vis_IdTran*)v); });
    endDict(s->elemSectGroups, [](void* v) { vis_GroupEnd((vis_Group*)v); });
    endDict(s->elemLayerTables, [](void* v) { vsy_CVectEnd((vsy_CVect*)v); });
    endDict(s->idLists, [](void* v) { vis_IdTranEnd((vis_IdTran*)v); });
    endDict(s->histStepVectors, [](void* v) { vsy_IntVecEnd((vsy_IntVec*)v); });
    s->elemSectTables = s->elemSectGroups = s->elemLayerTables = nullptr;
    s->idLists = s->histStepVectors = nullptr;
}
