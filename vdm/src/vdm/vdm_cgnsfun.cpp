/* vdm_cgnsfun.cpp - the CGNS library's functions behind the call table. */
#include "vdm_cgnsfun.h"

#include <stddef.h>

namespace vdm_cgnsfunimpl
{
// Fills a table of function pointers with CGNS library calls and keeps one changeable copy of it
// that callers fetch, alter and restore. Since cg_goto takes a variable argument list closed by
// "end", this wrapper gives it a fixed signature: the first null label ends the path, so
// (l1="Zone_t", l2=null) goes one level deep and ignores l3.
int go(int fn, int B, const char* l1, int i1, const char* l2, int i2, const char* l3, int i3)
{
    if (!l1)
        return cg_goto(fn, B, "end");
    if (!l2)
        return cg_goto(fn, B, l1, i1, "end");
    if (!l3)
        return cg_goto(fn, B, l1, i1, l2, i2, "end");
    return cg_goto(fn, B, l1, i1, l2, i2, l3, i3, "end");
}

int openFile(const char* path, int mode, int* fn)
{
    return cg_open(path, mode, fn);
}

int sectionRead(int fn, int B, int Z, int S, char* name, ElementType_t* type, cgsize_t* start,
                cgsize_t* end, int* nbndry, int* parentflag)
{
    return cg_section_read(fn, B, Z, S, name, type, start, end, nbndry, parentflag);
}

// Entries are matched to the members of vdm_CGNSFun by position, so both orders must change
// together. Being const, this copy stays intact for a reset.
const vdm_CGNSFun library = {
    openFile,         cg_close,
    cg_set_file_type, cg_configure,
    cg_get_error,     cg_version,
    cg_nbases,        cg_base_read,
    cg_nzones,        cg_zone_read,
    cg_zone_type,     cg_index_dim,
    cg_ncoords,       cg_coord_info,
    cg_coord_read,    go,
    cg_narrays,       cg_array_info,
    cg_array_read_as, cg_nsections,
    sectionRead,      cg_ElementDataSize,
    cg_elements_read, cg_poly_elements_read,
    cg_axisym_read,   cg_nsols,
    cg_sol_info,      cg_nfields,
    cg_field_info,    cg_field_read,
    cg_rind_read,     cg_n1to1,
    cg_1to1_read,     cg_1to1_periodic_read,
    cg_nbocos,        cg_boco_info,
    cg_boco_read,     cg_boco_gridlocation_read,
    cg_biter_read,    cg_nholes,
    cg_hole_info,     cg_hole_read,
    cg_base_write,    cg_zone_write,
    cg_grid_write,    cg_coord_write,
    cg_section_write, cg_poly_section_write,
    cg_boco_write,    cg_boco_gridlocation_write,
    cg_axisym_write,  cg_sol_write,
    cg_field_write,   cg_biter_write,
    cg_ziter_write,   cg_array_write,
};

// The local static is filled on the first call, so even code running during static initialization
// gets a complete table.
vdm_CGNSFun& inUse()
{
    static vdm_CGNSFun table = library;
    return table;
}
} // namespace vdm_cgnsfunimpl

vdm_CGNSFun* vdm_CGNSFunGet(void)
{
    return &vdm_cgnsfunimpl::inUse();
}

// Assigns into the same object, so pointers from vdm_CGNSFunGet stay valid.
void vdm_CGNSFunReset(void)
{
    vdm_cgnsfunimpl::inUse() = vdm_cgnsfunimpl::library;
}
