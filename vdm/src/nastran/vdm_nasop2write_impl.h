/* vdm_nasop2write_impl.h - the writing state of a vdm_NASLib, shared by
 * the model and the result tables. */
#ifndef VDM_NASOP2WRITE_IMPL_H
#define VDM_NASOP2WRITE_IMPL_H

#include <string>

struct vdm_NASop2io;
struct vdm_DataFun;
struct vdm_NatLib;
struct vdm_LMan;
struct vdm_Library;

struct vdm_NASLibWrite
{
    vdm_NASop2io* op2 = nullptr;
    std::string path;
    int numnode = 0, numelem = 0;
    /* the library the library manager sees while the file is written */
    vdm_Library* lib = nullptr;
    /* the states kept until Close: a native library on a file of its own
       beside the output */
    vdm_DataFun* stfun = nullptr;
    vdm_NatLib* stlib = nullptr;
    vdm_LMan* stlman = nullptr;
    std::string stpath;
    int solkind = 1;
};

/* the result tables of the kept states, then the store is removed */
void vdm_NASLib_WriteResults(vdm_NASLibWrite* w);

#endif
