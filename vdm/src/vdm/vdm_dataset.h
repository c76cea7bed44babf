/* vdm_dataset.h - one named array of a library: its name (parsed into its
 * parts when set), sizes, data type, kind code, attributes, integer
 * parameters and two attached pointers the dataset does not own.
 */
#ifndef VDM_DATASET_H
#define VDM_DATASET_H

#include "vdm_nametab.h"

#include <stdint.h>

#ifndef SYS_NODATATYPE
#define SYS_NODATATYPE 0
#endif
#ifndef SYS_INTEGER
#define SYS_INTEGER 1
#endif
#ifndef SYS_SINGLE
#define SYS_SINGLE 2
#endif
#ifndef SYS_TEXT
#define SYS_TEXT 3
#endif
#ifndef SYS_DOUBLE
#define SYS_DOUBLE 4
#endif
#ifndef SYS_COMPLEX
#define SYS_COMPLEX 6
#endif
#ifndef SYS_DOUBLECOMPLEX
#define SYS_DOUBLECOMPLEX 7
#endif

/* Bytes one value of a dataset data type occupies: 4 for SYS_INTEGER,
   SYS_SINGLE and SYS_TEXT (four characters a value), 8 for SYS_DOUBLE and
   SYS_COMPLEX (two singles), 16 for SYS_DOUBLECOMPLEX, 0 for
   SYS_NODATATYPE, which carries no values, and -1 for any other code. */
int vdm_DataTypeSize(int type);

/* first word of a dataset stream record */
#define VDM_KIT_VERSION 447

struct vdm_Attribute;
struct vsy_List;
struct vsy_RegExp;

typedef struct vdm_Dataset
{
    int ierr;
    char* name;
    int64_t lrec;
    int nrow;
    int ncol;
    int type;
    int kind;
    int numatt;
    struct vsy_List* attlist;
    /* parts of the name */
    char* prefixtext;
    int hist;
    int prefix;
    int nqual;
    int qual[VDM_MAXQUAL];
    char* otherqual;
    int imag;
    int section;
    char* middle;
    int enttype;
    int subtype;
    int ids[3];
    struct vsy_RegExp* regexp;
    int numint;
    int* ints;
    void* object;
    void* libobject;
} vdm_Dataset;

typedef void (*vdm_FreeFunc)(void* object);

vdm_Dataset* vdm_DatasetBegin(void);
void vdm_DatasetInit(vdm_Dataset* p);
void vdm_DatasetTerm(vdm_Dataset* p);
void vdm_DatasetEnd(vdm_Dataset* p);
int vdm_DatasetError(vdm_Dataset* p);
void vdm_DatasetDef(vdm_Dataset* p, const char* name, int64_t lrec, int nrow, int ncol, int type);
void vdm_DatasetSetName(vdm_Dataset* p, const char* name);
void vdm_DatasetGetName(const vdm_Dataset* p, char* name);
void vdm_DatasetInq(const vdm_Dataset* p, char* name, int64_t* lrec, int* nrow, int* ncol,
                    int* type);
void vdm_DatasetInq32(const vdm_Dataset* p, char* name, int* lrec, int* nrow, int* ncol,
                      int* type);
void vdm_DatasetSetSize(vdm_Dataset* p, int64_t lrec, int nrow, int ncol);
void vdm_DatasetSetLenRec(vdm_Dataset* p, int64_t lrec);
void vdm_DatasetLenRec(const vdm_Dataset* p, int64_t* lrec);
void vdm_DatasetLenRec32(const vdm_Dataset* p, int* lrec);
void vdm_DatasetNumRow(const vdm_Dataset* p, int* nrow);
void vdm_DatasetNumCol(const vdm_Dataset* p, int* ncol);
void vdm_DatasetSetType(vdm_Dataset* p, int type);
void vdm_DatasetType(const vdm_Dataset* p, int* type);
void vdm_DatasetSetKind(vdm_Dataset* p, int kind);
void vdm_DatasetKind(const vdm_Dataset* p, int* kind);
void vdm_DatasetCopy(vdm_Dataset* p, const vdm_Dataset* from);
void vdm_DatasetPrint(const vdm_Dataset* p);

void vdm_DatasetAddAttribute(vdm_Dataset* p, struct vdm_Attribute* att);
void vdm_DatasetNumAttribute(const vdm_Dataset* p, int* num);
void vdm_DatasetGetAttribute(vdm_Dataset* p, int index, struct vdm_Attribute** att);
void vdm_DatasetSearchAttribute(vdm_Dataset* p, const char* name, int maximum, int indices[],
                                int* count);
void vdm_DatasetGetDataType(vdm_Dataset* p, char* text, int* code);
void vdm_DatasetGetContents(vdm_Dataset* p, char* text);
void vdm_DatasetGetModel(vdm_Dataset* p, char* text);
void vdm_DatasetGetDescription(vdm_Dataset* p, char* text);
void vdm_DatasetGetComplex(vdm_Dataset* p, int* code);

void vdm_DatasetNameQual(const vdm_Dataset* p, char* base, int* id1, int* id2, int* id3);
void vdm_DatasetEntType(const vdm_Dataset* p, int* enttype, int* subtype);
void vdm_DatasetIds(const vdm_Dataset* p, int* id1, int* id2, int* id3);
void vdm_DatasetResultType(vdm_Dataset* p, int* type);
void vdm_DatasetHist(const vdm_Dataset* p, int* hist);
void vdm_DatasetImag(const vdm_Dataset* p, int* imag);
void vdm_DatasetSection(vdm_Dataset* p, int* section);
void vdm_DatasetMiddle(const vdm_Dataset* p, char* middle);
void vdm_DatasetQual(const vdm_Dataset* p, int* nqual, int qual[], char* otherqual);
void vdm_DatasetQualStrings(vdm_Dataset* p, int ith, char* name, char* text);
/* Up to 13 named qualifiers. */
void vdm_DatasetQualValues(const vdm_Dataset* p, int* num, int kinds[], int types[],
                           int ivalues[], float fvalues[]);
void vdm_DatasetInqParts(vdm_Dataset* p, char* prefixtext, int* resulttype, int* hist,
                         int* nqual, int qual[], char* otherqual, int* imag, int* section,
                         char* middle, int* enttype, int* subtype, int* id1, int* id2, int* id3);

void vdm_DatasetSetInt(vdm_Dataset* p, int nint, int value);
void vdm_DatasetGetInt(vdm_Dataset* p, int nint, int* value);
void vdm_DatasetSetObject(vdm_Dataset* p, void* object);
void vdm_DatasetGetObject(const vdm_Dataset* p, void** object);
void vdm_DatasetFreeObject(vdm_Dataset* p, vdm_FreeFunc func);
void vdm_DatasetSetLibObject(vdm_Dataset* p, void* object);
void vdm_DatasetGetLibObject(const vdm_Dataset* p, void** object);
void vdm_DatasetFreeLibObject(vdm_Dataset* p, vdm_FreeFunc func);

/* Header record: 447, name length n with terminator, name, 64-bit record
   length, rows, columns, data type; n + 28 bytes. */
void vdm_DatasetStreamSize(const vdm_Dataset* p, int* size);
void vdm_DatasetStreamSave(const vdm_Dataset* p, void* buffer);
/* Reads a record from at most nbytes bytes; a name length outside 1..256,
   a name without its terminator or a record longer than nbytes is refused. */
void vdm_DatasetStreamLoad(vdm_Dataset* p, const void* buffer, int64_t nbytes);

#endif
