/*
 * Builds the descriptive texts and names that go with datasets and attaches them as attributes.
 * For a dataset, values pass through one helper that creates an attribute, fills it and hands it
 * over; for a data function, a parallel helper defines the attribute by dataset index and then
 * sets its value. The describe functions combine these steps for node and element results, adding
 * contents, data type and link attributes. A separate group only composes strings: qualifier
 * lists, short names with location and ids, and the name of the imaginary partner. Apart from the
 * data type setter, the dataset functions append without looking for an existing attribute of the
 * same name.
 */
#include "vdm_describe.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vut_string.h"

#include <stdio.h>
#include <string.h>

namespace vdm_describeimpl
{
// Length and type are defined before the value is set, since the value is passed as a bare
// pointer. If the definition fails, the attribute is ended here and the dataset stays unchanged;
// otherwise it passes to the dataset, which ends it later. A second attribute of the same name
// lands behind the first, and single-match lookups such as vdm_DatasetGetContents keep finding the
// first.
void addAttribute(vdm_Dataset* p, const char* name, int length, int type, const void* value)
{
    vdm_Attribute* a = vdm_AttributeBegin();
    if (!a)
        return;
    vdm_AttributeDef(a, name, length, type);
    if (vdm_AttributeError(a))
    {
        vdm_AttributeEnd(a);
        return;
    }
    vdm_AttributeSetValue(a, value);
    vdm_DatasetAddAttribute(p, a);
}

// Shared by the dataset and data function versions, so both get the same wording. The text buffer
// must hold VDM_NAME_MAX bytes, because the mode suffix is appended within that limit.
void contentsText(int prefix, int nqual, const int qual[], const char* otherqual, int category,
                  char* text)
{
    vdm_DatasetContentsText(prefix, nqual, qual, otherqual, text);
    // Only categories 1 and 2 get the suffix; other non-zero ones appear just in the Category
    // attribute that the callers add.
    if (category == 1 || category == 2)
    {
        char cat[32];
        vdm_CategoryName(category, cat);
        size_t n = strlen(text);
        snprintf(text + n, VDM_NAME_MAX - n, " - %s mode", cat);
    }
}

/* Cuts to the VDM_NAME_MAX bytes of a name buffer. */
void copyCut(char* dst, const char* src)
{
    size_t n = strlen(src);
    if (n >= VDM_NAME_MAX)
        n = VDM_NAME_MAX - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Joins prefix label, qualifier part, section text, location and ids, in that order. The part may
// be null, but middle and loc must be strings.
void shortName(int prefix, int n, const char* part, const char* middle, const char* loc,
               int id1, int id2, int id3, char* text)
{
    char label[VDM_NAME_MAX];
    vdm_DatasetPrefixLabel(prefix, n, label);
    char body[VDM_NAME_MAX * 2];
    snprintf(body, sizeof(body), "%s%s%s%s", label, part ? part : "", middle, loc);
    char ids[48] = "";
    // The highest non-zero id decides how many are written, so zeros before it are kept: ids 1, 0,
    // 3 give ":1:0:3", ids 1, 2, 0 give ":1:2", and three zeros give nothing.
    if (id3)
        snprintf(ids, sizeof(ids), ":%-d:%-d:%-d", id1, id2, id3);
    else if (id2)
        snprintf(ids, sizeof(ids), ":%-d:%-d", id1, id2);
    else if (id1)
        snprintf(ids, sizeof(ids), ":%-d", id1);
    size_t len = strlen(body);
    snprintf(body + len, sizeof(body) - len, "%s", ids);
    // The working buffer is twice the name size, so the cut happens once, at the end; a very long
    // part can push the ids out of the result.
    copyCut(text, body);
}
} // namespace vdm_describeimpl

// The length includes the terminator and 3 is the text type, the one the text getters of a dataset
// accept. The text must not be null, but may be empty.
void vdm_DatasetAddAttributec(vdm_Dataset* p, const char* name, const char* text)
{
    vdm_describeimpl::addAttribute(p, name, (int)strlen(text) + 1, 3, text);
}

void vdm_DatasetAddAttributeiv(vdm_Dataset* p, const char* name, int length, const int values[])
{
    vdm_describeimpl::addAttribute(p, name, length, 1, values);
}

void vdm_DatasetAddAttributefv(vdm_Dataset* p, const char* name, int length,
                               const float values[])
{
    vdm_describeimpl::addAttribute(p, name, length, 2, values);
}

void vdm_DatasetSetDescription(vdm_Dataset* p, int group, const char* text)
{
    char model[64] = "";
    vdm_ModelGroupName(group, model);
    vdm_DatasetAddAttributec(p, "Model", model);
    vdm_DatasetAddAttributec(p, "Description", text);
}

// Adds Contents in every case and Category only when it is not 0.
void vdm_DatasetSetContents(vdm_Dataset* p, int prefix, int nqual, const int qual[],
                            const char* otherqual, int category)
{
    char text[VDM_NAME_MAX];
    vdm_describeimpl::contentsText(prefix, nqual, qual, otherqual, category, text);
    vdm_DatasetAddAttributec(p, "Contents", text);
    if (category != 0)
    {
        char cat[32];
        vdm_CategoryName(category, cat);
        vdm_DatasetAddAttributec(p, "Category", cat);
    }
}

// Like vdm_DatasetSetContents, but starts from the qualifier part of a name instead of qualifier
// codes. The text inside the brackets is used as it stands.
void vdm_DatasetSetContentsName(vdm_Dataset* p, const char* part, int prefix, int category)
{
    char text[VDM_NAME_MAX] = "";
    bool haspart = part && part[0];
    // An unknown prefix adds no text when there is a part to show; with no part, its prefix text
    // is used so that Contents still has a source.
    if (!(prefix == VDM_PREFIX_UNKNOWN && haspart))
        vdm_DatasetPrefixText(prefix, text);
    // Finds the closing bracket of ".[...]" or ".[...].I". For ".[MAX]" end is 5 and for
    // ".[MAX].I" it is also 5, so both copy the three characters after the opening ".[". A part of
    // any other form adds nothing.
    if (haspart && strncmp(part, ".[", 2) == 0)
    {
        size_t len = strlen(part);
        size_t end = 0;
        if (len >= 3 && part[len - 1] == ']')
            end = len - 1;
        else if (len >= 5 && strcmp(part + len - 3, "].I") == 0)
            end = len - 3;
        // Empty brackets put end at 2, which leaves nothing to copy and would otherwise add a
        // stray space.
        if (end > 2)
        {
            size_t n = strlen(text);
            snprintf(text + n, VDM_NAME_MAX - n, "%s%.*s", n ? " " : "", (int)(end - 2), part + 2);
        }
    }
    if (category == 1 || category == 2)
    {
        char cat[32];
        vdm_CategoryName(category, cat);
        size_t n = strlen(text);
        snprintf(text + n, VDM_NAME_MAX - n, " - %s mode", cat);
    }
    vdm_DatasetAddAttributec(p, "Contents", text);
    if (category != 0)
    {
        char cat[32];
        vdm_CategoryName(category, cat);
        vdm_DatasetAddAttributec(p, "Category", cat);
    }
}

// Derives the data type from the prefix and the number of values per entry, and stores its name
// rather than the code; vdm_DatasetGetDataType turns the name back into a code.
void vdm_DatasetAddDataType(vdm_Dataset* p, int prefix, int nval)
{
    int code = 0;
    vdm_DataTypeForValues(prefix, nval, &code);
    char text[VDM_NAME_MAX];
    vdm_DataTypeName(code, text);
    vdm_DatasetAddAttributec(p, "DataType", text);
}

// Replaces the first DataType attribute in place, so its index does not change, or adds one if
// there is none.
void vdm_DatasetSetDataType(vdm_Dataset* p, int code)
{
    char text[VDM_NAME_MAX];
    vdm_DataTypeName(code, text);
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(p, "DataType", 1, &index, &count);
    if (count == 0)
    {
        vdm_DatasetAddAttributec(p, "DataType", text);
        return;
    }
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(p, index, &a);
    if (!a)
        return;
    // Redefined before the value is set, because the new type name can differ in length from the
    // old one.
    vdm_AttributeDef(a, "DataType", (int)strlen(text) + 1, 3);
    vdm_AttributeSetValue(a, text);
}

void vdm_DatasetDescribeNode(vdm_Dataset* p, int prefix, int nqual, const int qual[],
                             const char* otherqual, int category, int linkflag, int nval)
{
    vdm_DatasetSetContents(p, prefix, nqual, qual, otherqual, category);
    vdm_DatasetAddDataType(p, prefix, nval);
    int code = 0;
    // Worked out again because vdm_DatasetAddDataType does not return its code.
    vdm_DataTypeForValues(prefix, nval, &code);
    // The coordinate system link is added only when asked for, for more than one value per entry
    // and a data type code below 10.
    if (linkflag && nval > 1 && code < 10)
        vdm_DatasetAddAttributec(p, "Link.Cid", "DOF.CID.N");
}

// Same course as the node version, but linkkind chooses between two link targets and structure
// adds the layout of the values. A linkkind other than 1 or 2, or a structure other than 2 or 3,
// adds nothing.
void vdm_DatasetDescribeElem(vdm_Dataset* p, int prefix, int nqual, const int qual[],
                             const char* otherqual, int category, int structure, int linkkind,
                             int nval)
{
    vdm_DatasetSetContents(p, prefix, nqual, qual, otherqual, category);
    vdm_DatasetAddDataType(p, prefix, nval);
    int code = 0;
    vdm_DataTypeForValues(prefix, nval, &code);
    if (nval > 1 && code <= 9)
    {
        if (linkkind == 1)
            vdm_DatasetAddAttributec(p, "Link.Cid", "ERS.CID.E");
        else if (linkkind == 2)
            vdm_DatasetAddAttributec(p, "Link.Cid", "EMT.CID.E");
    }
    if (structure == 2)
        vdm_DatasetAddAttributec(p, "Structure", "ElementNode");
    else if (structure == 3)
        vdm_DatasetAddAttributec(p, "Structure", "ElementIP");
}

// Null or empty texts are skipped, so no blank title attributes are created.
void vdm_DatasetSetTitles(vdm_Dataset* p, const char* title, const char* subtitle,
                          const char* label, const char* sublabel)
{
    if (title && title[0])
        vdm_DatasetAddAttributec(p, "Title", title);
    if (subtitle && subtitle[0])
        vdm_DatasetAddAttributec(p, "Subtitle", subtitle);
    if (label && label[0])
        vdm_DatasetAddAttributec(p, "Label", label);
    if (sublabel && sublabel[0])
        vdm_DatasetAddAttributec(p, "Sublabel", sublabel);
}

// Number 0 gives the plain name "Label", the same one vdm_DatasetSetTitles uses; 2 gives "Label2".
// Blank text adds nothing.
void vdm_DatasetSetLabel(vdm_Dataset* p, int n, const char* text)
{
    if (!text || !text[0])
        return;
    char name[32];
    if (n == 0)
        strcpy(name, "Label");
    else
        snprintf(name, sizeof(name), "Label%d", n);
    vdm_DatasetAddAttributec(p, name, text);
}

void vdm_DatasetSetSubtitle(vdm_Dataset* p, int n, const char* text)
{
    if (!text || !text[0])
        return;
    char name[32];
    if (n == 0)
        strcpy(name, "Subtitle");
    else
        snprintf(name, sizeof(name), "Subtitle%d", n);
    vdm_DatasetAddAttributec(p, name, text);
}

// Unlike labels, the number is written even when it is 0, giving "Scalar0", and empty text is
// stored too.
void vdm_DatasetAddScalarName(vdm_Dataset* p, int n, const char* text)
{
    char name[VDM_NAME_MAX];
    snprintf(name, sizeof(name), "Scalar%d", n);
    vdm_DatasetAddAttributec(p, name, text);
}

// Mode 0 adds nothing, not even the link. The link is built from the dataset's current name, so
// the name must be set before this call.
void vdm_DatasetSetComplex(vdm_Dataset* p, int mode, int linkflag)
{
    if (mode == 0)
        return;
    char text[32];
    vdm_ComplexName(mode, text);
    vdm_DatasetAddAttributec(p, "Complex", text);
    if (linkflag)
    {
        char name[VDM_NAME_MAX];
        vdm_DatasetImagName(p, name);
        vdm_DatasetAddAttributec(p, "Link.Complex", name);
    }
}

void vdm_DatasetSetStrainType(vdm_Dataset* p, int code)
{
    if (code == 1)
        vdm_DatasetAddAttributec(p, "StrainType", "Tensor");
    else if (code == 2)
        vdm_DatasetAddAttributec(p, "StrainType", "Engineering");
}

void vdm_DatasetSetDataSource(vdm_Dataset* p, const char* text)
{
    if (text && text[0])
        vdm_DatasetAddAttributec(p, "DataSource", text);
}

// Inserts ".I" after the first component of the name and its bracketed qualifiers. "DIS.N:1"
// becomes "DIS.I.N:1", and "DIS.[MAX].N" becomes "DIS.[MAX].I.N". A name without a dot gets ".I"
// at its end, and a dataset without a name gives an empty string. The caller's buffer must hold
// VDM_NAME_MAX bytes.
void vdm_DatasetImagName(const vdm_Dataset* p, char* name)
{
    name[0] = '\0';
    const char* s = p->name;
    if (!s)
        return;
    // A leading "HIST." is not the component to mark: skipping it turns "HIST.DIS.N" into
    // "HIST.DIS.I.N" instead of "HIST.I.DIS.N".
    size_t start = strncmp(s, "HIST.", 5) == 0 ? 5 : 0;
    const char* dot = strchr(s + start, '.');
    size_t cut;
    if (!dot)
        cut = strlen(s);
    else if (dot[1] == '[')
    {
        // The next dot is looked for only after the closing bracket, so a dot inside the
        // qualifiers, as in a decimal value, does not split them.
        const char* close = strchr(dot, ']');
        const char* after = close ? strchr(close, '.') : NULL;
        cut = after ? (size_t)(after - s) : strlen(s);
    }
    else
        cut = (size_t)(dot - s);
    snprintf(name, VDM_NAME_MAX, "%.*s.I%s", (int)cut, s, s + cut);
}

// Creates, defines and files a dataset in one step. The kind is set before the library receives
// it, and acceptance is judged by whether the library's count changed. The caller gets either a
// dataset held by the library or null.
void vdm_LibraryNewDataset(vdm_Library* lib, int kind, const char* name, int64_t lrec, int nrow,
                           int ncol, int type, vdm_Dataset** dataset)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    *dataset = d;
    if (!d)
        return;
    vdm_DatasetDef(d, name, lrec, nrow, ncol, type);
    vdm_DatasetSetKind(d, kind);
    /* a dataset the library refuses (of no length, say) stays ours to free */
    const int before = lib->numdataset;
    vdm_LibraryAppendDataset(lib, d);
    if (lib->numdataset == before)
    {
        vdm_DatasetEnd(d);
        *dataset = NULL;
    }
}

// For text the length passed in is ignored and taken from the string, which is why the callers
// below pass 0; value must then be a terminated string.
void vdm_DataFunAddAttribute(vdm_DataFun* df, int idst, const char* name, int length, int type,
                             const void* value)
{
    if (type == 3)
        length = (int)strlen((const char*)value) + 1;
    // Stays -1 if the definition yields no index, and then no value is set.
    int iatt = -1;
    vdm_DataFunDefAttribute(df, idst, name, length, type, &iatt);
    if (iatt >= 0)
        vdm_DataFunSetAttVal(df, idst, iatt, value);
}

void vdm_DataFunSetDescription(vdm_DataFun* df, int idst, int group, const char* text)
{
    char model[64] = "";
    vdm_ModelGroupName(group, model);
    vdm_DataFunAddAttribute(df, idst, "Model", 0, 3, model);
    vdm_DataFunAddAttribute(df, idst, "Description", 0, 3, text);
}

void vdm_DataFunSetContents(vdm_DataFun* df, int idst, int prefix, int nqual, const int qual[],
                            const char* otherqual, int category)
{
    char text[VDM_NAME_MAX];
    vdm_describeimpl::contentsText(prefix, nqual, qual, otherqual, category, text);
    vdm_DataFunAddAttribute(df, idst, "Contents", 0, 3, text);
    if (category != 0)
    {
        char cat[32];
        vdm_CategoryName(category, cat);
        vdm_DataFunAddAttribute(df, idst, "Category", 0, 3, cat);
    }
}

// Writes the qualifiers in the bracketed form that vdm_DatasetSetContentsName reads. Table names A
// and B with an otherqual of "X=1" give ".[A,B,X=1]", and iflag adds ".I" after the bracket. With
// nothing to list, the result is empty or just ".I".
void vdm_DatasetQualList(int nqual, const int qual[], const char* otherqual, int iflag,
                         char* text)
{
    char buf[VDM_NAME_MAX * 2] = "";
    size_t n = 0;
    int written = 0;
    for (int i = 0; i < nqual; i++)
    {
        // Codes outside the qualifier table are skipped without counting as written, so they leave
        // no empty place between commas.
        if (qual[i] < 0 || qual[i] >= VDM_NUMQUAL)
            continue;
        n += snprintf(buf + n, sizeof(buf) - n, "%s%s", written++ ? "," : ".[",
                      vdm_QualTable[qual[i]].name);
        // snprintf returns the length it would have needed, so n can pass the end of the buffer
        // when text is cut. Pulling it back keeps sizeof(buf) - n from wrapping to a huge unsigned
        // size.
        if (n >= sizeof(buf))
            n = sizeof(buf) - 1;
    }
    if (otherqual && otherqual[0])
    {
        n += snprintf(buf + n, sizeof(buf) - n, "%s%s", written++ ? "," : ".[", otherqual);
        if (n >= sizeof(buf))
            n = sizeof(buf) - 1;
    }
    if (written)
        n += snprintf(buf + n, sizeof(buf) - n, "]");
    if (n >= sizeof(buf))
        n = sizeof(buf) - 1;
    if (iflag)
        snprintf(buf + n, sizeof(buf) - n, ".I");
    vdm_describeimpl::copyCut(text, buf);
}

void vdm_DatasetShortNameN(int prefix, int n, const char* part, int id1, int id2, int id3,
                           char* text)
{
    vdm_describeimpl::shortName(prefix, n, part, "", ".N", id1, id2, id3, text);
}

void vdm_DatasetShortNamePCL(int prefix, int n, const char* part, int id1, int id2, int id3,
                             char* text)
{
    vdm_describeimpl::shortName(prefix, n, part, "", ".PCL", id1, id2, id3, text);
}

// Positive sections are written by number, as ".SEC.2", and -1 to -3 by name; 0 and other negative
// values add no section text.
void vdm_DatasetShortNameE(int prefix, int n, int section, int elflag, const char* part,
                           int id1, int id2, int id3, char* text)
{
    // Large enough for ".SEC.", the ten digits of the largest int and the terminator.
    char sec[17] = "";
    if (section > 0)
        snprintf(sec, sizeof(sec), ".SEC.%d", section);
    else if (section == -1)
        strcpy(sec, ".SEC.BOT");
    else if (section == -2)
        strcpy(sec, ".SEC.TOP");
    else if (section == -3)
        strcpy(sec, ".SEC.MID");
    vdm_describeimpl::shortName(prefix, n, part, sec, elflag ? ".EL" : ".E", id1, id2, id3, text);
}

// Compares the text, including case, with each prefix text shortened by the same call with a limit
// of 4. Where several prefixes shorten alike, the lowest table index wins; without a match the
// code stays -1.
void vdm_DatasetShortPrefix(const char* text, int* code)
{
    *code = -1;
    char s[VDM_NAME_MAX];
    for (int i = 0; i < VDM_NUMPREFIX; i++)
    {
        vut_copyShorten(vdm_PrefixTable[i].text, 4, s);
        if (strcmp(s, text) == 0)
        {
            *code = i;
            return;
        }
    }
}
