/* vdm_nasop2case.h - the analysis tables of an OUTPUT2 file: the case
 * control table CASECC (one record per subcase, with its sets), the
 * parameter tables PVT and PVT0 and the design-cycle tables HISADD and
 * DESCYC, gathered as read. The reader makes its solution properties,
 * sets and units from them. */
#ifndef VDM_NASOP2CASE_H
#define VDM_NASOP2CASE_H

#include <string>
#include <utility>
#include <vector>

struct vdm_NASLibio;

struct vdm_NASOP2Case
{
    struct Subcase
    {
        int id, w2, w3, w4, sol;
        int se; /* superelement id of the subcase (0 for none) */
    };
    std::vector<Subcase> subcases;
    /* set id, members; a pair (first, last) for each THRU range */
    struct Set
    {
        int id;
        std::vector<int> members;
        std::vector<std::pair<int, int>> ranges;
    };
    std::vector<Set> sets;
    /* the superelement of each subcase in turn; a subcase naming a set of
       superelements stands for its members */
    std::vector<int> seids;
    int word9 = 0;
    int fourdim = 0;
    /* parameters: name, type code (1 integer, 2 float, 3 text, 4 double,
       5 two floats, 6 two doubles), values */
    struct Param
    {
        std::string name;
        int type;
        int ivalue;
        double dvalue[2];
        std::string text;
    };
    std::vector<Param> params;
    int cycleflag = 0, cycle = 0;
    /* the parameter OMACHPR was "YES" */
    int omachpr = 0;
    /* DYNAMICS: bearing elements (id, property, two grids) and the
       eigenvector normalisation codes (7 to mass, 8 other, 0 unknown) */
    struct Bearing
    {
        int id, pid, g1, g2;
    };
    std::vector<Bearing> bearings;
    int norm[2] = {0, 0};
    bool dynamicsdone = false;
};

/* 0, or 1 on a read error; family and version decide the "FOUR" word */
int vdm_NASOP2ReadCASECC(struct vdm_NASLibio* io, int family, float version,
                         vdm_NASOP2Case* c);
int vdm_NASOP2ReadPVT(struct vdm_NASLibio* io, vdm_NASOP2Case* c);
/* HISADD (first group) and DESCYC (last group) */
int vdm_NASOP2ReadCycles(struct vdm_NASLibio* io, int descyc, vdm_NASOP2Case* c);

/* the DYNAMICS table; only the first is taken */
int vdm_NASOP2ReadDYNAMICS(struct vdm_NASLibio* io, vdm_NASOP2Case* c);

#endif
