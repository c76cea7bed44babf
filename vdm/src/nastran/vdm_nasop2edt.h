/* vdm_nasop2edt.h - the sets of an OUTPUT2 file's EDT table: SET1 grid
 * sets and GROUP grid and element sets, gathered by id. The reader keeps
 * the ids that are its nodes and elements once its mesh stands; and the
 * grids and elements of its bolts. */
#ifndef VDM_NASOP2EDT_H
#define VDM_NASOP2EDT_H

#include <vector>

struct vdm_NASLibio;

struct vdm_NASOP2Set
{
    int group; /* 0 a SET1 (grids), 1 a GROUP */
    int id;
    /* id lists; in a group's lists -1 stands for THRU and -2 for BY */
    bool hasgrids, haselems;
    bool allgrids, allelems;
    std::vector<int> grids, elems;
};

/* a bolt: its grids (kind 2) or elements (kind 3) */
struct vdm_NASOP2Bolt
{
    int id, kind;
    std::vector<int> ids;
};

/* reads the EDT table from after its head; groups only for family 7 from
   version 11.0 on. 0; 1 on a read error; 2 for a group entry whose name
   is longer than 63 words or whose list type is unknown (the table is
   not read on) */
int vdm_NASOP2ReadEDT(struct vdm_NASLibio* io, int family, float version,
                      std::vector<vdm_NASOP2Set>* sets, std::vector<vdm_NASOP2Bolt>* bolts);

#endif
