/* vdm_ansinpcmd.h - the two passes of the ANSYS input reader and the
 * reporting they share with the library object. */
#ifndef VDM_ANSINPCMD_H
#define VDM_ANSINPCMD_H

struct vdm_ANSFil;

void vdm_ANSFilFail(vdm_ANSFil* p, const char* name, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
/* both passes; false when reading stopped on an error (ierr set) */
bool vdm_ANSFil_ReadInput(vdm_ANSFil* p);
/* the command error of kind 1 to 4 with the text in the report buffer */
void vdm_ANSFilReport(vdm_ANSFil* p, int kind);
/* the current line as invalid with code -5, -6, -8 or -9 */
void vdm_ANSFilInvalidLine(vdm_ANSFil* p, int code);

#endif
