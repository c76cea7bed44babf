/* vut_path.cpp - path, directory and floating-point environment helpers. */
#include "vut_path.h"

#include "vut_mem.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace vut_path_detail
{
/* Whether path/entry opens as a directory; the joined text is limited to
   512 bytes as the listing has always done. */
int isDirectory(const char* path, const char* entry)
{
    // A longer joined path is cut by snprintf, and the test then runs on the shortened name.
    char full[512];
    snprintf(full, sizeof full, "%s/%s", path, entry);
    // Opening is itself the test, so symbolic links are followed and a directory that cannot be
    // opened counts as a non-directory.
    DIR* d = opendir(full);
    if (d == NULL)
        return 0;
    closedir(d);
    return 1;
}
} // namespace vut_path_detail

void vut_listDir(const char* path, int kind, int* count, char*** names)
{
    *count = 0;
    int capacity = 100;
    // Allocated before the directory is opened, so a path that cannot be opened still hands back
    // an array, with count 0.
    char** list = (char**)vut_mallocMem(sizeof(char*) * (uint64_t)capacity);
    *names = list;
    if (list == NULL || path == NULL)
        return;
    DIR* dir = opendir(path);
    if (dir == NULL)
        return;
    int n = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL)
    {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (kind == 0 || kind == 1)
        {
            int isdir = vut_path_detail::isDirectory(path, e->d_name);
            if ((kind == 0 && isdir) || (kind == 1 && !isdir))
                continue;
        }
        // The 101st name finds n at 100 and raises the capacity to 200. If growing fails, the
        // listing ends with the names gathered so far.
        if (n == capacity)
        {
            char** grown =
                (char**)vut_reallocMem(list, sizeof(char*) * (uint64_t)(capacity + 100));
            if (grown == NULL)
                break;
            list = grown;
            capacity += 100;
        }
        size_t len = strlen(e->d_name);
        char* name = (char*)vut_mallocMem(len + 1);
        if (name == NULL)
            break;
        memcpy(name, e->d_name, len + 1);
        list[n++] = name;
    }
    // The caller's pointer is set again below because growing may have moved the array.
    closedir(dir);
    *names = list;
    *count = n;
}

void vut_freeList(int count, char** names)
{
    if (count <= 0 || names == NULL)
        return;
    for (int i = 0; i < count; i++)
        vut_freeMem(names[i]);
    vut_freeMem(names);
}

// Creates the last path component only: a missing parent gives err 1, and so does a directory that
// already exists.
void vut_makeDir(const char* path, int* err)
{
    *err = (path != NULL && mkdir(path, 0777) == 0) ? 0 : 1;
}

DIR* vut_openDir(const char* path, int* err)
{
    DIR* d = path ? opendir(path) : NULL;
    *err = d ? 0 : 1;
    return d;
}

void vut_lastSlash(const char* path, int* pos)
{
    *pos = -1;
    if (path == NULL)
        return;
    // The position counts from zero, so "/a/b.txt" gives 2; -1 is left when there is no slash.
    const char* s = strrchr(path, '/');
    if (s != NULL)
        *pos = (int)(s - path);
}

void vut_joinPath(const char* dir, const char* name, int size, char* out)
{
    if (out == NULL || size <= 0)
        return;
    snprintf(out, (size_t)size, "%s/%s", dir ? dir : "", name ? name : "");
}

// A null or empty path counts as relative. "C:\x" is absolute, while "C:x" lacks the backslash and
// stays relative.
void vut_isRelativePath(const char* path, int* rel)
{
    *rel = 1;
    if (path == NULL || path[0] == '\0')
        return;
    if (path[0] == '/')
        *rel = 0;
    else if (strlen(path) >= 3 && path[1] == ':' && path[2] == '\\')
        *rel = 0;
}

void vut_getFPEnv(vut_FPEnv* env)
{
    fegetenv(&env->env);
}

void vut_setFPEnv(const vut_FPEnv* env)
{
    fesetenv(&env->env);
}
