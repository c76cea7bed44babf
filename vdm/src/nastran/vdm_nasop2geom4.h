/* vdm_nasop2geom4.h - the constraint tables (GEOM4 family) of an OUTPUT2
 * file: rigid elements, single-point constraints and their sets, supports
 * and multipoint constraints, gathered by grid id; and the concentrated
 * loads and gravity of the load tables (GEOM3 family). The reader enters
 * them once its nodes and elements stand. */
#ifndef VDM_NASOP2GEOM4_H
#define VDM_NASOP2GEOM4_H

#include <vector>

struct vdm_NASLibio;

struct vdm_NASOP2Geom4
{
    struct Rigid
    {
        int id, row;
        std::vector<int> grids;
    };
    /* kind 1 constrained, 2 enforced value; set 0 holds the supports */
    struct Spc
    {
        int sid, grid, comp, kind;
        double value;
    };
    /* every grid id from first to last */
    struct Range
    {
        int sid, comp, first, last;
    };
    struct Add
    {
        int sid;
        std::vector<int> sets;
    };
    struct Mpc
    {
        int sid;
        std::vector<int> grids, comps;
        std::vector<double> coefs;
    };
    std::vector<Rigid> rigids;
    std::vector<Spc> spcs;
    std::vector<Range> ranges;
    std::vector<Add> adds;
    std::vector<Mpc> mpcs;
    /* boundary sets: sid holds the slot (3 attachment, 2 constraint
       modes, 0 other); ranges likewise */
    std::vector<Spc> boundary;
    std::vector<Range> boundaryranges;
    /* the general property value 10 when a record gave it, else -1 */
    int gvalue10 = -1;
    /* the system whose origin and third axis are the general property
       values 11 and 12, when a record named one */
    bool axisgiven = false;
    int axissys = 0;
    /* GEOM3: kind 1 force, 2 moment (at grid), 3 gravity; scale times the
       direction */
    struct Load
    {
        int sid, kind, grid;
        double v[3];
    };
    std::vector<Load> loads;
    bool loadsdone = false;
    /* producer family 7 with OMACHPR: every rigid element entry after the
       first starts one word later */
    int omachpr = 0;
    /* set after the first table: later ones add no rigid element and no
       multipoint constraint */
    bool done = false;
};

/* reads a GEOM4-family table from after its head; family: producer
   family; 0, or 1 on a read error (what was gathered stays) */
int vdm_NASOP2ReadGEOM4(struct vdm_NASLibio* io, int family, int wide, int swap,
                        vdm_NASOP2Geom4* g);

/* reads a GEOM3-family table (concentrated forces and moments, gravity);
   only the first such table is taken */
int vdm_NASOP2ReadGEOM3(struct vdm_NASLibio* io, vdm_NASOP2Geom4* g);

#endif
