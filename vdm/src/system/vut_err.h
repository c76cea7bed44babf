/* vut_err.h - error reporter of the reading kit.
 *
 * Every kit function reports a failure through vut_reportError with its own
 * name, a SYS_ERROR code and a short text. The reporter keeps nothing: it
 * hands the three values to the current handler, vut_printError unless a
 * host installed its own.
 *
 * Kit objects are plain structures whose first member is an int error code
 * (the SYS_ERROR code of the last failure). Begin/End allocate and free an
 * object, Init/Term work on storage the caller owns, and the object's Error
 * function returns the stored code and resets it to SYS_ERROR_NONE.
 */
#ifndef VUT_ERR_H
#define VUT_ERR_H

#include <stdio.h>

enum
{
    SYS_ERROR_NONE = 0,
    SYS_ERROR_VALUE = 1,
    SYS_ERROR_ENUM = 2,
    SYS_ERROR_OBJECTTYPE = 3,
    SYS_ERROR_MEMORY = 4,
    SYS_ERROR_NULLOBJECT = 5,
    SYS_ERROR_FILE = 6,
    SYS_ERROR_COMPUTE = 7,
    SYS_ERROR_OPERATION = 8,
    SYS_ERROR_OVERFLOW = 9,
    SYS_ERROR_UNDERFLOW = 10,
    SYS_ERROR_UNKNOWN = 11,
    SYS_ERROR_FORMAT = 12,
    SYS_ERROR_SEVERE = 13
};

/* function name, SYS_ERROR code, message text */
typedef void (*vut_ErrorHandler)(const char* name, int errorcode, const char* message);

/* Hands name, code and text to the current handler; a NULL text reaches the
   handler as the empty text. */
void vut_reportError(const char* name, int errorcode, const char* message);
void vut_reportUnknown(const char* name, const char* message);
void vut_assertFail(const char* name, const char* message, const char* file, int line);

/* NULL restores vut_printError. */
void vut_setErrorHandler(vut_ErrorHandler handler);
void vut_getErrorHandler(vut_ErrorHandler* handler);

/* One pointer kept for a host's handler; the kit never reads it. */
void vut_setErrorData(void* data);
void vut_getErrorData(void** data);

/* Table row "NAME<blanks to 22 columns>description" of codes 0..13, else NULL. */
const char* vut_errorString(int errorcode);

/* The kit's error output stream; none set means standard output. */
void vut_setErrorFile(FILE* stream);
void vut_openErrorFile(const char* path);
FILE* vut_getErrorFile(void);

/* The default handler: prints to vut_getErrorFile(). */
void vut_printError(const char* name, int errorcode, const char* message);

#endif
