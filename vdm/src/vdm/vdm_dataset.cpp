/*
 * Keeps the record of one dataset: its name, sizes, type and kind, an ordered attribute list, a
 * growable integer array and two attached pointers. Setting the name runs the name parser once and
 * stores the parts, which the part getters then read without parsing again. Attributes sit at
 * indices 0 to numatt - 1, and lookups by name or wildcard return such indices. Many failures are
 * left in ierr, which vdm_DatasetError returns and clears, so callers check it after the void
 * calls. A dataset must be initialised before use, and terminating it releases what it owns but
 * not the attached pointers.
 */
#include "vdm_dataset.h"

#include "vdm_attribute.h"
#include "vsy_list.h"
#include "vsy_regexp.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vdm_datasetimpl
{
// Stores the code in ierr and also reports it with a formatted message. The format must hold
// exactly one %lld conversion, because value is the single argument passed; int callers rely on
// the parameter widening their value.
void fail(vdm_Dataset* p, const char* name, int code, const char* fmt, long long value)
{
    char text[1024];
    snprintf(text, sizeof(text), fmt, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

// Returns null for null or empty text as well as on failed allocation, so an empty name part is
// stored as a null pointer. The part getters therefore test for null and hand back an empty
// string.
char* copyText(const char* s)
{
    if (!s || !s[0])
        return NULL;
    size_t n = strlen(s) + 1;
    char* c = (char*)vut_mallocMem(n);
    if (c)
        memcpy(c, s, n);
    return c;
}

// Clears the caller's pointer after freeing, so a repeated call on the same field does nothing.
void freeText(char** s)
{
    if (*s)
        vut_freeMem(*s);
    *s = NULL;
}

// Splits p->name into the part fields. The integer parts are written straight into the dataset,
// while the text parts go through stack buffers so that heap copies of the right size can replace
// the previous ones. It runs after p->name has been replaced, so name and parts change together.
void parse(vdm_Dataset* p)
{
    char prefixtext[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
    vdm_DatasetParseName(p->name, prefixtext, &p->hist, &p->prefix, &p->nqual, p->qual, other,
                         &p->imag, &p->section, middle, &p->enttype, &p->subtype, &p->ids[0],
                         &p->ids[1], &p->ids[2]);
    freeText(&p->prefixtext);
    freeText(&p->otherqual);
    freeText(&p->middle);
    p->prefixtext = copyText(prefixtext);
    p->otherqual = copyText(other);
    p->middle = copyText(middle);
}

/* Text value of the first attribute of that name, cut to VDM_NAME_MAX. */
int textAttribute(vdm_Dataset* p, const char* name, char* text)
{
    // Done before the search, so the caller gets a terminated empty string even when no attribute
    // is found.
    text[0] = '\0';
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(p, name, 1, &index, &count);
    if (count == 0)
        return 0;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(p, index, &a);
    // The attribute exists but has no text value, so the answer is still 1 with empty text. Only a
    // missing attribute gives 0, which is how vdm_DatasetGetDataType knows to leave its code at
    // -1.
    if (!a || a->type != 3 || !a->value)
        return 1;
    char value[260];
    vdm_AttributeValue(a, value);
    size_t n = strlen(value);
    if (n >= VDM_NAME_MAX)
        n = VDM_NAME_MAX - 1;
    memcpy(text, value, n);
    text[n] = '\0';
    return 1;
}

// Asks for at most one match, so the scan stops at the first hit and one index slot is enough.
int hasAttribute(vdm_Dataset* p, const char* name)
{
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(p, name, 1, &index, &count);
    return count > 0;
}

// Decides whether a search name is matched as a pattern or compared literally; one of these
// characters anywhere in it is enough.
bool wildcard(const char* s)
{
    return strpbrk(s, "?()*") != NULL;
}

// Copies bytes instead of storing through an int pointer, because the fields after the name start
// at offsets that depend on its length and may be unaligned. The bytes keep the machine's own
// order, so writer and reader must agree on it.
void putInt(unsigned char* b, int v)
{
    memcpy(b, &v, 4);
}
int getInt(const unsigned char* b)
{
    int v;
    memcpy(&v, b, 4);
    return v;
}
} // namespace vdm_datasetimpl

// Codes 5 and 14 are accepted by vdm_DatasetDef but have no size here, so they give -1. A caller
// multiplying by the result must check for that first.
int vdm_DataTypeSize(int type)
{
    switch (type)
    {
    case SYS_NODATATYPE:
        return 0;
    case SYS_INTEGER:
    case SYS_SINGLE:
    case SYS_TEXT:
        return 4;
    case SYS_DOUBLE:
    case SYS_COMPLEX:
        return 8;
    case SYS_DOUBLECOMPLEX:
        return 16;
    default:
        return -1;
    }
}

vdm_Dataset* vdm_DatasetBegin(void)
{
    vdm_Dataset* p = (vdm_Dataset*)vut_mallocMem(sizeof(vdm_Dataset));
    if (p)
        vdm_DatasetInit(p);
    return p;
}

// Overwrites the whole structure without freeing anything, so it is meant for raw storage or a
// dataset already terminated; on a live one the owned pointers would be lost.
void vdm_DatasetInit(vdm_Dataset* p)
{
    if (!p)
    {
        vut_reportError("Dataset", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    // Zero is a usable index into the prefix table, so -1 marks that no prefix is known yet.
    p->prefix = -1;
    p->attlist = vsy_ListBegin();
}

// Frees the owned contents but not the structure itself, for datasets embedded in other storage.
// Freed pointers are nulled and the counts zeroed, so a second call finds nothing to release. The
// attached object and libobject are left alone; whoever attached them frees them, for instance
// with vdm_DatasetFreeObject beforehand.
void vdm_DatasetTerm(vdm_Dataset* p)
{
    vdm_datasetimpl::freeText(&p->name);
    vdm_datasetimpl::freeText(&p->prefixtext);
    vdm_datasetimpl::freeText(&p->otherqual);
    vdm_datasetimpl::freeText(&p->middle);
    if (p->attlist)
    {
        // The attributes are ended before the list, since the list is the only way to reach them.
        for (int i = 0; i < p->numatt; i++)
        {
            void* a = NULL;
            vsy_ListLookup(p->attlist, i, &a);
            if (a)
                vdm_AttributeEnd((vdm_Attribute*)a);
        }
        vsy_ListEnd(p->attlist);
    }
    p->attlist = NULL;
    p->numatt = 0;
    if (p->regexp)
        vsy_RegExpEnd(p->regexp);
    p->regexp = NULL;
    if (p->ints)
        vut_freeMem(p->ints);
    p->ints = NULL;
    p->numint = 0;
}

void vdm_DatasetEnd(vdm_Dataset* p)
{
    if (!p)
        return;
    vdm_DatasetTerm(p);
    vut_freeMem(p);
}

// Reading the error also resets it, so a second call returns SYS_ERROR_NONE until something fails
// again.
int vdm_DatasetError(vdm_Dataset* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

// Checks type, then a blank name, then name length, all before the first assignment, so a refused
// definition leaves the earlier name and sizes in place.
void vdm_DatasetDef(vdm_Dataset* p, const char* name, int64_t lrec, int nrow, int ncol, int type)
{
    if ((type < 0 || type > 7) && type != 14)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetDef", SYS_ERROR_ENUM, "type= %lld", type);
        return;
    }
    if (!name || !name[0])
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vdm_DatasetDef", SYS_ERROR_VALUE, "Blank dataset name");
        return;
    }
    size_t len = strlen(name);
    if (len >= VDM_NAME_MAX)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetDef", SYS_ERROR_VALUE, "name length= %lld",
                              (long long)len);
        return;
    }
    vdm_DatasetSetName(p, name);
    p->lrec = lrec;
    p->nrow = nrow;
    p->ncol = ncol;
    p->type = type;
}

// Keeps the stored name shorter than VDM_NAME_MAX including its terminator, which is why getters
// can copy into a buffer of that size. A name that is too long, or a failed allocation, leaves the
// old name and its parts unchanged.
void vdm_DatasetSetName(vdm_Dataset* p, const char* name)
{
    if (name && strlen(name) >= VDM_NAME_MAX)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetSetName", SYS_ERROR_VALUE, "name length= %lld",
                              (long long)strlen(name));
        return;
    }
    if (!name)
    {
        vdm_datasetimpl::freeText(&p->name);
        return;
    }
    /* copy before freeing: the new name may be the old one */
    size_t n = strlen(name) + 1;
    char* copy = (char*)vut_mallocMem(n);
    if (!copy)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    memcpy(copy, name, n);
    vdm_datasetimpl::freeText(&p->name);
    p->name = copy;
    vdm_datasetimpl::parse(p);
}

void vdm_DatasetGetName(const vdm_Dataset* p, char* name)
{
    if (p->name)
        strcpy(name, p->name);
    else
        name[0] = '\0';
}

// Each output pointer may be null when the caller doesn't want that value.
void vdm_DatasetInq(const vdm_Dataset* p, char* name, int64_t* lrec, int* nrow, int* ncol,
                    int* type)
{
    if (name)
        vdm_DatasetGetName(p, name);
    if (lrec)
        *lrec = p->lrec;
    if (nrow)
        *nrow = p->nrow;
    if (ncol)
        *ncol = p->ncol;
    if (type)
        *type = p->type;
}

// Narrows the record length to int, so it suits only datasets whose lrec fits in 32 bits. The
// local l lets the caller pass null for lrec here too.
void vdm_DatasetInq32(const vdm_Dataset* p, char* name, int* lrec, int* nrow, int* ncol,
                      int* type)
{
    int64_t l = 0;
    vdm_DatasetInq(p, name, &l, nrow, ncol, type);
    if (lrec)
        *lrec = (int)l;
}

void vdm_DatasetSetSize(vdm_Dataset* p, int64_t lrec, int nrow, int ncol)
{
    p->lrec = lrec;
    p->nrow = nrow;
    p->ncol = ncol;
}

void vdm_DatasetSetLenRec(vdm_Dataset* p, int64_t lrec)
{
    p->lrec = lrec;
}

void vdm_DatasetLenRec(const vdm_Dataset* p, int64_t* lrec)
{
    *lrec = p->lrec;
}

void vdm_DatasetLenRec32(const vdm_Dataset* p, int* lrec)
{
    *lrec = (int)p->lrec;
}

void vdm_DatasetNumRow(const vdm_Dataset* p, int* nrow)
{
    *nrow = p->nrow;
}

void vdm_DatasetNumCol(const vdm_Dataset* p, int* ncol)
{
    *ncol = p->ncol;
}

void vdm_DatasetSetType(vdm_Dataset* p, int type)
{
    p->type = type;
}

void vdm_DatasetType(const vdm_Dataset* p, int* type)
{
    *type = p->type;
}

void vdm_DatasetSetKind(vdm_Dataset* p, int kind)
{
    p->kind = kind;
}

void vdm_DatasetKind(const vdm_Dataset* p, int* kind)
{
    *kind = p->kind;
}

// Gives p the name, sizes, type and kind of the source and a new attribute object for each of its
// attributes. These are appended after the ones p already holds. The integer parameters and
// attached pointers are not carried over.
void vdm_DatasetCopy(vdm_Dataset* p, const vdm_Dataset* from)
{
    // Copying onto itself would append to the very list being walked.
    if (p == from)
        return;
    vdm_DatasetDef(p, from->name, from->lrec, from->nrow, from->ncol, from->type);
    p->kind = from->kind;
    for (int i = 0; i < from->numatt; i++)
    {
        void* a = NULL;
        vsy_ListLookup(from->attlist, i, &a);
        if (!a)
            continue;
        vdm_Attribute* c = vdm_AttributeBegin();
        if (!c)
            return;
        vdm_AttributeCopy(c, (const vdm_Attribute*)a);
        vdm_DatasetAddAttribute(p, c);
    }
}

void vdm_DatasetPrint(const vdm_Dataset* p)
{
    printf("Dataset print\n");
    if (p->name)
        printf(" name= %s\n", p->name);
    printf(" lrec = %lld", (long long)p->lrec);
    printf(" nrow = %d ncol = %d type = %d", p->nrow, p->ncol, p->type);
    printf(" numatt = %d\n", p->numatt);
    for (int i = 0; i < p->numatt; i++)
    {
        void* a = NULL;
        vsy_ListLookup(p->attlist, i, &a);
        if (a)
            vdm_AttributePrint((const vdm_Attribute*)a);
    }
}

// Appends at index numatt. Once inserted, att belongs to the dataset and vdm_DatasetTerm ends it,
// so the caller must not free it.
void vdm_DatasetAddAttribute(vdm_Dataset* p, vdm_Attribute* att)
{
    if (!p->attlist)
        return;
    vsy_ListInsert(p->attlist, p->numatt, att);
    if (vsy_ListError(p->attlist))
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    // Counted only after the list accepted the entry, so every index below numatt refers to an
    // inserted attribute.
    p->numatt++;
}

void vdm_DatasetNumAttribute(const vdm_Dataset* p, int* num)
{
    *num = p->numatt;
}

// An index outside 0 to numatt - 1 gives a null attribute and sets the error, so callers can test
// either one.
void vdm_DatasetGetAttribute(vdm_Dataset* p, int index, vdm_Attribute** att)
{
    void* a = NULL;
    if (index >= 0 && index < p->numatt)
        vsy_ListLookup(p->attlist, index, &a);
    *att = (vdm_Attribute*)a;
    if (!a)
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vdm_DatasetGetAttribute", SYS_ERROR_VALUE, "");
    }
}

// Writes the indices of matching attributes in list order and stops after maximum of them, so
// indices needs room for that many. A name without wildcard characters must match exactly,
// including case. With "Title", "Label" and "Label2" stored in that order, the name "Label" with
// maximum 5 gives count 1 and index 1.
void vdm_DatasetSearchAttribute(vdm_Dataset* p, const char* name, int maximum, int indices[],
                                int* count)
{
    *count = 0;
    if (p->numatt == 0 || !name)
        return;
    bool pattern = vdm_datasetimpl::wildcard(name);
    if (pattern)
    {
        // The matcher is created at the first pattern search, kept for later ones and released by
        // vdm_DatasetTerm. Each pattern search compiles its own name into it, so no earlier
        // pattern remains in effect.
        if (!p->regexp)
            p->regexp = vsy_RegExpBegin();
        if (!p->regexp)
            return;
        vsy_RegExpCompile(p->regexp, name);
    }
    for (int i = 0; i < p->numatt && *count < maximum; i++)
    {
        void* a = NULL;
        vsy_ListLookup(p->attlist, i, &a);
        const vdm_Attribute* att = (const vdm_Attribute*)a;
        if (!att || !att->name)
            continue;
        int match = 0;
        if (pattern)
            vsy_RegExpMatch(p->regexp, att->name, &match);
        else
            match = strcmp(att->name, name) == 0;
        if (match)
            indices[(*count)++] = i;
    }
}

// The code stays -1 when there is no DataType attribute; otherwise it is looked up from the
// attribute's text.
void vdm_DatasetGetDataType(vdm_Dataset* p, char* text, int* code)
{
    *code = -1;
    if (vdm_datasetimpl::textAttribute(p, "DataType", text))
        vdm_DataTypeCode(text, code);
}

void vdm_DatasetGetContents(vdm_Dataset* p, char* text)
{
    vdm_datasetimpl::textAttribute(p, "Contents", text);
}

void vdm_DatasetGetModel(vdm_Dataset* p, char* text)
{
    vdm_datasetimpl::textAttribute(p, "Model", text);
}

void vdm_DatasetGetDescription(vdm_Dataset* p, char* text)
{
    vdm_datasetimpl::textAttribute(p, "Description", text);
}

void vdm_DatasetGetComplex(vdm_Dataset* p, int* code)
{
    char text[VDM_NAME_MAX];
    *code = 0;
    if (vdm_datasetimpl::textAttribute(p, "Complex", text))
        vdm_ComplexCode(text, code);
}

void vdm_DatasetNameQual(const vdm_Dataset* p, char* base, int* id1, int* id2, int* id3)
{
    vdm_NameQual(p->name, base, id1, id2, id3);
}

void vdm_DatasetEntType(const vdm_Dataset* p, int* enttype, int* subtype)
{
    *enttype = p->enttype;
    *subtype = p->subtype;
}

void vdm_DatasetIds(const vdm_Dataset* p, int* id1, int* id2, int* id3)
{
    *id1 = p->ids[0];
    *id2 = p->ids[1];
    *id3 = p->ids[2];
}

// The prefix taken from the name counts as a result type only if a DataType attribute is present;
// otherwise the answer is -1.
void vdm_DatasetResultType(vdm_Dataset* p, int* type)
{
    *type = vdm_datasetimpl::hasAttribute(p, "DataType") ? p->prefix : -1;
}

void vdm_DatasetHist(const vdm_Dataset* p, int* hist)
{
    *hist = p->hist;
}

void vdm_DatasetImag(const vdm_Dataset* p, int* imag)
{
    *imag = p->imag;
}

// Reports the section parsed from the name. When that is 0 and a Link.Section attribute exists, -4
// is reported instead; the stored field keeps its 0.
void vdm_DatasetSection(vdm_Dataset* p, int* section)
{
    *section = p->section;
    if (p->section == 0 && vdm_datasetimpl::hasAttribute(p, "Link.Section"))
        *section = -4;
}

void vdm_DatasetMiddle(const vdm_Dataset* p, char* middle)
{
    if (p->middle)
        strcpy(middle, p->middle);
    else
        middle[0] = '\0';
}

// The caller's qual array must hold nqual entries, at most VDM_MAXQUAL; otherqual may be null.
void vdm_DatasetQual(const vdm_Dataset* p, int* nqual, int qual[], char* otherqual)
{
    *nqual = p->nqual;
    for (int i = 0; i < p->nqual; i++)
        qual[i] = p->qual[i];
    if (otherqual)
    {
        if (p->otherqual)
            strcpy(otherqual, p->otherqual);
        else
            otherqual[0] = '\0';
    }
}

// The index refers to the qualifiers found in the name, not to the qualifier table. If it is out
// of range, name and text are left untouched.
void vdm_DatasetQualStrings(vdm_Dataset* p, int ith, char* name, char* text)
{
    if (ith < 0 || ith >= p->nqual)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetQualStrings", SYS_ERROR_VALUE, "ith= %lld", ith);
        return;
    }
    vdm_DatasetQualName(p->qual[ith], name);
    vdm_DatasetQualText(p->qual[ith], text);
}

void vdm_DatasetQualValues(const vdm_Dataset* p, int* num, int kinds[], int types[],
                           int ivalues[], float fvalues[])
{
    *num = 0;
    if (p->otherqual)
        vdm_QualParse(p->otherqual, num, kinds, types, ivalues, fvalues);
}

// Takes the result type and section through their own getters, so the attribute rules apply and
// the values can differ from the raw prefix and section fields.
void vdm_DatasetInqParts(vdm_Dataset* p, char* prefixtext, int* resulttype, int* hist,
                         int* nqual, int qual[], char* otherqual, int* imag, int* section,
                         char* middle, int* enttype, int* subtype, int* id1, int* id2, int* id3)
{
    if (p->prefixtext)
        strcpy(prefixtext, p->prefixtext);
    else
        prefixtext[0] = '\0';
    vdm_DatasetResultType(p, resulttype);
    *hist = p->hist;
    vdm_DatasetQual(p, nqual, qual, otherqual);
    *imag = p->imag;
    vdm_DatasetSection(p, section);
    vdm_DatasetMiddle(p, middle);
    vdm_DatasetEntType(p, enttype, subtype);
    vdm_DatasetIds(p, id1, id2, id3);
}

// Stores one integer parameter, growing the array when the index lies past its end. Setting index
// 5 in an empty array allocates 8 entries, 0 to 7, so the next two indices need no new allocation.
void vdm_DatasetSetInt(vdm_Dataset* p, int nint, int value)
{
    if (nint < 0)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetSetInt", SYS_ERROR_VALUE, "nint= %lld", nint);
        return;
    }
    if (nint >= p->numint)
    {
        int n = nint + 3;
        int* a = (int*)vut_reallocMem(p->ints, (uint64_t)n * sizeof(int));
        if (!a)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        // Reallocated memory is not initialised, and vdm_DatasetGetInt relies on entries that were
        // never set reading as 0.
        for (int i = p->numint; i < n; i++)
            a[i] = 0;
        p->ints = a;
        p->numint = n;
    }
    p->ints[nint] = value;
}

// An index past the array reads as 0 without growing it, the same as an entry never set. A
// negative index is an error and leaves value unchanged.
void vdm_DatasetGetInt(vdm_Dataset* p, int nint, int* value)
{
    if (nint < 0)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetGetInt", SYS_ERROR_VALUE, "nint= %lld", nint);
        return;
    }
    *value = nint < p->numint ? p->ints[nint] : 0;
}

void vdm_DatasetSetObject(vdm_Dataset* p, void* object)
{
    p->object = object;
}

void vdm_DatasetGetObject(const vdm_Dataset* p, void** object)
{
    *object = p->object;
}

// Calls func only when an object is attached, and clears the pointer even when func is null, which
// detaches the object without freeing it.
void vdm_DatasetFreeObject(vdm_Dataset* p, vdm_FreeFunc func)
{
    if (p->object && func)
        func(p->object);
    p->object = NULL;
}

void vdm_DatasetSetLibObject(vdm_Dataset* p, void* object)
{
    p->libobject = object;
}

void vdm_DatasetGetLibObject(const vdm_Dataset* p, void** object)
{
    *object = p->libobject;
}

void vdm_DatasetFreeLibObject(vdm_Dataset* p, vdm_FreeFunc func)
{
    if (p->libobject && func)
        func(p->libobject);
    p->libobject = NULL;
}

// The 29 is the terminator plus 28 bytes of fixed fields: two ints before the name, then the
// 64-bit length and three ints. A three-character name gives 32.
void vdm_DatasetStreamSize(const vdm_Dataset* p, int* size)
{
    *size = (int)(p->name ? strlen(p->name) : 0) + 29;
}

// The buffer must hold the size given by vdm_DatasetStreamSize. For a three-character name n is 4,
// so the name starts at 8, lrec at 12, nrow at 20, ncol at 24 and type at 28, ending at 32. A
// dataset without a name is written with n = 1 and only the terminator.
void vdm_DatasetStreamSave(const vdm_Dataset* p, void* buffer)
{
    unsigned char* b = (unsigned char*)buffer;
    int n = (int)(p->name ? strlen(p->name) : 0) + 1;
    vdm_datasetimpl::putInt(b, VDM_KIT_VERSION);
    vdm_datasetimpl::putInt(b + 4, n);
    if (p->name)
        memcpy(b + 8, p->name, (size_t)n);
    else
        b[8] = '\0';
    memcpy(b + 8 + n, &p->lrec, 8);
    vdm_datasetimpl::putInt(b + 16 + n, p->nrow);
    vdm_datasetimpl::putInt(b + 20 + n, p->ncol);
    vdm_datasetimpl::putInt(b + 24 + n, p->type);
}

// Each check guards the read that follows it: 8 bytes before the length word is read, the length
// range before copying into the fixed name buffer, the total before the fields behind the name. A
// refused record leaves the dataset's contents as they were, apart from the error code.
void vdm_DatasetStreamLoad(vdm_Dataset* p, const void* buffer, int64_t nbytes)
{
    const unsigned char* b = (const unsigned char*)buffer;
    if (nbytes < 8)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetStreamLoad", SYS_ERROR_VALUE, "nbytes= %lld",
                              (long long)nbytes);
        return;
    }
    int n = vdm_datasetimpl::getInt(b + 4);
    if (n < 1 || n > VDM_NAME_MAX)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetStreamLoad", SYS_ERROR_VALUE, "name length= %lld",
                              n);
        return;
    }
    // Widened to 64 bits to match nbytes; 28 is the size of the fields around the name.
    if ((int64_t)n + 28 > nbytes)
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetStreamLoad", SYS_ERROR_VALUE, "nbytes= %lld",
                              (long long)nbytes);
        return;
    }
    char name[VDM_NAME_MAX];
    memcpy(name, b + 8, (size_t)n);
    if (name[n - 1] != '\0')
    {
        vdm_datasetimpl::fail(p, "vdm_DatasetStreamLoad", SYS_ERROR_VALUE, "name length= %lld",
                              n);
        return;
    }
    int64_t lrec;
    memcpy(&lrec, b + 8 + n, 8);
    int nrow = vdm_datasetimpl::getInt(b + 16 + n);
    int ncol = vdm_datasetimpl::getInt(b + 20 + n);
    int type = vdm_datasetimpl::getInt(b + 24 + n);
    // Goes through vdm_DatasetDef, so the type and blank-name rules apply to loaded records too; a
    // record saved from a nameless dataset is refused here.
    vdm_DatasetDef(p, name, lrec, nrow, ncol, type);
}
