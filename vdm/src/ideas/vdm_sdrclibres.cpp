/* vdm_sdrclibres.cpp - result datasets of the universal file reader: the
 * declarations the open scan makes of datasets 55, 56 and 2414, and the
 * reading of their values at the place each locator keeps. */
#include "vdm_sdrclib.h"
#include "vdm_sdrclib_impl.h"

#include "vdm_attribute.h"
#include "vdm_auxtab.h"
#include "vdm_connorder.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vis_sdrclwt.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_sdrclibres
{
/* a text attribute given a new value, or added when the dataset has none */
void putText(vdm_Dataset* ds, const char* name, const char* text)
{
    int idx = -1, n = 0;
    vdm_DatasetSearchAttribute(ds, name, 1, &idx, &n);
    vdm_Attribute* a = nullptr;
    if (n >= 1)
        vdm_DatasetGetAttribute(ds, idx, &a);
    if (!a)
    {
        vdm_DatasetAddAttributec(ds, name, text);
        return;
    }
    vdm_AttributeDef(a, name, (int)strlen(text) + 1, 3);
    vdm_AttributeSetValue(a, text);
}

void addTitle(vdm_Dataset* ds, const char* name, const char* text, const char* unless2)
{
    if (!text[0] || strncmp(text, "NONE", 4) == 0)
        return;
    if (unless2 && strncmp(text, unless2, strlen(unless2)) == 0)
        return;
    vdm_DatasetAddAttributec(ds, name, text);
}

bool startsWith(const char* s, const char* prefix)
{
    return strncmp(s, prefix, strlen(prefix)) == 0;
}

/* blanks turned into underscores, runs kept as one, at most 28 characters */
std::string nameText(const char* s)
{
    std::string out;
    for (; *s && out.size() < 28; s++)
    {
        char c = *s == ' ' ? '_' : *s;
        if (c == '_' && !out.empty() && out.back() == '_')
            continue;
        out += c;
    }
    return out;
}

/* the thermal producers' result types renamed by the dataset name */
int thermalType(int t, const char* name)
{
    bool plus = strstr(name, " +VE ") || strstr(name, " +ve ");
    auto is = [&](const char* p) { return startsWith(name, p); };
    if (t == 94 && is("MASS FLUX"))
        return 43;
    if (t == 94 || t == 5)
    {
        if (is("ELEM MAX TEMP"))
            return 201;
        if (is("ELEM MIN TEMP"))
            return 202;
    }
    if ((t == 94 || t == 168) && is("ELEM TIME OF MAX TEMP"))
        return 203;
    if ((t == 94 || t == 168) && is("ELEM TIME OF MIN TEMP"))
        return 204;
    if ((t == 94 || t == 6) && is("ELEM CONDUCTIVE HEAT FLUX"))
        return 205;
    if ((t == 94 || t == 54) && (is("NODE APPLIED HEAT FLUX") || is("ELEM APPLIED HEAT FLUX")))
        return 206;
    if ((t == 94 || t == 46) && is("ELEM RESIDUALS"))
        return 207;
    if ((t == 94 || t == 45) && (is("NODE VIEW FACT") || is("ELEM VIEW FACT")))
        return 208;
    if ((t == 94 || t == 11) && is("VELOCITY-A"))
        return 209;
    if (t == 94 || t == 15)
    {
        if (is("PRESSURE"))
            return plus ? 210 : 211;
        if (is("STAT-PRESS"))
            return 212;
        if (is("TOTL-PRESS"))
            return 213;
    }
    if (t == 94 || t == 29)
    {
        if (is("TURB ENERG"))
            return 214;
        if (is("TURB DISS"))
            return 215;
    }
    if (t == 94 && is("DENSITY"))
        return 216;
    if ((t == 94 || t == 2) && is("SHEAR STRS"))
        return plus ? 217 : 218;
    if ((t == 94 || t == 28) && is("ROUGHNESS"))
        return plus ? 219 : 220;
    if (t == 94 && is("Y_PLUS"))
        return plus ? 221 : 222;
    if ((t == 94 || t == 5) && is("FLUID-TEMP"))
        return 223;
    if ((t == 94 || t == 134) && is("HEAT FLUX"))
        return 224;
    if ((t == 94 || t == 38) && is("HEAT COEFF"))
        return 225;
    if (is("BULK HEAT"))
        return 226;
    return t;
}

struct Naming
{
    int prefix = VDM_PREFIX_UNKNOWN;
    int nqual = 0;
    int qual[4] = {0, 0, 0, 0};
    std::string text;
    int ncomp = 1;
    int strain = 0;
    int cplx = 0; /* 0 real, 1 split, 5 pairs */
    int category = 0;
    int step = 0, sub = 0;
    std::vector<std::string> labels; /* of the scalars, from a SCALARLABEL line */
};

void vdm_SDRCResultName(vdm_SDRCLib* p, const vdm_SDRCResultHeader& h, int rtype, const char* line1,
                        Naming& n)
{
    int prefix = -1, count = 0, flag = 0;
    vis_SDRCLwtResultType(rtype, &prefix, &count, &flag);
    if (rtype == 0 || (rtype >= 94 && rtype <= 99) || prefix < 0)
    {
        n.nqual = 0;
        n.text = nameText(line1);
    }
    else
    {
        char extra[40];
        int q[2] = {0, 0};
        vis_SDRCLwtResultQuals(rtype, &n.nqual, q, extra);
        n.qual[0] = q[0];
        n.qual[1] = q[1];
        n.text = extra;
    }
    if (p->acoustic == 1)
        n.nqual = 0;
    else if (p->acoustic == 2)
    {
        n.nqual = 1;
        n.qual[0] = 72;
    }
    if (p->ownnames && rtype > 1000)
        n.text = line1;
    if (startsWith(h.id[4], "NX_UNV_DATASET_QUALIFIER"))
    {
        const char* s = h.id[4] + strlen("NX_UNV_DATASET_QUALIFIER");
        std::string words;
        int count4 = 0;
        while (*s && count4 < 4)
        {
            while (*s == ' ')
                s++;
            const char* b = s;
            while (*s && *s != ' ')
                s++;
            if (s > b)
            {
                if (!words.empty())
                    words += ',';
                words.append(b, (size_t)(s - b));
                count4++;
            }
        }
        if (!words.empty())
            n.text = n.text.empty() ? words : n.text + "," + words;
    }
}

int categoryOf(int analysis)
{
    if (analysis == 2)
        return 2;
    if (analysis == 3 || analysis == 6 || analysis == 7 || analysis == -3)
        return 1;
    return 0;
}

void vdm_SDRCStepAttrs(vdm_Dataset* ds, int dataset, int analysis, const float* r)
{
    auto put = [&](const char* name, float v) { vdm_DatasetAddAttributefv(ds, name, 1, &v); };
    if (dataset != 2414)
    {
        switch (analysis)
        {
        case 2:
            put("Frequency", r[0]);
            put("GeneralizedMass", r[1]);
            break;
        case 3:
        case 7:
        case -3:
            put("EigenvalueReal", r[0]);
            put("EigenvalueImag", r[1]);
            break;
        case 4:
            put("Time", r[0]);
            break;
        case 5:
            put("Frequency", r[0]);
            break;
        case 6:
            put("LoadFactor", r[0]);
            break;
        default:
            break;
        }
        return;
    }
    switch (analysis)
    {
    case 2:
        put("Frequency", r[1]);
        put("GeneralizedMass", r[3]);
        break;
    case 4:
    case 9:
        put("Time", r[0]);
        break;
    case 5:
    case 17:
        put("Frequency", r[1]);
        break;
    case 6:
        put("LoadFactor", r[2]);
        break;
    case 3:
    case 7:
    case -3:
        put("EigenvalueReal", r[6]);
        put("EigenvalueImag", r[7]);
        break;
    default:
        break;
    }
}

void vdm_SDRCSetTitles(vdm_Dataset* ds, int dataset, const vdm_SDRCResultHeader& h, int rtype,
                       int strain)
{
    if (dataset != 2414)
    {
        addTitle(ds, "Title", h.id[1], nullptr);
        addTitle(ds, "Subtitle", h.id[0], nullptr);
        addTitle(ds, "Label", h.id[4], nullptr);
        addTitle(ds, "Subtitle1", h.id[2], nullptr);
        addTitle(ds, "Subtitle2", h.id[3], nullptr);
    }
    else
    {
        addTitle(ds, "Title", h.name, nullptr);
        addTitle(ds, "Subtitle", h.id[0], nullptr);
        addTitle(ds, "Label", h.label, nullptr);
        addTitle(ds, "Subtitle1", h.id[1], nullptr);
        addTitle(ds, "Subtitle2", h.id[2], nullptr);
        addTitle(ds, "Subtitle3", h.id[3], nullptr);
        addTitle(ds, "Subtitle4", h.id[4], "NX_UNV_DATASET_QUALIFIER");
    }
    vdm_DatasetSetStrainType(ds, strain);
    char src[16];
    snprintf(src, sizeof src, "%d", rtype);
    vdm_DatasetAddAttributec(ds, "DataSource", src);
    static const char* const kinds[5] = {"Vector", "SixDof", "Tensor", "GeneralTensor",
                                         "ElementResult"};
    if (rtype >= 95 && rtype <= 99)
        putText(ds, "DataType", kinds[rtype - 95]);
}

/* steps of a 2414 dataset by its analysis type */
void steps2414(vdm_SDRCLib* p, const vdm_SDRCResultHeader& h, Naming& n)
{
    vdm_SDRCLibState* s = p->st;
    const int* I = h.ip;
    int step = s->prevstep, sub = s->prevsub;
    switch (h.analysistype)
    {
    case 0:
        step = I[2];
        sub = 0;
        if (startsWith(h.id[4], "SUBCASE"))
            sscanf(h.id[4] + 7, "%d", &sub);
        break;
    case 1:
        step = I[2];
        sub = I[4] == 0 ? 1 : I[4];
        break;
    case 2:
    case 3:
    case 7:
    case -3:
    case 17:
        step = I[2];
        sub = I[5];
        break;
    case 4:
        step = I[4] != 0 ? I[4] : I[2];
        sub = I[6];
        if (p->thermal && I[6] == 0)
        {
            if (h.rp[0] == 0.0f)
                sub = 0;
            else
            {
                char key[40];
                snprintf(key, sizeof key, "%25.16e", (double)h.rp[0]);
                auto it = s->timeids.find(key);
                if (it == s->timeids.end())
                    it = s->timeids.emplace(key, (int)s->timeids.size() + 1).first;
                sub = it->second;
            }
            if (step < 1)
                step = 1;
        }
        if (sub != 0 && step == 0)
            step = 1;
        break;
    case 5:
        step = I[4] != 0 ? I[4] : I[2];
        sub = I[7];
        break;
    case 6:
        step = I[4] != 0 ? I[4] : I[2];
        sub = I[5];
        break;
    case 9:
        if (I[2] != 0)
        {
            step = I[2];
            sub = I[6];
        }
        else
        {
            step = I[6];
            sub = 0;
        }
        break;
    default:
        break;
    }
    s->prevstep = step;
    s->prevsub = sub;
    n.step = step;
    n.sub = sub;
}

void combineIds(vdm_SDRCLib* p, Naming& n)
{
    int id[2] = {n.step, n.sub};
    vdm_IdRangeCombine(p->frame.iparam[0], &p->frame.iparam[1], p->st->firstids, id);
    n.step = id[0];
    n.sub = id[1];
}

vdm_SDRCDataLoc* newLoc(vdm_SDRCLib* p, int64_t position, int nval, int kind, int dataset, int part)
{
    vdm_SDRCDataLoc* l = vdm_SDRCDataLocBegin();
    if (!l)
        return nullptr;
    p->st->locs.push_back(l);
    vdm_SDRCDataLocDef(l, position, nval, kind, 0, dataset, part);
    l->end = p->file->limit;
    return l;
}

/* the head of one data record: entity label, and for element records the
   values (element-node records: values per node and the blocks that
   follow); false when the dataset ends or a record is bad */
bool recordHead(vdm_SDRCFile* f, int kind, int location, int fn, int* label, int* nvalues,
                int* blocks, bool* end, int* layer = nullptr)
{
    *end = false;
    *nvalues = fn;
    *blocks = 1;
    int v[4] = {0, 0, 0, 0};
    int want = kind == 0 ? 1 : (kind == 2 || location == 7 ? 4 : 2);
    int status = 0;
    if (f->binary)
    {
        vdm_SDRCFileReadInts(f, f->swap, 1, v, &status);
        if (status)
            return false;
        if (v[0] == -1)
        {
            *end = true;
            return true;
        }
        vdm_SDRCFileReadInts(f, f->swap, want - 1, v + 1, &status);
        if (status)
            return false;
    }
    else
    {
        char line[VDM_SDRCFILE_LINE + 4];
        vdm_SDRCFileReadLine(f, line, &status);
        if (status)
            return false;
        if (vdm_SDRCIsDelimiter(line))
        {
            *end = true;
            return true;
        }
        if (vdm_SDRCScanInts(line, 10, want, v) < want)
            return false;
    }
    *label = v[0];
    if (layer && location == 7)
    {
        /* the layer as the kit packs it: position code, then the number */
        static const int codes[4] = {0, 7, 1, 8};
        int code = v[2] >= 0 && v[2] <= 3 ? codes[v[2]] : 0;
        vut_packTypeId(code, v[1], layer);
    }
    if (kind == 1)
        *nvalues = v[want - 1];
    else if (kind == 2)
    {
        *nvalues = v[3];
        *blocks = v[1] == 1 ? v[2] : 1;
    }
    if (*nvalues < 0 || *blocks < 0)
        return false;
    /* the value buffers hold one record, never more */
    if ((int64_t)*nvalues * *blocks > VDM_SDRCLIB_BUFVALUES)
        return false;
    return true;
}

/* the entities of a result dataset at open: labels found in the mesh, and
   for elements the value sets of each; false on a bad record */
bool scanRecords(vdm_SDRCLib* p, int kind, int location, int fn, std::vector<int>& sets,
                 std::vector<int>& listed, vsy_CVect* layers)
{
    vdm_SDRCFile* f = p->file;
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    listed.clear();
    std::vector<unsigned char> seen((size_t)(kind == 0 ? p->frame.numnp : p->frame.numel), 0);
    for (;;)
    {
        int label = 0, nvalues = 0, blocks = 1, layer = 0;
        bool end = false;
        if (!recordHead(f, kind, location, fn, &label, &nvalues, &blocks, &end, &layer))
            return false;
        if (end)
            break;
        int64_t total = (int64_t)nvalues * blocks;
        if (f->binary)
        {
            if (total * 4 > vdm_SDRCFileBytesLeft(f))
                return false;
            if (total > 0)
                fseeko(f->file, (off_t)total * 4, SEEK_CUR);
        }
        else
        {
            if (total > vdm_SDRCFileBytesLeft(f))
                return false;
            int status = 0;
            for (int64_t b = 0; b < blocks; b++)
                for (int k = 0; k < nvalues; k += 6)
                {
                    vdm_SDRCFileReadLine(f, line, &status);
                    if (status)
                        return false;
                }
        }
        const std::unordered_map<int, int>& ix = kind == 0 ? s->nodeix : s->elemix;
        auto it = ix.find(label);
        if (it == ix.end())
            continue;
        const bool first = !seen[(size_t)it->second - 1];
        if (first)
            listed.push_back(it->second);
        seen[(size_t)it->second - 1] = 1;
        if (layers)
        {
            /* every record of an element is one more layer of it */
            vsy_CVectAppend(layers, it->second, layer);
            int m = 0;
            vsy_CVectNum(layers, it->second, &m);
            sets[(size_t)it->second - 1] = m;
        }
        else if (kind != 0)
        {
            int m = fn > 0 ? nvalues / fn : 1;
            sets[(size_t)it->second - 1] = m > 1 ? m : 1;
        }
    }
    return true;
}

void declare(vdm_SDRCLib* p, int number, int64_t start, const vdm_SDRCResultHeader& h, int rtype,
             Naming& n, int kind, const std::vector<int>* sets, const std::vector<int>* listed,
             vsy_CVect* layers)
{
    /* a partial list with index links: the dataset holds the listed
       entities only, named by an index dataset */
    char indexname[VDM_NAME_MAX] = "";
    int nent = kind == 0 ? p->frame.numnp : p->frame.numel;
    int64_t listedlng = 0;
    if (listed && (int)listed->size() < nent && (p->frame.conv & 0x4))
    {
        vdm_SDRCLibState* st = p->st;
        vis_IdTran* t = vis_IdTranBegin();
        if (t)
        {
            vis_IdTranDef(t, (int)listed->size());
            for (size_t k = 0; k < listed->size(); k++)
            {
                vis_IdTranSetId(t, (int)k + 1, (*listed)[k]);
                int nodes = 1;
                if (kind == 2)
                    vis_ConnectNumElemNode(p->frame.connect, (*listed)[k], &nodes);
                listedlng += nodes;
            }
            vsy_Dictionary*& dict = kind == 0 ? st->nodeindex : st->elemindex;
            if (!dict)
                dict = vsy_DictionaryBegin();
            vdm_LibraryDefIndex(p->frame.library, dict,
                                kind == 0 ? &st->numnodeindex : &st->numelemindex,
                                kind == 0 ? 1 : 4, t, indexname);
            vis_IdTranEnd(t);
            nent = (int)listed->size();
        }
    }
    vdm_ReadFrame* f = &p->frame;
    vdm_SDRCLibState* s = p->st;
    int parts[2] = {n.cplx == 1 ? 1 : n.cplx, 3};
    int nparts = n.cplx == 1 ? 2 : 1;
    int uniq = 0;
    bool withsect = false;
    if (sets)
        for (int m : *sets)
            withsect = withsect || m > 1;
    withsect = withsect || layers != nullptr;
    char laysname[VDM_NAME_MAX] = "";
    if (layers)
    {
        if (!s->laydict)
            s->laydict = vsy_DictionaryBegin();
        int flag = 0;
        vdm_LibraryDefElemLays(f->library, s->laydict, &s->numlays, layers, laysname, &flag);
    }
    for (int k = 0; k < nparts; k++)
    {
        vdm_Dataset* ds = nullptr;
        int step = n.step;
        if (k == 1 && n.step == 0 && n.sub == 0 && uniq)
            step = uniq;
        if (kind == 0)
            vdm_DatasetDefResult(0, n.prefix, n.nqual, n.qual, n.text.c_str(), 0, parts[k],
                                 n.category, 0, n.ncomp, nent, step, n.sub, 0, &ds);
        else if (kind == 1)
            vdm_DatasetDefResultE(0, n.prefix, n.nqual, n.qual, n.text.c_str(), 0, parts[k],
                                  n.category, 0, 0, n.ncomp, nent, step, n.sub, 0, &ds);
        else
        {
            int64_t lng = 0;
            vis_ConnectLngElemNode(f->connect, &lng);
            if (indexname[0])
                lng = listedlng;
            vdm_DatasetDefResultEL(0, n.prefix, n.nqual, n.qual, n.text.c_str(), 0, parts[k],
                                   n.category, 0, 0, lng * n.ncomp, n.ncomp, nent, step, n.sub, 0,
                                   &ds);
        }
        if (!ds)
            return;
        if (number == 2414 && k == 0)
            vdm_LibraryUniqueName(f->library, ds, &uniq);
        if (h.datatype == 1)
            vdm_DatasetSetType(ds, SYS_INTEGER);
        vdm_SDRCDataLoc* loc = newLoc(
            p, start, n.ncomp, kind == 0 ? 3000 : (kind == 1 ? 2000 : 4000), number, parts[k]);
        if (!loc)
        {
            vdm_DatasetEnd(ds);
            return;
        }
        if (kind != 0 && withsect)
        {
            loc->section = -4;
            s->sections.emplace_back(new vdm_SDRCLibSections());
            vdm_SDRCLibSections* sc = s->sections.back().get();
            sc->count = *sets;
            sc->start.resize(sets->size());
            int64_t total = 0;
            vis_IdTran* sect = vis_IdTranBegin();
            if (sect)
                vis_IdTranDef(sect, f->numel);
            for (size_t e = 0; e < sets->size(); e++)
            {
                int nodes = 1;
                if (kind == 2)
                    vis_ConnectNumElemNode(f->connect, (int)e + 1, &nodes);
                sc->start[e] = total;
                total += (int64_t)(*sets)[e] * nodes;
                if (sect)
                    vis_IdTranSetId(sect, (int)e + 1, (*sets)[e]);
            }
            if (sect)
            {
                if (!s->sectdict)
                    s->sectdict = vsy_DictionaryBegin();
                char name[VDM_NAME_MAX];
                vdm_LibraryDefElemSect(f->library, s->sectdict, &s->numsect, sect, f->numel,
                                       p->chainplace, name, NULL, NULL);
                vdm_DatasetAddAttributec(ds, "Link.Section", name);
                vis_IdTranEnd(sect);
            }
            char dname[VDM_NAME_MAX];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(ds, dname, &lrec, &nrow, &ncol, &type);
            if (indexname[0] && listed)
            {
                /* an indexed dataset holds the values of its listed elements only */
                total = 0;
                for (int e : *listed)
                {
                    int nodes = 1;
                    if (kind == 2)
                        vis_ConnectNumElemNode(f->connect, e, &nodes);
                    total += (int64_t)(*sets)[(size_t)e - 1] * nodes;
                }
            }
            vdm_DatasetSetLenRec(ds, total * nrow);
            loc->sectiontable = (int)s->sections.size();
            if (laysname[0])
            {
                vdm_SDRCDataLocSetLayered(loc, 1);
                vdm_DatasetAddAttributec(ds, "Link.Layers", laysname);
            }
        }
        if (indexname[0])
        {
            vdm_SDRCDataLocSetIndexed(loc, 1);
            vdm_DatasetAddAttributec(ds, "Link.Index", indexname);
        }
        vdm_DatasetSetObject(ds, loc);
        vdm_SDRCSetTitles(ds, number, h, rtype, n.strain);
        if (kind == 1 && !n.labels.empty())
        {
            putText(ds, "DataType", "Scalars");
            for (size_t i = 0; i < n.labels.size(); i++)
            {
                char an[24];
                snprintf(an, sizeof an, "Scalar%d", (int)i + 1);
                vdm_DatasetAddAttributec(ds, an, n.labels[i].c_str());
            }
        }
        vdm_SDRCStepAttrs(ds, number, h.analysistype, h.rp);
        vdm_LibraryAppendDataset(f->library, ds);
    }
    vdm_LibraryNumDataset(f->library, &f->numdataset);
}
/* the blocks of one element-node record, read into the object's first
   buffer, in the kit's node order in the second: reordered like the
   connectivity, mirrored for an inverted element; false when the record
   does not fit the element */
bool elemNodeBlocks(vdm_SDRCLib* p, int index, int m, int blocks)
{
    vdm_SDRCLibState* s = p->st;
    const vdm_SDRCLibElem& e = s->elems[(size_t)index - 1];
    std::vector<float>& in = s->values;
    std::vector<float>& out = s->reordered;
    if (blocks <= 1)
    {
        std::copy(in.begin(), in.begin() + m, out.begin());
        return true;
    }
    int nominal = e.n;
    vis_ElemNodeNum(e.shape, e.maxi, e.maxj & 0xffff, e.maxk, &nominal);
    if (e.shape == 0)
        nominal = e.n;
    if (blocks != nominal && blocks != e.n)
        return false;
    if ((int64_t)blocks * m > VDM_SDRCLIB_BUFVALUES)
        return false;
    if (blocks != nominal)
    {
        /* only the element's own nodes: the file order of a full element
           does not apply to them, so they are kept as they come */
        std::copy(in.begin(), in.begin() + (ptrdiff_t)blocks * m, out.begin());
        return true;
    }
    vdm_ConnOrderApplyBlock(s->order, blocks, e.shape, e.variant, m, in.data(), out.data());
    if (blocks == nominal && nominal != e.n)
    {
        /* midside nodes the element lacks have no place in the kit order */
        static const int corners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
        int nc = corners[e.shape & 7], kept = nc;
        for (int k = nc; k < nominal; k++)
        {
            int bit = k - nc < 15 ? (e.maxj >> (16 + (k - nc))) & 1 : 0;
            if (!bit)
            {
                if (kept != k)
                    std::copy(out.begin() + (ptrdiff_t)k * m, out.begin() + (ptrdiff_t)(k + 1) * m,
                              out.begin() + (ptrdiff_t)kept * m);
                kept++;
            }
        }
    }
    if (s->inverted.size() >= (size_t)index && s->inverted[(size_t)index - 1])
    {
        const int* mir = vdm_SDRCLibMirror(e.shape, e.maxi);
        if (mir)
        {
            std::copy(out.begin(), out.begin() + (ptrdiff_t)e.n * m, in.begin());
            for (int k = 0; k < e.n; k++)
                std::copy(in.begin() + (ptrdiff_t)(mir[k] - 1) * m,
                          in.begin() + (ptrdiff_t)mir[k] * m, out.begin() + (ptrdiff_t)k * m);
        }
    }
    return true;
}
/* datasets 55, 56 and 57 have text records only, also in a binary file:
   the file is read as text while one of them is */
struct TextRecords
{
    vdm_SDRCFile* f;
    int binary;
    TextRecords(vdm_SDRCFile* file, int dataset) : f(file), binary(file->binary)
    {
        if (dataset != 2414)
            f->binary = 0;
    }
    ~TextRecords() { f->binary = binary; }
};
} // namespace vdm_sdrclibres

bool vdm_SDRCLibDeclareResult(vdm_SDRCLib* p, int number, int64_t start)
{
    using namespace vdm_sdrclibres;
    vdm_SDRCFile* f = p->file;
    vdm_SDRCLibState* s = p->st;
    TextRecords text(f, number);
    vdm_SDRCResultHeader h;
    memset(&h, 0, sizeof h);
    int status = 0;
    Naming n;
    int rtype = 0;
    /* 0 nodes, 1 elements, 2 nodes on elements */
    int kind = number == 56 ? 1 : (number == 57 ? 2 : 0);
    if (number == 2414)
    {
        vdm_SDRCReadAnalysisHeader(f, f->binary, &h, &status);
        if (status)
            return false;
        if (h.location != 1 && h.location != 2 && h.location != 3 && h.location != 7)
        {
            /* the binary form is skipped by the caller's seek */
            if (!f->binary)
                vdm_SDRCFileSkipDataset(f, &status);
            return status == 0;
        }
        kind = h.location == 7 ? 1 : h.location - 1;
        p->thermal = startsWith(h.id[1], "TMG Analysis")  ? 1
                     : startsWith(h.id[1], "ESC Thermal") ? 2
                     : startsWith(h.id[1], "NX Thermal")  ? 3
                                                          : 0;
        rtype = p->thermal ? thermalType(h.resulttype, h.name) : h.resulttype;
        if (startsWith(h.name, "PEGASUS"))
            p->ownnames = 1;
        if (p->acousticwriter)
            p->acoustic = startsWith(h.name, "Acoustic level")      ? 1
                          : startsWith(h.name, "Acoustic velocity") ? 2
                                                                    : 0;
    }
    else
    {
        vdm_SDRCReadResultHeader(f, &h, &status);
        if (status)
            return false;
        rtype = h.resulttype;
    }
    bool complex = h.datatype == 5 || (number == 2414 && h.datatype == 6);
    /* a node's or an element's values go through one record buffer */
    if (h.nval < 0 || (int64_t)h.nval * 2 > VDM_SDRCLIB_BUFVALUES)
        return false;
    if (complex)
        n.cplx = (p->frame.conv & 0x100000) ? 5 : 1;
    int prefix = -1, count = 0, flag = 0;
    vis_SDRCLwtResultType(rtype, &prefix, &count, &flag);
    if (prefix < 0)
    {
        n.prefix = VDM_PREFIX_UNKNOWN;
        n.ncomp = h.nval;
        n.strain = 0;
    }
    else
    {
        n.prefix = prefix;
        n.strain = flag;
        n.ncomp = count;
        static const int bychar[7] = {0, 1, 3, 6, 6, 0, 8};
        if (h.datachar >= 1 && h.datachar <= 6 && bychar[h.datachar])
            n.ncomp = bychar[h.datachar];
        if (number == 2414)
        {
            static const int expect[6] = {1, 3, 6, 6, 9, 8};
            if (rtype >= 94 && rtype <= 99 && h.nval == expect[rtype - 94])
                n.ncomp = h.nval;
            else if (h.datachar == 1)
                n.ncomp = complex && kind == 1 ? h.nval / 2 : h.nval;
        }
    }
    if (p->acoustic == 1)
    {
        n.prefix = 156;
        n.ncomp = h.nval;
        n.strain = 0;
    }
    if (n.ncomp < 1)
        n.ncomp = 1;
    n.category = categoryOf(h.analysistype);
    if (number == 2414)
        steps2414(p, h, n);
    else if (h.nint > 0)
    {
        n.step = h.ip[0];
        n.sub = h.nint >= 2 ? h.ip[1] : 0;
        if (n.sub != 0 && n.step == 0)
            n.step = 1;
    }
    combineIds(p, n);
    vdm_SDRCResultName(p, h, rtype, number == 2414 ? h.name : h.id[0], n);
    if (number == 2414 && h.analysistype == 17)
    {
        char t[32];
        long long i5 = h.ip[4] < 0 ? -(long long)h.ip[4] : h.ip[4];
        snprintf(t, sizeof t, "Harmonic=%lld", i5);
        n.text += t;
        if (n.nqual < 4)
            n.qual[n.nqual++] = h.ip[4] >= 1 ? 141 : 142;
    }
    if (number == 2414 && startsWith(h.id[2], "SCALARLABEL"))
    {
        const char* r = strlen(h.id[2]) > 12 ? h.id[2] + 12 : "";
        std::string rest = r;
        while (!rest.empty() && rest.back() == ' ')
            rest.pop_back();
        size_t b = 0;
        while (!rest.empty() && n.labels.size() < 16)
        {
            size_t e = rest.find(':', b);
            n.labels.push_back(rest.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos)
                break;
            b = e + 1;
        }
        if (!n.labels.empty())
            n.ncomp = (int)n.labels.size();
    }
    s->results++;
    if (s->results == 1)
    {
        vdm_SDRCLibFirstResult(p, h.modeltype, h.analysistype);
    }
    int fn = h.nval * (complex ? 2 : 1);
    if (number == 2414 || number == 57)
    {
        std::vector<int> sets;
        if (kind != 0)
            sets.assign((size_t)p->frame.numel, 1);
        std::vector<int> listed;
        vsy_CVect* layers = nullptr;
        if (h.location == 7)
        {
            layers = vsy_CVectBegin();
            if (!layers)
                return false;
            vsy_CVectDef(layers, p->frame.numel);
        }
        bool ok = scanRecords(p, kind, h.location, fn, sets, listed, layers);
        if (ok && !listed.empty())
        {
            if (layers && !(n.nqual > 0 && n.qual[n.nqual - 1] == 58) && n.nqual < 4)
                n.qual[n.nqual++] = 58; /* PLY */
            declare(p, number, start, h, rtype, n, kind, kind != 0 ? &sets : nullptr, &listed,
                    layers);
        }
        if (layers)
            vsy_CVectEnd(layers);
        return ok;
    }
    declare(p, number, start, h, rtype, n, kind, nullptr, nullptr, nullptr);
    /* a binary file has no closing delimiter: the caller seeks past */
    if (text.binary)
        return true;
    vdm_SDRCFileSkipDataset(f, &status);
    return status == 0;
}

bool vdm_SDRCLibReadValues(vdm_SDRCLib* p, int n, int integer, void* out)
{
    vdm_SDRCFile* f = p->file;
    int status = 0;
    if (n <= 0)
        return true;
    if (f->binary)
    {
        vdm_SDRCFileReadInts(f, f->swap, n, (int*)out, &status);
        return status == 0;
    }
    char line[VDM_SDRCFILE_LINE + 4];
    for (int k = 0; k < n; k += 6)
    {
        vdm_SDRCFileReadLine(f, line, &status);
        if (status || vdm_SDRCIsDelimiter(line))
            return false;
        int m = n - k < 6 ? n - k : 6;
        if (integer)
            vdm_SDRCScanInts(line, 13, m, (int*)out + k);
        else
            vdm_SDRCScanFloats(line, 13, m, (float*)out + k);
    }
    return true;
}

void vdm_SDRCLibReadResult(vdm_SDRCLib* p, vdm_Dataset* d, const vdm_SDRCDataLoc* loc, int ncols,
                           const int* cols, void* values, int64_t* offsets)
{
    using namespace vdm_sdrclibres;
    vdm_SDRCLibState* s = p->st;
    vdm_SDRCFile* f = p->file;
    char dname[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, dname, &lrec, &nrow, &ncol, &type);
    const int c = loc->complexpart == 5 || loc->complexpart == 6 ? 2 : 1;
    const int64_t words = lrec * c;
    vdm_DataTypeFill(values, (int)lrec, type, p->frame.undefmode);
    uint32_t* out = (uint32_t*)values;
    const int kind = loc->kind == 2000 ? 1 : (loc->kind == 4000 ? 2 : 0);
    int location = loc->dataset == 56 ? 2 : 1;
    std::unordered_map<int, int> colix;
    if (ncols > 0)
    {
        for (int k = 0; k < ncols; k++)
        {
            colix.emplace(cols[k], k);
            if (offsets)
                offsets[k] = -1;
        }
    }
    if (!f->file || fseeko(f->file, (off_t)loc->position, SEEK_SET) != 0)
        return;
    TextRecords text(f, loc->dataset);
    struct Limit
    {
        vdm_SDRCFile* f;
        ~Limit() { f->limit = 0; }
    } limit{f};
    f->limit = loc->end;
    vdm_SDRCResultHeader h;
    memset(&h, 0, sizeof h);
    int status = 0;
    if (loc->dataset == 2414)
        vdm_SDRCReadAnalysisHeader(f, f->binary, &h, &status);
    else
        vdm_SDRCReadResultHeader(f, &h, &status);
    if (status)
        return;
    if (loc->dataset == 2414)
        location = h.location;
    /* sets of each element written so far, for layered results */
    std::vector<int> filled(loc->layered ? (size_t)p->frame.numel : 0, 0);
    const bool complex = h.datatype == 5 || (loc->dataset == 2414 && h.datatype == 6);
    if (h.nval < 0 || (int64_t)h.nval * 2 > VDM_SDRCLIB_BUFVALUES)
        return;
    const int fn = h.nval * (complex ? 2 : 1);
    const int integer = h.datatype == 1;
    const int w = loc->nval;
    const int copy = h.nval < w ? h.nval : w;
    const vdm_SDRCLibSections* sect =
        loc->section == -4 && loc->sectiontable > 0 && loc->sectiontable <= (int)s->sections.size()
            ? s->sections[(size_t)loc->sectiontable - 1].get()
            : nullptr;
    static const int tensor[6] = {0, 2, 5, 1, 4, 3};
    const bool sym = h.datachar == 4 && copy == 6;
    std::vector<float>& buf = s->values;
    int64_t running = 0;
    for (;;)
    {
        int label = 0, nvalues = 0, blocks = 1;
        bool end = false;
        if (!recordHead(f, kind, location, fn, &label, &nvalues, &blocks, &end) || end)
            break;
        /* each node's block starts on a line of its own */
        bool read = true;
        for (int b = 0; b < blocks && read; b++)
            read = vdm_SDRCLibReadValues(p, nvalues, integer, buf.data() + (size_t)b * nvalues);
        if (!read)
            break;
        const std::unordered_map<int, int>& ix = kind != 0 ? s->elemix : s->nodeix;
        auto it = ix.find(label);
        if (it == ix.end())
            continue;
        int index = it->second;
        int nodes = 1;
        if (kind == 2)
        {
            if (!elemNodeBlocks(p, index, nvalues, blocks))
                continue;
            nodes = s->elems[(size_t)index - 1].n;
        }
        int col = -1;
        if (ncols > 0)
        {
            auto ci = colix.find(index);
            if (ci == colix.end())
                continue;
            col = ci->second;
        }
        int nsets = kind != 0 && fn > 0 ? nvalues / fn : 1;
        if (!sect && nsets > 1)
            nsets = 1;
        if (sect && nsets > sect->count[(size_t)index - 1])
            nsets = sect->count[(size_t)index - 1];
        int64_t pos;
        if (ncols > 0)
        {
            pos = running;
            if (offsets && offsets[col] < 0)
                offsets[col] = pos;
        }
        else if (loc->indexed)
            pos = running;
        else if (sect && loc->layered)
        {
            int done = filled[(size_t)index - 1];
            if (done + nsets > sect->count[(size_t)index - 1])
                continue;
            pos = (sect->start[(size_t)index - 1] + done) * w * c;
            filled[(size_t)index - 1] = done + nsets;
        }
        else if (sect)
            pos = sect->start[(size_t)index - 1] * w * c;
        else if (kind == 2)
        {
            int64_t ind = 0;
            vis_ConnectIndElemNodeLong(p->frame.connect, index, &ind);
            pos = ind * w * c;
        }
        else
            pos = (int64_t)w * (index - 1) * c;
        running = pos + (int64_t)w * c * nsets * nodes;
        /* node by node (the same block for every node without expansion),
           set by set */
        const std::vector<float>& from = kind == 2 ? s->reordered : buf;
        for (int k = 0; k < nsets * nodes; k++)
        {
            int set = k / nodes, node = k % nodes;
            size_t block = kind == 2 && blocks > 1 ? (size_t)node : 0;
            const uint32_t* src =
                (const uint32_t*)from.data() + block * (size_t)nvalues + (size_t)set * fn;
            uint32_t* dst = out + pos + (int64_t)k * w * c;
            if (pos + (int64_t)(k + 1) * w * c > words)
                break;
            for (int j = 0; j < copy; j++)
            {
                int from = sym ? tensor[j] : j;
                if (c == 2)
                {
                    dst[2 * j] = src[2 * from];
                    dst[2 * j + 1] = src[2 * from + 1];
                }
                else if (loc->complexpart == 1)
                    dst[j] = src[2 * from];
                else if (loc->complexpart == 3)
                    dst[j] = src[2 * from + 1];
                else
                    dst[j] = src[from];
            }
            if (p->frame.undefmode)
                for (int j = copy * c; j < w * c; j++)
                    dst[j] = 0;
        }
    }
    if (ncols > 0 && offsets)
        offsets[ncols] = running;
}

namespace vdm_sdrclibres
{
void endIdLists(vsy_Dictionary*& dict)
{
    if (!dict)
        return;
    vsy_DictionaryInitIter(dict);
    for (;;)
    {
        char* key = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(dict, &key, &v);
        if (!key)
            break;
        if (v)
            vis_IdTranEnd((vis_IdTran*)v);
    }
    vsy_DictionaryEnd(dict);
    dict = nullptr;
}
} // namespace vdm_sdrclibres

vdm_SDRCDataLoc* vdm_SDRCDataLocBegin(void)
{
    vdm_SDRCDataLoc* p = (vdm_SDRCDataLoc*)vut_mallocMem(sizeof(vdm_SDRCDataLoc));
    if (p)
        memset(p, 0, sizeof *p);
    return p;
}

void vdm_SDRCDataLocDef(vdm_SDRCDataLoc* p, int64_t position, int nval, int kind, int section,
                        int dataset, int complexpart)
{
    p->position = position;
    p->nval = nval;
    p->kind = kind;
    p->section = section;
    p->dataset = dataset;
    p->complexpart = complexpart;
}

void vdm_SDRCDataLocInq(const vdm_SDRCDataLoc* p, int64_t* position, int* nval, int* kind,
                        int* section, int* dataset, int* complexpart)
{
    *position = p->position;
    *nval = p->nval;
    *kind = p->kind;
    *section = p->section;
    *dataset = p->dataset;
    *complexpart = p->complexpart;
}

void vdm_SDRCDataLocSetIndexed(vdm_SDRCDataLoc* p, int flag)
{
    p->indexed = flag;
}

void vdm_SDRCDataLocGetIndexed(const vdm_SDRCDataLoc* p, int* flag)
{
    *flag = p->indexed;
}

void vdm_SDRCDataLocSetLayered(vdm_SDRCDataLoc* p, int flag)
{
    p->layered = flag;
}

void vdm_SDRCDataLocGetLayered(const vdm_SDRCDataLoc* p, int* flag)
{
    *flag = p->layered;
}

void vdm_SDRCDataLocFree(void* p)
{
    if (p)
        vut_freeMem(p);
}

void vdm_SDRCLibFreeResults(vdm_SDRCLibState* s)
{
    for (vdm_SDRCDataLoc* l : s->locs)
        vdm_SDRCDataLocFree(l);
    s->locs.clear();
    s->sections.clear();
    vdm_sdrclibres::endIdLists(s->sectdict);
    vdm_sdrclibres::endIdLists(s->nodeindex);
    vdm_sdrclibres::endIdLists(s->elemindex);
    if (s->laydict)
    {
        vsy_DictionaryInitIter(s->laydict);
        for (;;)
        {
            char* key = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(s->laydict, &key, &v);
            if (!key)
                break;
            if (v)
                vsy_CVectEnd((vsy_CVect*)v);
        }
        vsy_DictionaryEnd(s->laydict);
    }
    s->laydict = nullptr;
    s->numlays = 0;
    s->numsect = s->numnodeindex = s->numelemindex = 0;
}
