/* vdm_cgnsfun.h - every call the CGNS library and writer make into the CGNS
 * mid-level library goes through this one table, so that a test can make
 * any single call fail. The table in use starts out holding the library's
 * own functions; vdm_CGNSFunReset puts them back.
 */
#ifndef VDM_CGNSFUN_H
#define VDM_CGNSFUN_H

#include <cgnslib.h>

/* Gathers the CGNS calls into one struct of function pointers; callers fetch the table with
   vdm_CGNSFunGet and call through its entries. Much of the reading follows the file's tree by
   number: open gives fn, and base, zone and item numbers, counted from 1, narrow the place down.
   Entries without an fn argument, such as narrays or units_read, work instead on the library's one
   current position, which go, go_name or go_bcdata has to set first. An entry that returns int
   gives 0 for success; after any other result get_error supplies the text. */
typedef struct vdm_CGNSFun
{
    /* Stores in fn the file number that the index-based entries take; it is valid until close is
       called on it. */
    int (*open)(const char* path, int mode, int* fn);
    int (*close)(int fn);
    /* Sets the format of files created afterwards, so it has to be called before open makes a new
       file. */
    int (*set_file_type)(int type);
    int (*configure)(int what, void* value);
    /* The text belongs to the library: do not free it, and use or copy it before a later failure
       replaces it. */
    const char* (*get_error)(void);
    int (*version)(int fn, float* version);
    int (*nbases)(int fn, int* nbases);
    /* A CGNS node name has up to 32 characters, so name needs at least 33 bytes. */
    int (*base_read)(int fn, int B, char* name, int* celldim, int* physdim);
    int (*nzones)(int fn, int B, int* nzones);
    /* size gets vertex, cell and boundary-vertex counts, one of each per index direction: 9 values
       for a 3-D structured zone, 3 for an unstructured one. */
    int (*zone_read)(int fn, int B, int Z, char* name, cgsize_t* size);
    int (*zone_type)(int fn, int B, int Z, ZoneType_t* type);
    int (*index_dim)(int fn, int B, int Z, int* dim);
    int (*ncoords)(int fn, int B, int Z, int* ncoords);
    int (*coord_info)(int fn, int B, int Z, int C, DataType_t* type, char* name);
    /* rmin and rmax are inclusive and count from 1. In a 5 x 4 x 3 zone, {1,1,1} to {5,4,3} gives
       60 values. type is the type wanted in memory. */
    int (*coord_read)(int fn, int B, int Z, const char* name, DataType_t type, const cgsize_t* rmin,
                      const cgsize_t* rmax, void* values);
    /* cg_goto below base B through up to three (label, index) steps; a NULL
       label ends the path */
    int (*go)(int fn, int B, const char* l1, int i1, const char* l2, int i2, const char* l3,
              int i3);
    /* Counts the arrays under the current position; the numbers A passed to the array entries run
       from 1 to this count and hold for that node only. */
    int (*narrays)(int* narrays);
    int (*array_info)(int A, char* name, DataType_t* type, int* dim, cgsize_t* dims);
    /* Converts to the requested type, where array_read delivers the values in the type stored in
       the file. */
    int (*array_read_as)(int A, DataType_t type, void* values);
    int (*nsections)(int fn, int B, int Z, int* nsections);
    int (*section_read)(int fn, int B, int Z, int S, char* name, ElementType_t* type,
                        cgsize_t* start, cgsize_t* end, int* nbndry, int* parentflag);
    /* Gives the length of conn in cgsize_t values, so ask for it before allocating: 10 HEXA_8
       elements need 80. */
    int (*element_data_size)(int fn, int B, int Z, int S, cgsize_t* size);
    /* parent may be NULL when the section has no parent data or the caller does not want it. */
    int (*elements_read)(int fn, int B, int Z, int S, cgsize_t* conn, cgsize_t* parent);
    /* MIXED, NGON_n and NFACE_n sections: each element's type or count
       leads its values; offsets give where each element starts */
    int (*poly_elements_read)(int fn, int B, int Z, int S, cgsize_t* conn, cgsize_t* offsets,
                              cgsize_t* parent);
    int (*axisym_read)(int fn, int B, float* point, float* axis);
    int (*nsols)(int fn, int B, int Z, int* nsols);
    /* location tells whether the fields sit on vertices or cells, and so how large a range
       field_read can cover. */
    int (*sol_info)(int fn, int B, int Z, int S, char* name, GridLocation_t* location);
    int (*nfields)(int fn, int B, int Z, int S, int* nfields);
    int (*field_info)(int fn, int B, int Z, int S, int F, DataType_t* type, char* name);
    int (*field_read)(int fn, int B, int Z, int S, const char* name, DataType_t type,
                      const cgsize_t* rmin, const cgsize_t* rmax, void* values);
    /* Fills two counts per index direction, low side then high side, so a 3-D zone needs six ints. */
    int (*rind_read)(int* rind);
    int (*n1to1)(int fn, int B, int Z, int* n);
    /* range and donorrange each hold two corner points. transform has one signed axis number per
       direction: -2 means the donor's second axis, run backwards. */
    int (*one2one_read)(int fn, int B, int Z, int I, char* name, char* donor, cgsize_t* range,
                        cgsize_t* donorrange, int* transform);
    int (*one2one_periodic_read)(int fn, int B, int Z, int I, float* center, float* angle,
                                 float* translation);
    int (*nbocos)(int fn, int B, int Z, int* n);
    /* npnts is needed before boco_read, whose points array takes npnts times the zone's index
       dimension; normallistsize tells whether there are normals to make room for. */
    int (*boco_info)(int fn, int B, int Z, int BC, char* name, BCType_t* type,
                     PointSetType_t* ptset, cgsize_t* npnts, int* normalindex,
                     cgsize_t* normallistsize, DataType_t* normaltype, int* ndataset);
    int (*boco_read)(int fn, int B, int Z, int BC, cgsize_t* points, void* normals);
    int (*boco_gridlocation_read)(int fn, int B, int Z, int BC, GridLocation_t* location);
    int (*biter_read)(int fn, int B, char* name, int* steps);
    int (*nunits)(int* n);
    int (*units_read)(MassUnits_t* mass, LengthUnits_t* length, TimeUnits_t* time,
                      TemperatureUnits_t* temperature, AngleUnits_t* angle);
    int (*units_write)(MassUnits_t mass, LengthUnits_t length, TimeUnits_t time,
                       TemperatureUnits_t temperature, AngleUnits_t angle);
    int (*dataclass_write)(DataClass_t dataclass);
    int (*nholes)(int fn, int B, int Z, int* n);
    int (*hole_info)(int fn, int B, int Z, int I, char* name, GridLocation_t* location,
                     PointSetType_t* ptset, int* nptsets, cgsize_t* npnts);
    int (*hole_read)(int fn, int B, int Z, int I, cgsize_t* points);
    /* writing */
    int (*base_write)(int fn, const char* name, int celldim, int physdim, int* B);
    /* size has the same layout as the one zone_read fills. */
    int (*zone_write)(int fn, int B, const char* name, const cgsize_t* size, ZoneType_t type,
                      int* Z);
    int (*grid_write)(int fn, int B, int Z, const char* name, int* G);
    int (*coord_write)(int fn, int B, int Z, DataType_t type, const char* name, const void* values,
                       int* C);
    /* start and end are inclusive element numbers, and sections of one zone must not overlap in
       them. nbndry is 0 when boundary elements are not sorted to the front. */
    int (*section_write)(int fn, int B, int Z, const char* name, ElementType_t type, cgsize_t start,
                         cgsize_t end, int nbndry, const cgsize_t* conn, int* S);
    /* offsets has one entry more than there are elements; the last one is the total length of
       conn. */
    int (*poly_section_write)(int fn, int B, int Z, const char* name, ElementType_t type,
                              cgsize_t start, cgsize_t end, int nbndry, const cgsize_t* conn,
                              const cgsize_t* offsets, int* S);
    int (*boco_write)(int fn, int B, int Z, const char* name, BCType_t type, PointSetType_t ptset,
                      cgsize_t npnts, const cgsize_t* points, int* BC);
    int (*boco_gridlocation_write)(int fn, int B, int Z, int BC, GridLocation_t location);
    int (*axisym_write)(int fn, int B, const float* point, const float* axis);
    int (*sol_write)(int fn, int B, int Z, const char* name, GridLocation_t location, int* S);
    int (*field_write)(int fn, int B, int Z, int S, DataType_t type, const char* name,
                       const void* values, int* F);
    int (*biter_write)(int fn, int B, const char* name, int steps);
    int (*ziter_write)(int fn, int B, int Z, const char* name);
    /* Creates the array below the current position, so a wrong or failed go beforehand would put
       it under another node. */
    int (*array_write)(const char* name, DataType_t type, int dim, const cgsize_t* dims,
                       const void* values);
    /* base and zone data beside the grid: simulation type, reference
       state, flow equation set, user data */
    int (*simulation_type_read)(int fn, int B, SimulationType_t* type);
    int (*simulation_type_write)(int fn, int B, SimulationType_t type);
    /* The library allocates text, and the caller has to hand it back through release. */
    int (*state_read)(char** text);
    int (*state_write)(const char* text);
    int (*ndescriptors)(int* n);
    /* text is allocated here too and is given back through release; D counts from 1 at the current
       position. */
    int (*descriptor_read)(int D, char* name, char** text);
    int (*descriptor_write)(const char* name, const char* text);
    /* Takes no type and no size: the caller must size values from what array_info reports. */
    int (*array_read)(int A, void* values);
    int (*nexponents)(int* n);
    int (*exponents_info)(DataType_t* type);
    /* Writes in the precision that exponents_info reports, so ask for that first and interpret
       values accordingly. */
    int (*exponents_read)(void* values);
    int (*exponents_write)(DataType_t type, const void* values);
    /* Apart from dim, the outputs are flags that say which child nodes exist; their contents are
       read with governing_read and model_read. */
    int (*equationset_read)(int* dim, int* governing, int* gas, int* viscosity, int* conductivity,
                            int* closure, int* turbulence);
    int (*equationset_write)(int dim);
    int (*governing_read)(GoverningEquationsType_t* type);
    int (*governing_write)(GoverningEquationsType_t type);
    /* label, for instance "GasModel_t", picks the model node below the current equation set, so
       one entry serves the different kinds of model. */
    int (*model_read)(const char* label, ModelType_t* type);
    int (*model_write)(const char* label, ModelType_t type);
    int (*nuser_data)(int* n);
    int (*user_data_read)(int U, char* name);
    int (*user_data_write)(const char* name);
    /* Only for memory the CGNS library allocated, such as the texts from state_read and
       descriptor_read. */
    int (*release)(void* data);
    /* families of a base and the family a condition names (at the
       current position) */
    int (*nfamilies)(int fn, int B, int* n);
    int (*family_read)(int fn, int B, int F, char* name, int* nboco, int* ngeos);
    int (*fambc_read)(int fn, int B, int F, int BC, char* name, BCType_t* type);
    int (*famname_read)(char* name);
    /* general interfaces */
    int (*nconns)(int fn, int B, int Z, int* n);
    /* npnts and ndonor give the sizes of the two point lists that conn_read fills, so this call
       comes first. */
    int (*conn_info)(int fn, int B, int Z, int I, char* name, GridLocation_t* location,
                     GridConnectivityType_t* type, PointSetType_t* ptset, cgsize_t* npnts,
                     char* donor, ZoneType_t* donorzonetype, PointSetType_t* donorptset,
                     DataType_t* donordatatype, cgsize_t* ndonor);
    int (*conn_read)(int fn, int B, int Z, int I, cgsize_t* points, DataType_t donordatatype,
                     cgsize_t* donorpoints);
    int (*conn_periodic_read)(int fn, int B, int Z, int I, float* center, float* angle,
                              float* translation);
    /* boundary-condition data sets; go_bcdata moves to the Dirichlet (2)
       or Neumann (3) data of one */
    int (*dataset_read)(int fn, int B, int Z, int BC, int DS, char* name, BCType_t* type,
                        int* dirichlet, int* neumann);
    int (*go_bcdata)(int fn, int B, int Z, int BC, int DS, int index);
    int (*dataset_write)(int fn, int B, int Z, int BC, const char* name, BCType_t type, int* DS);
    /* Creates the Dirichlet or Neumann node of a data set; it has to exist before go_bcdata can
       move there to add arrays. */
    int (*bcdata_write)(int fn, int B, int Z, int BC, int DS, BCDataType_t type);
    /* cg_goto below base B to the child of the given name under (l1, i1) */
    int (*go_name)(int fn, int B, const char* l1, int i1, const char* name);
    /* elements start..end (CGNS numbers) of a fixed-type section */
    int (*elements_partial_read)(int fn, int B, int Z, int S, cgsize_t start, cgsize_t end,
                                 cgsize_t* conn, cgsize_t* parent);
} vdm_CGNSFun;

/* the table in use: entries may be replaced by a test */
vdm_CGNSFun* vdm_CGNSFunGet(void);
/* the CGNS library's own functions again */
void vdm_CGNSFunReset(void);

#endif
