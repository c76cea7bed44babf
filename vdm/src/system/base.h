/* base.h - the reading kit's system layer in one include: the error
 * reporter, the memory functions and the basic utilities every kit module
 * builds on.
 */
#ifndef VDM_SYSTEM_BASE_H
#define VDM_SYSTEM_BASE_H

#include "vut_err.h"
#include "vut_mem.h"
#include "vut_array.h"
#include "vut_string.h"
#include "vut_number.h"
#include "vut_sort.h"

#endif
