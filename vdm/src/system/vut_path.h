/* vut_path.h - path, directory and floating-point environment helpers.
 *
 * Paths use '/' as separator; a path beginning with '/' or with a drive
 * designator "X:\" is absolute.
 */
#ifndef VUT_PATH_H
#define VUT_PATH_H

#include <dirent.h>
#include <fenv.h>

/* Stored floating-point state: rounding mode, exception flags and masks. */
typedef struct vut_FPEnv
{
    fenv_t env;
} vut_FPEnv;

/* Entries of directory path without "." and "..": kind 0 non-directories,
   1 directories, other kinds both. *names is a new array of *count new names
   (vut_mallocMem), released with vut_freeList; an unreadable directory gives
   count 0 and an empty array. */
void vut_listDir(const char* path, int kind, int* count, char*** names);
void vut_freeList(int count, char** names);
void vut_makeDir(const char* path, int* err);
DIR* vut_openDir(const char* path, int* err);
void vut_lastSlash(const char* path, int* pos);
/* out (size bytes, terminated) = dir "/" name, cut to fit. */
void vut_joinPath(const char* dir, const char* name, int size, char* out);
void vut_isRelativePath(const char* path, int* rel);
void vut_getFPEnv(vut_FPEnv* env);
void vut_setFPEnv(const vut_FPEnv* env);

#endif
