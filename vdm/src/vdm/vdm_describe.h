/* vdm_describe.h - description attributes of datasets ("Contents",
 * "Category", "DataType", "Structure", "Model", "Link.*", titles ...) added
 * to a dataset or, through a reader's function table, to a dataset of an
 * open writable reader; and the compact short names.
 */
#ifndef VDM_DESCRIBE_H
#define VDM_DESCRIBE_H

#include <stdint.h>

/* Declares three sets of calls that differ in how they reach their target: through a dataset
   pointer, through a vdm_DataFun with the dataset index idst, or, for the short names, through
   plain numbers and a caller's text buffer. All of them return void, so a caller gets no status
   from the call itself. The structs are only declared here because the prototypes need nothing but
   pointers to them. */
struct vdm_Dataset;
struct vdm_Library;
struct vdm_DataFun;

void vdm_DatasetAddAttributec(struct vdm_Dataset* p, const char* name, const char* text);
/* The array carries no size of its own, so length must not exceed the number of ints behind
   values; the float form below has the same rule. */
void vdm_DatasetAddAttributeiv(struct vdm_Dataset* p, const char* name, int length,
                               const int values[]);
void vdm_DatasetAddAttributefv(struct vdm_Dataset* p, const char* name, int length,
                               const float values[]);
void vdm_DatasetSetDescription(struct vdm_Dataset* p, int group, const char* text);
/* The nqual argument is the count for qual, and otherqual is a separate string beside that list. */
void vdm_DatasetSetContents(struct vdm_Dataset* p, int prefix, int nqual, const int qual[],
                            const char* otherqual, int category);
void vdm_DatasetSetContentsName(struct vdm_Dataset* p, const char* part, int prefix,
                                int category);
void vdm_DatasetAddDataType(struct vdm_Dataset* p, int prefix, int nval);
void vdm_DatasetSetDataType(struct vdm_Dataset* p, int code);
void vdm_DatasetDescribeNode(struct vdm_Dataset* p, int prefix, int nqual, const int qual[],
                             const char* otherqual, int category, int linkflag, int nval);
/* Differs from the node form in taking structure and linkkind where that one takes linkflag. All
   are plain ints, so the compiler does not notice swapped arguments. */
void vdm_DatasetDescribeElem(struct vdm_Dataset* p, int prefix, int nqual, const int qual[],
                             const char* otherqual, int category, int structure, int linkkind,
                             int nval);
void vdm_DatasetSetTitles(struct vdm_Dataset* p, const char* title, const char* subtitle,
                          const char* label, const char* sublabel);
void vdm_DatasetSetLabel(struct vdm_Dataset* p, int n, const char* text);
void vdm_DatasetSetSubtitle(struct vdm_Dataset* p, int n, const char* text);
void vdm_DatasetAddScalarName(struct vdm_Dataset* p, int n, const char* text);
void vdm_DatasetSetComplex(struct vdm_Dataset* p, int mode, int linkflag);
void vdm_DatasetSetStrainType(struct vdm_Dataset* p, int code);
void vdm_DatasetSetDataSource(struct vdm_Dataset* p, const char* text);
/* The name with ".I" after its prefix and qualifier list (VDM_NAME_MAX bytes). */
void vdm_DatasetImagName(const struct vdm_Dataset* p, char* name);
void vdm_LibraryNewDataset(struct vdm_Library* lib, int kind, const char* name, int64_t lrec,
                           int nrow, int ncol, int type, struct vdm_Dataset** dataset);

/* The value is untyped, so type and length are all that tell how to read it and must match the
   caller's buffer. */
void vdm_DataFunAddAttribute(struct vdm_DataFun* df, int idst, const char* name, int length,
                             int type, const void* value);
void vdm_DataFunSetDescription(struct vdm_DataFun* df, int idst, int group, const char* text);
void vdm_DataFunSetContents(struct vdm_DataFun* df, int idst, int prefix, int nqual,
                            const int qual[], const char* otherqual, int category);

/* Short names; texts hold VDM_NAME_MAX bytes. */
void vdm_DatasetQualList(int nqual, const int qual[], const char* otherqual, int iflag,
                         char* text);
/* Same parameter list as the PCL form below, so a call to the wrong one still compiles. */
void vdm_DatasetShortNameN(int prefix, int n, const char* part, int id1, int id2, int id3,
                           char* text);
void vdm_DatasetShortNamePCL(int prefix, int n, const char* part, int id1, int id2, int id3,
                             char* text);
/* The section and elflag arguments come between n and part, which shifts the later arguments
   against the two forms above. */
void vdm_DatasetShortNameE(int prefix, int n, int section, int elflag, const char* part,
                           int id1, int id2, int id3, char* text);
void vdm_DatasetShortPrefix(const char* text, int* code);

#endif
