/*
 * Routes error reports to one replaceable handler and provides the default one, which prints to a
 * chosen stream. vut_reportUnknown and vut_assertFail both end in vut_reportError, which loads the
 * current handler and calls it on the reporting thread. Handler, user data and output stream are
 * process-wide, so a change applies to all later reports.
 */
#include "vut_err.h"

#include <atomic>

namespace vut_errstate
{
/* The whole state of the error layer: no record of past errors is kept.
   Kit functions report from worker threads too, so the pointers are atomic;
   they publish nothing else, hence relaxed access. */
std::atomic<vut_ErrorHandler> handler{vut_printError};
std::atomic<void*> userData{NULL};
FILE* errorFile = NULL;

// Indexed directly by SYS_ERROR code, so the rows must follow the order of the enum; a new code
// needs a row here and a new upper bound in the checks against SYS_ERROR_SEVERE.
const char* const rows[] = {
    "SYS_ERROR_NONE        No error recorded.  This value is zero",
    "SYS_ERROR_VALUE       Argument with an improper value",
    "SYS_ERROR_ENUM        Argument is not a valid option",
    "SYS_ERROR_OBJECTTYPE  Argument is not a valid object type",
    "SYS_ERROR_MEMORY      Memory allocation failure",
    "SYS_ERROR_NULLOBJECT  A NULL object pointer has been encountered",
    "SYS_ERROR_FILE        File access failure",
    "SYS_ERROR_COMPUTE     A compute error has occurred",
    "SYS_ERROR_OPERATION   An operation failed in current state",
    "SYS_ERROR_OVERFLOW    A data structure overflow has occurred",
    "SYS_ERROR_UNDERFLOW   A data structure underflow has occurred",
    "SYS_ERROR_UNKNOWN     An error of unknown type has occurred",
    "SYS_ERROR_FORMAT      Improper or incomplete file format",
    "SYS_ERROR_SEVERE      Severe internal error has occurred",
};
} // namespace vut_errstate

void vut_reportError(const char* name, int errorcode, const char* message)
{
    /* A host handler should never have to guard against a NULL text. */
    vut_errstate::handler.load(std::memory_order_relaxed)(name, errorcode, message ? message : "");
}

void vut_reportUnknown(const char* name, const char* message)
{
    vut_reportError(name, SYS_ERROR_UNKNOWN, message);
}

void vut_assertFail(const char* name, const char* message, const char* file, int line)
{
    // The text is cut to fit the buffer, which lives on the stack: a handler that wants to keep
    // the message must copy it.
    char buffer[1024];
    snprintf(buffer, sizeof(buffer), "Assertion Failure,  File: %s  Line: %d\n%s\n",
             file ? file : "", line, message ? message : "");
    vut_reportError(name, SYS_ERROR_SEVERE, buffer);
}

void vut_setErrorHandler(vut_ErrorHandler handler)
{
    vut_errstate::handler.store(handler ? handler : vut_printError, std::memory_order_relaxed);
}

void vut_getErrorHandler(vut_ErrorHandler* handler)
{
    *handler = vut_errstate::handler.load(std::memory_order_relaxed);
}

void vut_setErrorData(void* data)
{
    vut_errstate::userData.store(data, std::memory_order_relaxed);
}

void vut_getErrorData(void** data)
{
    *data = vut_errstate::userData.load(std::memory_order_relaxed);
}

const char* vut_errorString(int errorcode)
{
    // The unsigned comparison rejects negative codes too, since -1 becomes the largest unsigned
    // value.
    if ((unsigned)errorcode > (unsigned)SYS_ERROR_SEVERE)
        return NULL;
    return vut_errstate::rows[errorcode];
}

void vut_setErrorFile(FILE* stream)
{
    // The previous stream is replaced without being closed.
    vut_errstate::errorFile = stream;
}

void vut_openErrorFile(const char* path)
{
    if (path)
    {
        /* A failed open leaves no stream, so output falls back to stdout. */
        vut_errstate::errorFile = fopen(path, "w");
        return;
    }
    // A NULL path closes the current stream, including one given through vut_setErrorFile, but
    // never stdout.
    if (vut_errstate::errorFile && vut_errstate::errorFile != stdout)
        fclose(vut_errstate::errorFile);
    vut_errstate::errorFile = NULL;
}

FILE* vut_getErrorFile(void)
{
    return vut_errstate::errorFile ? vut_errstate::errorFile : stdout;
}

void vut_printError(const char* name, int errorcode, const char* message)
{
    FILE* out = vut_getErrorFile();
    fputc('\n', out);
    if (name)
        fprintf(out, "%s: ierr= %d\n", name, errorcode);
    // Codes outside the table print only their number, and code 0 gets no description.
    if (errorcode >= 1 && errorcode <= SYS_ERROR_SEVERE)
        fprintf(out, "%s\n", vut_errstate::rows[errorcode]);
    if (message && message[0])
        fprintf(out, "%s\n", message);
}
