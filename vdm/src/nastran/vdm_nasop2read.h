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

#include "vdm_nasop2readmodel.h"

/* Reads dataset idst (the caller has checked the index and the data
   type): n 0 the whole dataset, else the values of the n entities of list
   (numbers from 1) packed in file order with n + 1 offsets. */
void vdm_NASOP2ReadValues(const vdm_NASOP2ReadModel* m, int idst, int n, const int* list,
                          void* values, int64_t* offsets);

#endif
