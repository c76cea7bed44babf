/*
 * Turns a flat argument list into a ready dataset object. The public functions other than the
 * matrix one start from result or data, override the fields that differ for their entity, and hand
 * the Spec to define, which names, describes and sizes the dataset. The result family works with a
 * complex mode, the data family with an explicit marker code and complex mode 0.
 * vdm_DatasetDefMatrix bypasses Spec and makes the same kind of calls directly. No state is kept
 * between calls.
 */
#include "vdm_resultdef.h"

#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_nametab.h"

#include <stdio.h>
#include <string.h>

namespace vdm_resultdefimpl
{
// Zero is the default for each field, because result clears the whole struct first. A public
// function therefore sets just what differs, and an unset subtype, structure or section reaches
// define as 0. qual and otherqual are the caller's own pointers, so they must stay valid until
// define returns.
struct Spec
{
    int hist;
    int prefix;
    int nqual;
    const int* qual;
    const char* otherqual;
    int enttype;
    int subtype;
    int type;      /* value data type */
    int cplx;      /* complex mode of a result, 0 for data members */
    int imarker;   /* complex-part code handed to the name builder */
    int category;
    int node;      /* 1: node description with link flag */
    int link;      /* flag or kind */
    int structure; /* 0, 2 element node, 3 integration point */
    int section;
    // Total count of values. result computes it from hist, nval and nent; functions with an lrec
    // argument replace that product.
    int64_t lrec;
    int nval;
    int nent;
    int ids[3];
};

// Modes 5 and 6 have type codes of their own, the other modes share the plain ones. With dbl set,
// mode 5 gives 7 and mode 3 gives 4; without it they give 6 and 2.
int valueType(int dbl, int cplx)
{
    if (cplx == 5 || cplx == 6)
        return dbl ? 7 : 6;
    return dbl ? 4 : 2;
}

// Returns NULL when no dataset can be begun. The public functions store that in *dataset
// unchanged, so their callers must test it.
vdm_Dataset* define(const Spec& s)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
        return NULL;
    // Text for the name alone. The describe calls below get the original otherqual, so the section
    // added here does not reach them through that argument.
    char qualtext[VDM_NAME_MAX] = "";
    // snprintf cuts long text and still terminates it, so n below stays under the buffer size and
    // at least one byte remains for the append.
    if (s.otherqual)
        snprintf(qualtext, sizeof(qualtext), "%s", s.otherqual);
    // Sections 0 and -4 add no text to the name; other values are spelled out by vdm_QualString.
    if (s.section != 0 && s.section != -4)
    {
        char sec[64] = "";
        vdm_QualString(7, s.section, sec, 0.0);
        size_t n = strlen(qualtext);
        // The comma goes in only when text is already there: "A" with section text "B" gives
        // "A,B", without otherqual it is just "B".
        snprintf(qualtext + n, sizeof(qualtext) - n, "%s%s", n ? "," : "", sec);
    }
    char name[VDM_NAME_MAX];
    // The name builder learns only whether there is a history; the number of steps matters for
    // lrec alone.
    vdm_DatasetMakeName(s.hist != 0, s.prefix, s.nqual, s.qual, qualtext, s.imarker, s.enttype,
                        s.subtype, s.ids[0], s.ids[1], s.ids[2], name);
    // The choice rests on the node flag, not on enttype. Particle data, mode data and the Ent
    // functions leave the flag at 0 and so get the element description.
    if (s.node)
        vdm_DatasetDescribeNode(d, s.prefix, s.nqual, s.qual, s.otherqual, s.category, s.link,
                                s.nval);
    else
        vdm_DatasetDescribeElem(d, s.prefix, s.nqual, s.qual, s.otherqual, s.category,
                                s.structure, s.link, s.nval);
    // The shape is nval rows by nent columns, without the history steps. With 10 steps the
    // computed lrec is ten times rows times columns.
    vdm_DatasetDef(d, name, s.lrec, s.nval, s.nent, s.type);
    vdm_DatasetSetKind(d, s.prefix);
    // The last argument is true for modes 1 and 2 only. Specs from data have mode 0 and skip this
    // call.
    if (s.cplx != 0)
        vdm_DatasetSetComplex(d, s.cplx, s.cplx == 1 || s.cplx == 2);
    return d;
}

// Common start of the Spec for results and, through data, for data members. It leaves enttype,
// subtype, node, structure and section at 0; the public function has to set enttype afterwards,
// and the others where they apply.
Spec result(int hist, int prefix, int nqual, const int qual[], const char* otherqual, int dbl,
            int cplx, int category, int link, int nval, int nent, int id1, int id2, int id3)
{
    Spec s;
    memset(&s, 0, sizeof(s));
    s.hist = hist;
    s.prefix = prefix;
    s.nqual = nqual;
    s.qual = qual;
    s.otherqual = otherqual;
    s.type = valueType(dbl, cplx);
    s.cplx = cplx;
    // Only modes 3 and 4 mark the name as a complex part. data overwrites this with its own code.
    s.imarker = (cplx == 3 || cplx == 4) ? 1 : 0;
    s.category = category;
    s.link = link;
    s.nval = nval;
    s.nent = nent;
    // The cast comes before the multiplication, so the product is formed in 64 bits. hist 10, nval
    // 6 and nent 100 give 6000; hist 0 gives 600.
    s.lrec = (int64_t)(hist > 0 ? (int64_t)hist * nval : nval) * nent;
    s.ids[0] = id1;
    s.ids[1] = id2;
    s.ids[2] = id3;
    return s;
}

// Calls result with hist 0 and complex mode 0, so lrec is nval times nent and the type is 2 or 4.
// The marker, still 0 at that point, is then replaced by icode.
Spec data(int prefix, int nqual, const int qual[], const char* otherqual, int dbl, int icode,
          int category, int link, int nval, int nent, int id1, int id2, int id3)
{
    Spec s = result(0, prefix, nqual, qual, otherqual, dbl, 0, category, link, nval, nent, id1,
                    id2, id3);
    s.imarker = icode;
    return s;
}
} // namespace vdm_resultdefimpl

void vdm_DatasetDefResult(int hist, int prefix, int nqual, const int qual[],
                          const char* otherqual, int dbl, int cplx, int category, int linkflag,
                          int nval, int nent, int id1, int id2, int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::result(
        hist, prefix, nqual, qual, otherqual, dbl, cplx, category, linkflag, nval, nent, id1, id2, id3);
    s.enttype = 1;
    // Selects the node description in define, where link is read as a flag instead of a kind.
    s.node = 1;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefResultE(int hist, int prefix, int nqual, const int qual[],
                           const char* otherqual, int dbl, int cplx, int category, int linkkind,
                           int section, int nval, int nent, int id1, int id2, int id3,
                           vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::result(
        hist, prefix, nqual, qual, otherqual, dbl, cplx, category, linkkind, nval, nent, id1, id2, id3);
    // Subtype and structure stay 0: one column per element, with lrec taken from the computed
    // product.
    s.enttype = 4;
    s.section = section;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefResultEL(int hist, int prefix, int nqual, const int qual[],
                            const char* otherqual, int dbl, int cplx, int category, int linkkind,
                            int section, int64_t lrec, int nval, int nent, int id1, int id2,
                            int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::result(
        hist, prefix, nqual, qual, otherqual, dbl, cplx, category, linkkind, nval, nent, id1, id2, id3);
    s.enttype = 4;
    s.subtype = 1;
    s.structure = 2;
    s.section = section;
    // Replaces the computed product, history factor included. A caller with hist above 0 must
    // count the steps in lrec itself.
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefResultEIP(int hist, int prefix, int nqual, const int qual[],
                             const char* otherqual, int dbl, int cplx, int category,
                             int linkkind, int section, int64_t lrec, int nval, int nent, int id1,
                             int id2, int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::result(
        hist, prefix, nqual, qual, otherqual, dbl, cplx, category, linkkind, nval, nent, id1, id2, id3);
    s.enttype = 4;
    // Subtype 12 goes into the name and structure 3 into the description; both mark integration
    // point values and have to change together.
    s.subtype = 12;
    s.structure = 3;
    s.section = section;
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefResultEnt(int hist, int prefix, int nqual, const int qual[],
                             const char* otherqual, int enttype, int subtype, int dbl, int cplx,
                             int category, int linkkind, int64_t lrec, int nval, int nent,
                             int id1, int id2, int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::result(
        hist, prefix, nqual, qual, otherqual, dbl, cplx, category, linkkind, nval, nent, id1, id2, id3);
    // Entity type and subtype are passed through unchecked. Structure and section stay 0, so no
    // section text enters the name.
    s.enttype = enttype;
    s.subtype = subtype;
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefNodeData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int dbl, int icode, int category, int linkflag, int nval, int nent,
                            int id1, int id2, int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(
        prefix, nqual, qual, otherqual, dbl, icode, category, linkflag, nval, nent, id1, id2, id3);
    // Same entity type and node flag as vdm_DatasetDefResult, so both produce node names and node
    // descriptions.
    s.enttype = 1;
    s.node = 1;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefElemData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int dbl, int icode, int category, int linkkind, int section,
                            int nval, int nent, int id1, int id2, int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(
        prefix, nqual, qual, otherqual, dbl, icode, category, linkkind, nval, nent, id1, id2, id3);
    // Length stays nval times nent, as there is no lrec argument to replace it.
    s.enttype = 4;
    s.section = section;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefElemNodeData(int prefix, int nqual, const int qual[], const char* otherqual,
                                int dbl, int icode, int category, int linkkind, int section,
                                int64_t lrec, int nval, int nent, int id1, int id2, int id3,
                                vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(
        prefix, nqual, qual, otherqual, dbl, icode, category, linkkind, nval, nent, id1, id2, id3);
    s.enttype = 4;
    // Subtype 1 with structure 2 is the same pair vdm_DatasetDefResultEL uses for element node
    // values.
    s.subtype = 1;
    s.structure = 2;
    s.section = section;
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefElemIPData(int prefix, int nqual, const int qual[], const char* otherqual,
                              int dbl, int icode, int category, int linkkind, int section,
                              int64_t lrec, int nval, int nent, int id1, int id2, int id3,
                              vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(
        prefix, nqual, qual, otherqual, dbl, icode, category, linkkind, nval, nent, id1, id2, id3);
    s.enttype = 4;
    s.subtype = 12;
    s.structure = 3;
    s.section = section;
    // Taken as given; it is not compared with nval times nent.
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefEntData(int prefix, int nqual, const int qual[], const char* otherqual,
                           int enttype, int subtype, int dbl, int icode, int category,
                           int linkkind, int64_t lrec, int nval, int nent, int id1, int id2,
                           int id3, vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(
        prefix, nqual, qual, otherqual, dbl, icode, category, linkkind, nval, nent, id1, id2, id3);
    s.enttype = enttype;
    s.subtype = subtype;
    s.lrec = lrec;
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefParticleData(int prefix, int nqual, const int qual[], const char* otherqual,
                                int precision, int nval, int nent, int id1, int id2, int id3,
                                vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(prefix, nqual, qual, otherqual, 0, 0, 0,
                                                        0, nval, nent, id1, id2, id3);
    s.enttype = 13;
    // Overrides the type that data derived from dbl 0. Precision 1 gives 4, 0 gives 2 and -1 gives
    // 1.
    s.type = precision > 0 ? 4 : (precision < 0 ? 1 : 2);
    *dataset = vdm_resultdefimpl::define(s);
}

void vdm_DatasetDefModeData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int type, int nval, int nent, int id1, int id2, int id3,
                            vdm_Dataset** dataset)
{
    vdm_resultdefimpl::Spec s = vdm_resultdefimpl::data(prefix, nqual, qual, otherqual, 0, 0, 0,
                                                        0, nval, nent, id1, id2, id3);
    s.enttype = 14;
    // The caller's type code is used as it is, replacing the single precision default from data.
    s.type = type;
    *dataset = vdm_resultdefimpl::define(s);
}

// *dataset is written before the null test, so the caller sees NULL on failure. id is the only
// identifier in the name; the other two are passed as 0.
void vdm_DatasetDefMatrix(int prefix, int nqual, const int qual[], int order, int type,
                          int sparse, int64_t nstored, int datatype, int id,
                          vdm_Dataset** dataset)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    *dataset = d;
    if (!d)
        return;
    char name[VDM_NAME_MAX];
    vdm_DatasetMakeName(0, prefix, nqual, qual, NULL, 0, 10, 0, id, 0, 0, name);
    // Widened so that the products below do not overflow int: order 50000 squared is 2500000000,
    // above the 32-bit limit.
    int64_t n = order;
    if (datatype == 7)
    {
        // Full storage keeps one triangle with the diagonal: order 4 gives 4 * 5 / 2 = 10 values.
        // Sparse storage takes the caller's count. Rows and columns are the order in both cases.
        vdm_DatasetDef(d, name, sparse ? nstored : n * (n + 1) / 2, order, order, type);
        vdm_DatasetAddAttributec(d, "DataType", "SymmetricMatrix");
        vdm_DatasetAddAttributec(d, "Structure", sparse ? "SparseLowerTriangle" : "LowerTriangle");
    }
    else if (datatype == 8)
    {
        vdm_DatasetDef(d, name, n * n, order, order, type);
        vdm_DatasetAddAttributec(d, "DataType", "UnsymmeticMatrix");
        if (sparse)
            vdm_DatasetAddAttributec(d, "Structure", "Sparse");
    }
    else
    {
        // Any other datatype is laid out as a vector, one row with order columns, and its type
        // name becomes the attribute text.
        char text[VDM_NAME_MAX];
        vdm_DataTypeName(datatype, text);
        vdm_DatasetDef(d, name, n, 1, order, type);
        vdm_DatasetAddAttributec(d, "DataType", text);
    }
    vdm_DatasetSetKind(d, prefix);
}
