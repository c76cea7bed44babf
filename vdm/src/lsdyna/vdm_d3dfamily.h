/* vdm_d3dfamily.h - file access of the LS-DYNA state-database reader: the
 * family of members (base file, base01 .. base98, base099 ..) read as one
 * stream of 4- or 8-byte words in either byte order, the line reader of the
 * two ASCII side files, and the location record each declared dataset
 * carries so that it can be read later by a direct seek.
 */
#ifndef VDM_D3DFAMILY_H
#define VDM_D3DFAMILY_H

#include <stdint.h>
#include <stdio.h>

#define VDM_D3DFAMILY_PATH 1024

struct vdm_Library;

typedef struct vdm_D3DFamily
{
    FILE* file;
    /* 0 the base path as given, 1 the file name of the member named last,
       2 the directory of the base path with its last '/' */
    char paths[3][VDM_D3DFAMILY_PATH];
    int member;       /* -1 past the end of the family */
    int64_t position; /* byte offset of the next read in the open member */
    int64_t size;     /* byte length of the open member */
    int swap;
    int wide;
    int half;
    int units; /* 4-byte units per word */
    /* the library every member opened is listed in as a file it reads;
       null lists nothing */
    struct vdm_Library* record;
} vdm_D3DFamily;

void vdm_D3DFamilyInit(vdm_D3DFamily* f);
/* closes the open member; the member number becomes -1 */
void vdm_D3DFamilyClose(vdm_D3DFamily* f);
/* sets the three paths from the base path */
void vdm_D3DFamilySetBase(vdm_D3DFamily* f, const char* path);
/* name of member n into name (VDM_D3DFAMILY_PATH bytes); its file name
   goes to path slot 1 */
void vdm_D3DFamilyMemberName(vdm_D3DFamily* f, int n, char* name);
/* opens member n as the current one; 0 when it does not open */
int vdm_D3DFamilyOpenMember(vdm_D3DFamily* f, int n);
void vdm_D3DFamilyNextMember(vdm_D3DFamily* f, int* status);
void vdm_D3DFamilySkip(vdm_D3DFamily* f, int64_t n, int* status);
/* kind 1 integers, 2 reals; delivered as 4-byte values */
void vdm_D3DFamilyRead(vdm_D3DFamily* f, int64_t n, int kind, void* dest, int* status);
void vdm_D3DFamilySeek(vdm_D3DFamily* f, int member, int64_t offset);
/* bytes of member n .. the last existing one (gaps bridged as NextMember
   does); what a count read from the family can never exceed */
int64_t vdm_D3DFamilyTotalBytes(vdm_D3DFamily* f);
/* the members after the open one that NextMember would go on to, gaps
   bridged as it bridges them; the family is left as it is */
int vdm_D3DFamilyMembersAfter(const vdm_D3DFamily* f);

/* side files: unit -13 "swforc", -14 "ncforc"; other units read nothing */
void vdm_D3DSideReadLine(FILE* swforc, FILE* ncforc, int unit, char line[133], int* status);
void vdm_D3DReadLine(FILE* stream, char line[133], int* status);
void vdm_D3DRewind(FILE* stream);

/* location record of one dataset */
typedef struct vdm_D3DData
{
    int member;
    int64_t offset; /* kept 64-bit: members beyond 2 GiB seek right */
    int length;
    int kind;
    int section;
    int column;
    int prefix;
    int qual1, qual2;
    int numcomp;
    int index;
    int tensor;
    int64_t filepos;
    int complexmode;
} vdm_D3DData;

vdm_D3DData* vdm_D3DDataBegin(void);
void vdm_D3DDataEnd(void* data);
void vdm_D3DDataSetLoc(vdm_D3DData* d, int member, int64_t offset, int length, int kind,
                       int section);
void vdm_D3DDataGetLoc(const vdm_D3DData* d, int* member, int64_t* offset, int* length, int* kind,
                       int* section);
void vdm_D3DDataSetColumn(vdm_D3DData* d, int column);
void vdm_D3DDataGetColumn(const vdm_D3DData* d, int* column);
void vdm_D3DDataSetPrefix(vdm_D3DData* d, int prefix);
void vdm_D3DDataGetPrefix(const vdm_D3DData* d, int* prefix);
void vdm_D3DDataSetQual(vdm_D3DData* d, int q1, int q2);
void vdm_D3DDataGetQual(const vdm_D3DData* d, int* q1, int* q2);
void vdm_D3DDataSetNumComp(vdm_D3DData* d, int n);
void vdm_D3DDataGetNumComp(const vdm_D3DData* d, int* n);
void vdm_D3DDataSetIndex(vdm_D3DData* d, int index);
void vdm_D3DDataGetIndex(const vdm_D3DData* d, int* index);
void vdm_D3DDataSetTensor(vdm_D3DData* d, int tensor);
void vdm_D3DDataGetTensor(const vdm_D3DData* d, int* tensor);
void vdm_D3DDataSetFilePos(vdm_D3DData* d, int64_t pos);
void vdm_D3DDataGetFilePos(const vdm_D3DData* d, int64_t* pos);
void vdm_D3DDataSetComplex(vdm_D3DData* d, int mode);
void vdm_D3DDataGetComplex(const vdm_D3DData* d, int* mode);

#endif
