#include "vdm_library.h"

#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vsy_dictionary.h"
#include "vsy_list.h"
#include "vsy_regexp.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include <wchar.h>

namespace vdm_libraryimpl
{
const char* const typeTexts[VDM_NUMLIBTYPE] = {"DizEvuva Native",
                                               "PLOT3D Grid File ",
                                               "PLOT3D Solution File",
                                               "Patran Neutral Result File ",
                                               " ",
                                               "PDA",
                                               "LSTC State Data Base",
                                               "HKS/ABAQUS .odb",
                                               "HKS/ABAQUS .fil (Binary)",
                                               "MSC/NASTRAN OUTPUT2 File",
                                               "STL File",
                                               "STL Binary File",
                                               "HKS/ABAQUS Input File",
                                               "SDRC/IDEAS Universal File",
                                               "ESI/PAM-CRASH Daisy File",
                                               "ANSYS Results File",
                                               "PTC/MECHANICA Design Study",
                                               "MSC/NASTRAN BULK DATA File",
                                               "FIDAP Neutral File",
                                               "Patran Neutral File",
                                               "FLUENT Mesh File",
                                               "ANSYS Input File",
                                               "Moldflow Model and Result Files",
                                               "HyperMesh ASCII",
                                               "LSTC/DYNA3D Input File",
                                               "CGNS",
                                               "Marc Post File",
                                               "Ensight Casefile",
                                               "STAR-CCM Data Base",
                                               "PTC/MECHANICA FEM Neutral File",
                                               " ",
                                               "LSTC History Data Base",
                                               "MSC/NASTRAN XDB",
                                               "MSC/NASTRAN H5",
                                               " ",
                                               "POLYFLOW Model and Result Files",
                                               "FEMAP Neutral File",
                                               "AUTODYN Results",
                                               "ESI/PAM-CRASH ERF File",
                                               "OpenFOAM File",
                                               "OBJ File",
                                               " ",
                                               "COMSOL Sectionwise File",
                                               "Altair Hyper3D File",
                                               "LSTC State Data FEMZIP",
                                               "ESI/PAM Input File",
                                               "ANSYS/CFX Results File",
                                               "Los Alamos/GMV",
                                               "INTES PERMAS",
                                               "Kitware VTK Legacy Format",
                                               "SIEMENS SAMCEF",
                                               "Mississippi State AFLR",
                                               "MSC/Adams",
                                               "DizEvuva Native HDF5",
                                               "DizEvuva Memory",
                                               "COMSOL Mesh File",
                                               "COMSOL Binary Mesh File",
                                               "Marc Input File",
                                               " "};

vdm_Dataset* at(const vdm_Library* p, int idst)
{
    if (idst < 0 || idst >= p->numdataset || !p->list)
        return NULL;
    void* d = NULL;
    vsy_ListLookup(p->list, idst, &d);
    return (vdm_Dataset*)d;
}

void endAll(vdm_Library* p)
{
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = at(p, i);
        if (d)
            vdm_DatasetEnd(d);
    }
    p->numdataset = 0;
}

/* Condition on one ':' position of a search pattern. */
struct Condition
{
    int kind; /* 0 none, 1 highest, 2 lowest, 3 range */
    long long first, last, step;
};

const char* readNumber(const char* s, long long* value)
{
    long long v = 0;
    int n = 0;
    while (*s >= '0' && *s <= '9')
    {
        if (n < 12)
            v = v * 10 + (*s - '0');
        s++;
        n++;
    }
    *value = v;
    return s;
}

/* No wildcard and no H, L or F condition after any of the first three ':'. */
bool plainName(const char* s)
{
    int ncolon = 0;
    for (; *s; s++)
    {
        char c = *s;
        if (c == '?' || c == '(' || c == ')' || c == '*')
            return false;
        if (c == ':' && ncolon++ < 3)
        {
            char n = s[1];
            if (n == 'H' || n == 'h' || n == 'L' || n == 'l' || n == 'F' || n == 'f')
                return false;
        }
    }
    return true;
}

bool inRange(const Condition& c, int id)
{
    if (id < c.first || id > c.last)
        return false;
    long long step = c.step < 0 ? -c.step : c.step;
    if (step == 0)
        return id == c.first;
    return (id - c.first) % step == 0;
}
} // namespace vdm_libraryimpl

vdm_Library* vdm_LibraryBegin(void)
{
    vdm_Library* p = (vdm_Library*)vut_mallocMem(sizeof(vdm_Library));
    if (p)
        vdm_LibraryInit(p);
    return p;
}

void vdm_LibraryInit(vdm_Library* p)
{
    if (!p)
    {
        vut_reportError("Library", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->path[0] = '\0';
    p->type = 0;
    p->numdataset = 0;
    p->list = vsy_ListBegin();
    if (p->list)
        vsy_ListDef(p->list, 10);
    p->dict = vsy_IntDictBegin();
    if (p->dict)
        vsy_IntDictDef(p->dict, 10);
    p->regexp = NULL;
    p->files = NULL;
    p->numfile = p->filecap = 0;
}

void vdm_LibraryTerm(vdm_Library* p)
{
    vdm_libraryimpl::endAll(p);
    if (p->list)
        vsy_ListEnd(p->list);
    if (p->dict)
        vsy_IntDictEnd(p->dict);
    if (p->regexp)
        vsy_RegExpEnd(p->regexp);
    p->list = NULL;
    p->dict = NULL;
    p->regexp = NULL;
    if (p->files)
        vut_freeMem(p->files);
    p->files = NULL;
    p->numfile = p->filecap = 0;
}

void vdm_LibraryEnd(vdm_Library* p)
{
    if (!p)
        return;
    vdm_LibraryTerm(p);
    vut_freeMem(p);
}

int vdm_LibraryError(vdm_Library* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vdm_LibraryDef(vdm_Library* p, const char* path, int type)
{
    if (type <= 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "type= %d", type);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError("vdm_LibraryDef", SYS_ERROR_ENUM, text);
        return;
    }
    if (path)
    {
        size_t n = strlen(path);
        if (n >= VDM_LIBRARY_PATHMAX)
            n = VDM_LIBRARY_PATHMAX - 1;
        memmove(p->path, path, n);
        p->path[n] = '\0';
    }
    p->type = type;
    vdm_libraryimpl::endAll(p);
    if (p->list)
        vsy_ListDef(p->list, 10);
    if (p->dict)
        vsy_IntDictDef(p->dict, 10);
    /* another file: what the last one was read from does not hold */
    p->numfile = 0;
}

void vdm_LibraryAddFile(vdm_Library* p, const char* path)
{
    if (!p || !path || !path[0] || strlen(path) >= VDM_LIBRARY_PATHMAX ||
        strcmp(path, p->path) == 0)
        return;
    for (int i = 0; i < p->numfile; i++)
        if (strcmp(p->files[i], path) == 0)
            return;
    if (p->numfile == p->filecap)
    {
        int cap = p->filecap ? 2 * p->filecap : 4;
        void* grown = vut_reallocMem(p->files, (uint64_t)cap * VDM_LIBRARY_PATHMAX);
        if (!grown)
        {
            p->ierr = SYS_ERROR_MEMORY;
            vut_reportError("vdm_LibraryAddFile", SYS_ERROR_MEMORY, "");
            return;
        }
        p->files = (char(*)[VDM_LIBRARY_PATHMAX])grown;
        p->filecap = cap;
    }
    strcpy(p->files[p->numfile++], path);
}

void vdm_LibraryAddFilesOf(vdm_Library* p, const vdm_Library* other)
{
    if (!p || !other || other == p)
        return;
    vdm_LibraryAddFile(p, other->path);
    for (int i = 0; i < other->numfile; i++)
        vdm_LibraryAddFile(p, other->files[i]);
}

int vdm_LibraryNumFile(const vdm_Library* p, int* num)
{
    int n = p ? p->numfile : 0;
    if (num)
        *num = n;
    return n;
}

void vdm_LibraryInqFile(const vdm_Library* p, int i, char* path)
{
    if (!path)
        return;
    path[0] = '\0';
    if (p && i >= 0 && i < p->numfile)
        strcpy(path, p->files[i]);
}

void vdm_LibraryInq(const vdm_Library* p, char* path, int* type)
{
    if (path)
        strcpy(path, p->path);
    if (type)
        *type = p->type;
}

const char* vdm_LibraryTypeText(int type)
{
    return (type >= 1 && type <= VDM_NUMLIBTYPE) ? vdm_libraryimpl::typeTexts[type - 1] : "";
}

void vdm_LibraryPrint(const vdm_Library* p)
{
    printf("Library print\n  path   = %s\n", p->path);
    printf("  type       = %d\n", p->type);
    printf("  numdataset = %d\n", p->numdataset);
    for (int i = 0; i < p->numdataset; i++)
    {
        printf("  sequence   = %d\n", i);
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (d)
            vdm_DatasetPrint(d);
    }
}

namespace vdm_libraryimpl
{
void add(vdm_Library* p, int idst, vdm_Dataset* d, const char* caller)
{
    char text[64];
    if (p->type == 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(caller, SYS_ERROR_OPERATION, "Library not defined");
        return;
    }
    if (d->type != 0 && d->lrec == 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(caller, SYS_ERROR_OPERATION, "Zero length dataset");
        return;
    }
    if (idst < 0 || !p->list || !p->dict)
    {
        snprintf(text, sizeof(text), "idst= %d", idst);
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError(caller, SYS_ERROR_VALUE, text);
        return;
    }
    vdm_Dataset* old = at(p, idst);
    vsy_ListInsert(p->list, idst, d);
    if (vsy_ListError(p->list))
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    const char* name = d->name ? d->name : "";
    if (old && old != d)
    {
        /* The replaced dataset's name must no longer lead here: mark it for
           the scan, which sees only what is stored now. */
        const char* oldname = old->name ? old->name : "";
        int v = 0;
        vsy_IntDictLookup(p->dict, oldname, &v);
        bool same = strcmp(oldname, name) == 0;
        if (v == idst + 1 && !same)
            vsy_IntDictInsert(p->dict, oldname, -1);
        vdm_DatasetEnd(old);
        if (v == idst + 1 && same)
        {
            if (idst + 1 > p->numdataset)
                p->numdataset = idst + 1;
            return;
        }
    }
    else if (old == d)
        return;
    int v = 0;
    vsy_IntDictLookup(p->dict, name, &v);
    if (v == 0)
        vsy_IntDictInsert(p->dict, name, idst + 1);
    else if (v > 0)
        vsy_IntDictInsert(p->dict, name, -1);
    if (idst + 1 > p->numdataset)
        p->numdataset = idst + 1;
}
} // namespace vdm_libraryimpl

void vdm_LibraryAddDataset(vdm_Library* p, int idst, vdm_Dataset* dataset)
{
    vdm_libraryimpl::add(p, idst, dataset, "vdm_LibraryAddDataset");
}

void vdm_LibraryAppendDataset(vdm_Library* p, vdm_Dataset* dataset)
{
    vdm_libraryimpl::add(p, p->numdataset, dataset, "vdm_LibraryAddDataset");
}

int vdm_LibraryNumDataset(const vdm_Library* p, int* num)
{
    if (num)
        *num = p->numdataset;
    return p->numdataset;
}

void vdm_LibraryGetDataset(vdm_Library* p, int idst, vdm_Dataset** dataset)
{
    *dataset = vdm_libraryimpl::at(p, idst);
    if (!*dataset)
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vdm_LibraryGetDataset", SYS_ERROR_VALUE, "");
    }
}

void vdm_LibrarySearchDataset(vdm_Library* p, const char* pattern, int maximum, int indices[],
                              int* count)
{
    *count = 0;
    if (p->numdataset == 0 || !pattern)
        return;
    if (maximum == 1 && vdm_libraryimpl::plainName(pattern))
    {
        /* the common exact look-up: no pattern to take apart */
        int v = 0;
        vsy_IntDictLookup(p->dict, pattern, &v);
        if (v > 0)
        {
            indices[0] = v - 1;
            *count = 1;
            return;
        }
        if (v == 0)
            return;
    }
    if (!p->regexp)
    {
        p->regexp = vsy_RegExpBegin();
        if (!p->regexp)
            return;
    }
    vdm_libraryimpl::Condition cond[3] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    std::string match;
    int ncolon = 0;
    bool conditions = false;
    bool wild = false;
    for (const char* s = pattern; *s;)
    {
        char c = *s;
        if (c == '?' || c == '(' || c == ')' || c == '*')
            wild = true;
        if (c != ':' || ncolon >= 3)
        {
            match += c;
            s++;
            continue;
        }
        int j = ncolon++;
        char n = s[1];
        if (n == 'H' || n == 'h' || n == 'L' || n == 'l')
        {
            cond[j].kind = (n == 'H' || n == 'h') ? 1 : 2;
            conditions = true;
            match += ":*";
            s += 2;
        }
        else if (n == 'F' || n == 'f')
        {
            vdm_libraryimpl::Condition& k = cond[j];
            k.kind = 3;
            conditions = true;
            s = vdm_libraryimpl::readNumber(s + 2, &k.first);
            if (*s == 'T' || *s == 't')
                s = vdm_libraryimpl::readNumber(s + 1, &k.last);
            if (*s == 'B' || *s == 'b')
                s = vdm_libraryimpl::readNumber(s + 1, &k.step);
            match += ":*";
        }
        else
        {
            match += ':';
            s++;
        }
    }
    if (maximum == 1 && !conditions && !wild)
    {
        int v = 0;
        vsy_IntDictLookup(p->dict, pattern, &v);
        if (v > 0)
        {
            indices[0] = v - 1;
            *count = 1;
            return;
        }
        if (v == 0)
            return;
    }
    vsy_RegExpCompile(p->regexp, match.c_str());
    std::vector<int> found;
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (!d || !d->name)
            continue;
        int m = strcmp(d->name, pattern) == 0;
        if (!m)
            vsy_RegExpMatch(p->regexp, d->name, &m);
        if (m)
            found.push_back(i);
    }
    if (conditions)
    {
        char base[VDM_NAME_MAX];
        for (int j = 0; j < ncolon; j++)
        {
            const vdm_libraryimpl::Condition& c = cond[j];
            if (c.kind == 0)
                continue;
            std::vector<int> kept;
            long long best = c.kind == 1 ? -1000000 : 1000000;
            for (int i : found)
            {
                int ids[3];
                vdm_DatasetNameQual(vdm_libraryimpl::at(p, i), base, &ids[0], &ids[1], &ids[2]);
                int id = ids[j];
                if (c.kind == 3)
                {
                    if (vdm_libraryimpl::inRange(c, id))
                        kept.push_back(i);
                    continue;
                }
                bool better = c.kind == 1 ? id > best : id < best;
                if (better)
                {
                    kept.clear();
                    kept.push_back(i);
                    best = id;
                }
                else if (id == best)
                    kept.push_back(i);
            }
            found.swap(kept);
        }
    }
    for (int i : found)
    {
        if (*count < maximum)
            indices[*count] = i;
        (*count)++;
        if (*count == maximum)
            break;
    }
}

void vdm_LibraryTOC(vdm_Library* p, const char* pattern, int mode)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "Library Table of Contents\n Path: %s\n Type: %s\n", p->path,
            vdm_LibraryTypeText(p->type));
    if (mode == 2)
        fprintf(f, "        LRec  NRow     NCol Type NAtt  Dataset\n");
    else
        fprintf(f, " IDst         LRec  NRow     NCol Type NAtt  Dataset\n");
    if (p->numdataset == 0)
    {
        fprintf(f, " No Datasets\n");
        return;
    }
    int* indices = (int*)vut_mallocMem((uint64_t)p->numdataset * sizeof(int));
    if (!indices)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError("vdm_LibraryTOC", SYS_ERROR_MEMORY, "");
        return;
    }
    int count = 0;
    vdm_LibrarySearchDataset(p, pattern, p->numdataset, indices, &count);
    for (int k = 0; k < count && k < p->numdataset; k++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, indices[k]);
        if (!d)
            continue;
        if (mode == 2)
            fprintf(f, "%12lld %5d %8d %4d %4d  %s\n", (long long)d->lrec, d->nrow, d->ncol,
                    d->type, d->numatt, d->name ? d->name : "");
        else
            fprintf(f, "%5d %12lld %5d %8d %4d %4d  %s\n", indices[k], (long long)d->lrec,
                    d->nrow, d->ncol, d->type, d->numatt, d->name ? d->name : "");
        if (mode == 0)
            continue;
        for (int a = 0; a < d->numatt; a++)
        {
            vdm_Attribute* att = NULL;
            vdm_DatasetGetAttribute(d, a, &att);
            if (!att || !att->value)
                continue;
            const char* name = att->name ? att->name : "";
            switch (att->type)
            {
            case 1:
            case 2:
            case 4:
                for (int i = 0; i < att->length; i++)
                {
                    const char* first = att->type == 1 ? "     %16s = %d" : "     %16s = %e";
                    if (att->type == 1)
                    {
                        int v;
                        memcpy(&v, att->value + 4 * i, 4);
                        if (i == 0)
                            fprintf(f, first, name, v);
                        else
                            fprintf(f, " %d", v);
                    }
                    else
                    {
                        double v;
                        if (att->type == 2)
                        {
                            float fv;
                            memcpy(&fv, att->value + 4 * i, 4);
                            v = fv;
                        }
                        else
                            memcpy(&v, att->value + 8 * i, 8);
                        if (i == 0)
                            fprintf(f, first, name, v);
                        else
                            fprintf(f, " %e", v);
                    }
                }
                fprintf(f, "\n");
                break;
            case 3:
                fprintf(f, "     %16s = %s\n", name, att->value);
                break;
            case 13:
            {
                wchar_t wname[VDM_NAME_MAX];
                size_t n = 0;
                for (; name[n] && n < VDM_NAME_MAX - 1; n++)
                    wname[n] = (wchar_t)(unsigned char)name[n];
                wname[n] = 0;
                /* the attribute keeps at most 128 wide units, the last one 0 */
                wchar_t wvalue[129];
                vdm_AttributeValue(att, wvalue);
                wvalue[att->length - 1] = 0;
                fprintf(f, "     %16ls = %ls\n", wname, wvalue);
                break;
            }
            default:
                break;
            }
        }
    }
    vut_freeMem(indices);
}

void vdm_LibraryNumAttribute(vdm_Library* p, int idst, int* num)
{
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p, idst, &d);
    if (d)
        vdm_DatasetNumAttribute(d, num);
}

void vdm_LibraryAttValue(vdm_Library* p, int idst, int iatt, void* value)
{
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p, idst, &d);
    if (!d)
        return;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, iatt, &a);
    if (a)
        vdm_AttributeValue(a, value);
}

void vdm_LibraryInqAttribute(vdm_Library* p, int idst, int iatt, char* name, int* length,
                             int* type)
{
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p, idst, &d);
    if (!d)
        return;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, iatt, &a);
    if (a)
        vdm_AttributeInq(a, name, length, type);
}

void vdm_LibraryInqDataset(vdm_Library* p, int idst, char* name, int64_t* lrec, int* nrow,
                           int* ncol, int* type)
{
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p, idst, &d);
    if (d)
        vdm_DatasetInq(d, name, lrec, nrow, ncol, type);
}

void vdm_LibraryLinkIndexOrder(vdm_Library* p)
{
    char value[260];
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (!d)
            continue;
        for (int a = 0; a < d->numatt; a++)
        {
            vdm_Attribute* att = NULL;
            vdm_DatasetGetAttribute(d, a, &att);
            if (!att || att->type != 3 || !att->name || !att->value ||
                strncmp(att->name, "Link.Index", 10) != 0)
                continue;
            vdm_AttributeValue(att, value);
            int c = -1, count = 0;
            vdm_LibrarySearchDataset(p, value, 1, &c, &count);
            if (count == 0 || c <= i)
                continue;
            vdm_Dataset* linked = vdm_libraryimpl::at(p, c);
            vsy_ListInsert(p->list, i, linked);
            vsy_ListInsert(p->list, c, d);
            int v = 0;
            /* a name stored more than once stays with the scan */
            vsy_IntDictLookup(p->dict, linked->name ? linked->name : "", &v);
            if (v != -1)
                vsy_IntDictInsert(p->dict, linked->name ? linked->name : "", i + 1);
            vsy_IntDictLookup(p->dict, d->name ? d->name : "", &v);
            if (v != -1)
                vsy_IntDictInsert(p->dict, d->name ? d->name : "", c + 1);
            /* position i now holds the index dataset */
            break;
        }
    }
}

void vdm_LibraryMaxIds(vdm_Library* p, int* id1, int* id2, int* id3)
{
    *id1 = *id2 = *id3 = 0;
    char base[VDM_NAME_MAX];
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (!d)
            continue;
        int idx = 0, count = 0;
        vdm_DatasetSearchAttribute(d, "DataType", 1, &idx, &count);
        if (count == 0)
            continue;
        int a, b, c;
        vdm_DatasetNameQual(d, base, &a, &b, &c);
        if (a > *id1)
            *id1 = a;
        if (b > *id2)
            *id2 = b;
        if (c > *id3)
            *id3 = c;
    }
}

void vdm_LibraryFreeObjects(vdm_Library* p, vdm_LibraryFreeFunc func)
{
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (d)
            vdm_DatasetFreeObject(d, func);
    }
}

void vdm_LibraryFreeLibObjects(vdm_Library* p, vdm_LibraryFreeFunc func)
{
    for (int i = 0; i < p->numdataset; i++)
    {
        vdm_Dataset* d = vdm_libraryimpl::at(p, i);
        if (d)
            vdm_DatasetFreeLibObject(d, func);
    }
}

void vdm_LibraryGetObject(const vdm_Library* p, int idst, void** object)
{
    vdm_Dataset* d = vdm_libraryimpl::at(p, idst);
    *object = d ? d->object : NULL;
}
