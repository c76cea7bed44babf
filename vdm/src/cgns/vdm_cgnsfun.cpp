/* vdm_cgnsfun.cpp - the CGNS library's functions behind the call table. */
#include "vdm_cgnsfun.h"

#include <stddef.h>

namespace vdm_cgnsfunimpl
{
// Moves the CGNS library's current position to a node up to three levels below base B. cg_goto
// takes a variable argument list closed by the label "end", so each path depth needs its own call;
// this fixed signature lets a plain function pointer stand in the table. The first null label ends
// the path and whatever follows it is ignored: l1 "Zone_t", i1 2 and a null l2 lead to zone 2 of
// the base.
int go(int fn, int B, const char* l1, int i1, const char* l2, int i2, const char* l3, int i3)
{
    // No label at all selects the base node itself.
    if (!l1)
        return cg_goto(fn, B, "end");
    if (!l2)
        return cg_goto(fn, B, l1, i1, "end");
    if (!l3)
        return cg_goto(fn, B, l1, i1, l2, i2, "end");
    return cg_goto(fn, B, l1, i1, l2, i2, l3, i3, "end");
}

// The index 0 after name tells cg_goto to take that string as a node's own name rather than as a
// type label with a count.
int goName(int fn, int B, const char* l1, int i1, const char* name)
{
    return cg_goto(fn, B, l1, i1, name, 0, "end");
}

// This path is five levels deep, more than go can express, so it has its own entry. ZoneBC_t is
// fixed at 1 because a zone holds at most one such node.
int goBCData(int fn, int B, int Z, int BC, int DS, int index)
{
    return cg_goto(fn, B, "Zone_t", Z, "ZoneBC_t", 1, "BC_t", BC, "BCDataSet_t", DS, "BCData_t",
                   index, "end");
}

int openFile(const char* path, int mode, int* fn)
{
    return cg_open(path, mode, fn);
}

// The library writes the section's name into the caller's buffer, which needs room for 32
// characters and the closing null.
int sectionRead(int fn, int B, int Z, int S, char* name, ElementType_t* type, cgsize_t* start,
                cgsize_t* end, int* nbndry, int* parentflag)
{
    return cg_section_read(fn, B, Z, S, name, type, start, end, nbndry, parentflag);
}

/* every entry by its name, so that the table's order cannot go wrong */
vdm_CGNSFun library()
{
    // The table starts without an initializer, so a member added to the struct also needs its own
    // assignment below.
    vdm_CGNSFun t;
    t.open = openFile;
    t.close = cg_close;
    t.set_file_type = cg_set_file_type;
    t.configure = cg_configure;
    t.get_error = cg_get_error;
    t.version = cg_version;
    t.nbases = cg_nbases;
    t.base_read = cg_base_read;
    t.nzones = cg_nzones;
    t.zone_read = cg_zone_read;
    t.zone_type = cg_zone_type;
    t.index_dim = cg_index_dim;
    t.ncoords = cg_ncoords;
    t.coord_info = cg_coord_info;
    t.coord_read = cg_coord_read;
    t.go = go;
    t.narrays = cg_narrays;
    t.array_info = cg_array_info;
    t.array_read_as = cg_array_read_as;
    t.nsections = cg_nsections;
    t.section_read = sectionRead;
    t.element_data_size = cg_ElementDataSize;
    t.elements_read = cg_elements_read;
    t.poly_elements_read = cg_poly_elements_read;
    t.axisym_read = cg_axisym_read;
    t.nsols = cg_nsols;
    t.sol_info = cg_sol_info;
    t.nfields = cg_nfields;
    t.field_info = cg_field_info;
    t.field_read = cg_field_read;
    t.rind_read = cg_rind_read;
    t.n1to1 = cg_n1to1;
    // A C++ identifier cannot begin with a digit, hence one2one for the library's 1to1.
    t.one2one_read = cg_1to1_read;
    t.one2one_periodic_read = cg_1to1_periodic_read;
    t.nbocos = cg_nbocos;
    t.boco_info = cg_boco_info;
    t.boco_read = cg_boco_read;
    t.boco_gridlocation_read = cg_boco_gridlocation_read;
    t.biter_read = cg_biter_read;
    t.nunits = cg_nunits;
    t.units_read = cg_units_read;
    t.units_write = cg_units_write;
    t.dataclass_write = cg_dataclass_write;
    t.nholes = cg_nholes;
    t.hole_info = cg_hole_info;
    t.hole_read = cg_hole_read;
    t.base_write = cg_base_write;
    t.zone_write = cg_zone_write;
    t.grid_write = cg_grid_write;
    t.coord_write = cg_coord_write;
    t.section_write = cg_section_write;
    t.poly_section_write = cg_poly_section_write;
    t.boco_write = cg_boco_write;
    t.boco_gridlocation_write = cg_boco_gridlocation_write;
    t.axisym_write = cg_axisym_write;
    t.sol_write = cg_sol_write;
    t.field_write = cg_field_write;
    t.biter_write = cg_biter_write;
    t.ziter_write = cg_ziter_write;
    t.array_write = cg_array_write;
    t.simulation_type_read = cg_simulation_type_read;
    t.simulation_type_write = cg_simulation_type_write;
    t.state_read = cg_state_read;
    t.state_write = cg_state_write;
    t.ndescriptors = cg_ndescriptors;
    t.descriptor_read = cg_descriptor_read;
    t.descriptor_write = cg_descriptor_write;
    t.array_read = cg_array_read;
    t.nexponents = cg_nexponents;
    t.exponents_info = cg_exponents_info;
    t.exponents_read = cg_exponents_read;
    t.exponents_write = cg_exponents_write;
    t.equationset_read = cg_equationset_read;
    t.equationset_write = cg_equationset_write;
    t.governing_read = cg_governing_read;
    t.governing_write = cg_governing_write;
    t.model_read = cg_model_read;
    t.model_write = cg_model_write;
    t.nuser_data = cg_nuser_data;
    t.user_data_read = cg_user_data_read;
    t.user_data_write = cg_user_data_write;
    // Memory the library allocates for its caller, such as descriptor text, has to go back through
    // this entry and not through the program's own free or delete.
    t.release = cg_free;
    t.go_name = goName;
    t.nconns = cg_nconns;
    t.conn_info = cg_conn_info;
    t.conn_read = cg_conn_read;
    t.conn_periodic_read = cg_conn_periodic_read;
    t.dataset_read = cg_dataset_read;
    t.go_bcdata = goBCData;
    t.dataset_write = cg_dataset_write;
    t.bcdata_write = cg_bcdata_write;
    t.nfamilies = cg_nfamilies;
    t.family_read = cg_family_read;
    t.fambc_read = cg_fambc_read;
    t.famname_read = cg_famname_read;
    t.elements_partial_read = cg_elements_partial_read;
    return t;
}

// The table is built on the first call and lives until the program ends. Returning a reference
// means that callers share this one object, not copies.
vdm_CGNSFun& inUse()
{
    static vdm_CGNSFun table = library();
    return table;
}
} // namespace vdm_cgnsfunimpl

// The pointer is to the shared table and is writable: replacing an entry through it changes the
// function for every user of the table. The caller does not own it and must not free it.
vdm_CGNSFun* vdm_CGNSFunGet(void)
{
    return &vdm_cgnsfunimpl::inUse();
}

void vdm_CGNSFunReset(void)
{
    // Assigning in place keeps the table's address, so pointers obtained earlier stay valid and
    // see the library's functions again. A function pointer copied out of the table beforehand is
    // not changed.
    vdm_cgnsfunimpl::inUse() = vdm_cgnsfunimpl::library();
}
