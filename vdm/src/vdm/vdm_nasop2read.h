/* vdm_nasop2read.h - values of the datasets of an OUTPUT2 file.
 *
 * The open only records where each result subtable lies (vdm_NASOP2Desc);
 * a read seeks there every time and decodes the entries into the caller's
 * buffer, whole or for chosen nodes or elements. Model datasets are
 * answered from the reader's mesh and tables. Element results are turned
 * into the basic system. No value is written at or past the dataset's
 * record length, ids the model lacks are dropped, and a table cut short
 * leaves the prefill.
 */
#ifndef VDM_NASOP2READ_H
#define VDM_NASOP2READ_H

#include <stdint.h>

#include "vdm_nasidindex.h"

#include <unordered_map>
#include <vector>

#include "vdm_nasop2xform.h"

struct vdm_NASLibio;
struct vdm_Library;
struct vis_Connect;
struct vis_GProp;
struct vis_Units;
struct vsy_HashTable;
struct vdm_NASOP2Results;

/* what a read keeps between calls: id maps and the last requested list;
   never values */
struct vdm_NASOP2ReadCache;
void vdm_NASOP2ReadCacheEnd(vdm_NASOP2ReadCache* c);

typedef struct vdm_NASOP2ReadModel
{
    vdm_NASLibio* io = nullptr;
    vdm_Library* library = nullptr;
    vis_Connect* connect = nullptr;
    vsy_HashTable* eprop = nullptr;
    vsy_HashTable* mprop = nullptr;
    vsy_HashTable* rcase = nullptr;
    vsy_HashTable* mcase = nullptr;
    vsy_HashTable* lcase = nullptr;
    vsy_HashTable* nodesets = nullptr;
    vsy_HashTable* elemsets = nullptr;
    vis_GProp* gprop = nullptr;
    vis_Units* units = nullptr;
    const vdm_NASIdIndex* nodeindex = nullptr; /* grid id -> node from 1 */
    const vdm_NASOP2Results* results = nullptr;
    vdm_NASOP2Xform xform;
    int markundef = 0;
    int convention = 0;
    int swap = 0;
    vdm_NASOP2ReadCache** cache = nullptr;
    /* the parameter datasets: the header's title, version text and date
       words, the solution sequence and the library type */
    const char* title = "";
    const char* verstext = "";
    int date[3] = {0, 0, 0};
    int sol = 0;
    int libtype = 10;
} vdm_NASOP2ReadModel;

/* Reads dataset idst (the caller has checked the index and the data
   type): n 0 the whole dataset, else the values of the n entities of list
   (numbers from 1) packed in file order with n + 1 offsets. */
void vdm_NASOP2ReadValues(const vdm_NASOP2ReadModel* m, int idst, int n, const int* list,
                          void* values, int64_t* offsets);

#endif
