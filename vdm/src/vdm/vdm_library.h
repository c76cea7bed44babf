/* vdm_library.h - the table of contents of one opened file: its path, its
 * library type and its numbered datasets, which it owns. Datasets are found
 * by index, by exact name (through a name dictionary) or by pattern.
 */
#ifndef VDM_LIBRARY_H
#define VDM_LIBRARY_H

#include <stdint.h>

#define VDM_LIBRARY_PATHMAX 1024
#define VDM_NUMLIBTYPE 59

struct vdm_Dataset;
struct vsy_List;
struct vsy_IntDict;
struct vsy_RegExp;
struct vsy_HashTable;

typedef struct vdm_Library
{
    int ierr;
    char path[VDM_LIBRARY_PATHMAX];
    int type;
    int numdataset;
    struct vsy_List* list;
    /* name -> index + 1, or -1 for a name stored more than once */
    struct vsy_IntDict* dict;
    struct vsy_RegExp* regexp;
    /* the further files the library's reader reads, or reads when a
       dataset is read, beside its path: the members of a family, the files
       a deck includes, the files appended to it; each once */
    char (*files)[VDM_LIBRARY_PATHMAX];
    int numfile, filecap;
} vdm_Library;

typedef void (*vdm_LibraryFreeFunc)(void* object);

vdm_Library* vdm_LibraryBegin(void);
void vdm_LibraryInit(vdm_Library* p);
void vdm_LibraryTerm(vdm_Library* p);
void vdm_LibraryEnd(vdm_Library* p);
int vdm_LibraryError(vdm_Library* p);
void vdm_LibraryDef(vdm_Library* p, const char* path, int type);
void vdm_LibraryInq(const vdm_Library* p, char* path, int* type);
void vdm_LibraryPrint(const vdm_Library* p);
/* A further file the library is read from; the library's own path, an
   empty path and a path listed already are passed over. The list is emptied
   by vdm_LibraryDef. */
void vdm_LibraryAddFile(vdm_Library* p, const char* path);
/* The path and the further files of another library (a sub-library, an
   appended file's library), as further files of this one. */
void vdm_LibraryAddFilesOf(vdm_Library* p, const vdm_Library* other);
int vdm_LibraryNumFile(const vdm_Library* p, int* num);
/* File i (0-based) into path (VDM_LIBRARY_PATHMAX bytes); an empty text
   for an index outside the list. */
void vdm_LibraryInqFile(const vdm_Library* p, int i, char* path);
/* Text of a library type code as the table of contents prints it. */
const char* vdm_LibraryTypeText(int type);

/* A dataset already stored at idst is ended. */
void vdm_LibraryAddDataset(vdm_Library* p, int idst, struct vdm_Dataset* dataset);
void vdm_LibraryAppendDataset(vdm_Library* p, struct vdm_Dataset* dataset);
int vdm_LibraryNumDataset(const vdm_Library* p, int* num);
void vdm_LibraryGetDataset(vdm_Library* p, int idst, struct vdm_Dataset** dataset);
void vdm_LibrarySearchDataset(vdm_Library* p, const char* pattern, int maximum, int indices[],
                              int* count);
void vdm_LibraryTOC(vdm_Library* p, const char* pattern, int mode);

/* The four queries leave their outputs untouched when idst (or iatt)
   holds nothing. */
void vdm_LibraryNumAttribute(vdm_Library* p, int idst, int* num);
void vdm_LibraryAttValue(vdm_Library* p, int idst, int iatt, void* value);
void vdm_LibraryInqAttribute(vdm_Library* p, int idst, int iatt, char* name, int* length,
                             int* type);
void vdm_LibraryInqDataset(vdm_Library* p, int idst, char* name, int64_t* lrec, int* nrow,
                           int* ncol, int* type);

/* "SET.ELEM.FACE.T" and "SET.ELEM.EDGE.T" datasets of a table of element
   face and edge sets (vis_IdTran by set number) */
void vdm_LibraryDefFaceSets(struct vsy_HashTable* sets, vdm_Library* lib);

void vdm_LibraryLinkIndexOrder(vdm_Library* p);
void vdm_LibraryMaxIds(vdm_Library* p, int* id1, int* id2, int* id3);
void vdm_LibraryFreeObjects(vdm_Library* p, vdm_LibraryFreeFunc func);
void vdm_LibraryFreeLibObjects(vdm_Library* p, vdm_LibraryFreeFunc func);
void vdm_LibraryGetObject(const vdm_Library* p, int idst, void** object);

#endif
