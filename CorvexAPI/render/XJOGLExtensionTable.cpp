// The names of every entry point the loader looks up, in slot order, and
// the loading of the groups.
#include "XJOGLExtensions.h"
#include "XJOGLEntryPointIndex.h"

#include <GL/glx.h>

#include <cstring>

namespace XJOGLExtensionTableImpl
{

// The position in this table is the slot number: slot i of XJGLEntryPoints holds the function
// named g_names[i]. A name added or moved here needs the same change in the index enum and in
// g_groups, and the names of one group must stay next to each other, because a group is loaded as
// one run of slots.
const char* const g_names[] = {
    // OpenGL12
    "glCopyTexSubImage3D",
    "glDrawRangeElements",
    "glTexImage3D",
    "glTexSubImage3D",
    // OpenGL13
    "glActiveTexture",
    "glClientActiveTexture",
    "glCompressedTexImage1D",
    "glCompressedTexImage2D",
    "glCompressedTexImage3D",
    "glCompressedTexSubImage1D",
    "glCompressedTexSubImage2D",
    "glCompressedTexSubImage3D",
    "glGetCompressedTexImage",
    "glLoadTransposeMatrixd",
    "glLoadTransposeMatrixf",
    "glMultTransposeMatrixd",
    "glMultTransposeMatrixf",
    "glMultiTexCoord1d",
    "glMultiTexCoord1dv",
    "glMultiTexCoord1f",
    "glMultiTexCoord1fv",
    "glMultiTexCoord1i",
    "glMultiTexCoord1iv",
    "glMultiTexCoord1s",
    "glMultiTexCoord1sv",
    "glMultiTexCoord2d",
    "glMultiTexCoord2dv",
    "glMultiTexCoord2f",
    "glMultiTexCoord2fv",
    "glMultiTexCoord2i",
    "glMultiTexCoord2iv",
    "glMultiTexCoord2s",
    "glMultiTexCoord2sv",
    "glMultiTexCoord3d",
    "glMultiTexCoord3dv",
    "glMultiTexCoord3f",
    "glMultiTexCoord3fv",
    "glMultiTexCoord3i",
    "glMultiTexCoord3iv",
    "glMultiTexCoord3s",
    "glMultiTexCoord3sv",
    "glMultiTexCoord4d",
    "glMultiTexCoord4dv",
    "glMultiTexCoord4f",
    "glMultiTexCoord4fv",
    "glMultiTexCoord4i",
    "glMultiTexCoord4iv",
    "glMultiTexCoord4s",
    "glMultiTexCoord4sv",
    "glSampleCoverage",
    // OpenGL14
    "glBlendColor",
    "glBlendEquation",
    "glBlendFuncSeparate",
    "glFogCoordPointer",
    "glFogCoordd",
    "glFogCoorddv",
    "glFogCoordf",
    "glFogCoordfv",
    "glMultiDrawArrays",
    "glMultiDrawElements",
    "glPointParameterf",
    "glPointParameterfv",
    "glSecondaryColor3b",
    "glSecondaryColor3bv",
    "glSecondaryColor3d",
    "glSecondaryColor3dv",
    "glSecondaryColor3f",
    "glSecondaryColor3fv",
    "glSecondaryColor3i",
    "glSecondaryColor3iv",
    "glSecondaryColor3s",
    "glSecondaryColor3sv",
    "glSecondaryColor3ub",
    "glSecondaryColor3ubv",
    "glSecondaryColor3ui",
    "glSecondaryColor3uiv",
    "glSecondaryColor3us",
    "glSecondaryColor3usv",
    "glSecondaryColorPointer",
    "glWindowPos2d",
    "glWindowPos2dv",
    "glWindowPos2f",
    "glWindowPos2fv",
    "glWindowPos2i",
    "glWindowPos2iv",
    "glWindowPos2s",
    "glWindowPos2sv",
    "glWindowPos3d",
    "glWindowPos3dv",
    "glWindowPos3f",
    "glWindowPos3fv",
    "glWindowPos3i",
    "glWindowPos3iv",
    "glWindowPos3s",
    "glWindowPos3sv",
    // OpenGL15
    "glGenQueries",
    "glDeleteQueries",
    "glIsQuery",
    "glBeginQuery",
    "glEndQuery",
    "glGetQueryiv",
    "glGetQueryObjectiv",
    "glGetQueryObjectuiv",
    "glBindBuffer",
    "glDeleteBuffers",
    "glGenBuffers",
    "glIsBuffer",
    "glBufferData",
    "glBufferSubData",
    "glGetBufferSubData",
    "glMapBuffer",
    "glUnmapBuffer",
    "glGetBufferParameteriv",
    "glGetBufferPointerv",
    // OpenGL20
    "glAttachShader",
    "glBindAttribLocation",
    "glBlendEquationSeparate",
    "glCompileShader",
    "glCreateProgram",
    "glCreateShader",
    "glDeleteProgram",
    "glDeleteShader",
    "glDetachShader",
    "glDisableVertexAttribArray",
    "glDrawBuffers",
    "glEnableVertexAttribArray",
    "glGetActiveAttrib",
    "glGetActiveUniform",
    "glGetAttachedShaders",
    "glGetAttribLocation",
    "glGetProgramInfoLog",
    "glGetProgramiv",
    "glGetShaderInfoLog",
    "glGetShaderSource",
    "glGetShaderiv",
    "glGetUniformLocation",
    "glGetUniformfv",
    "glGetUniformiv",
    "glGetVertexAttribPointerv",
    "glGetVertexAttribdv",
    "glGetVertexAttribfv",
    "glGetVertexAttribiv",
    "glIsProgram",
    "glIsShader",
    "glLinkProgram",
    "glShaderSource",
    "glStencilFuncSeparate",
    "glStencilMaskSeparate",
    "glStencilOpSeparate",
    "glUniform1f",
    "glUniform1fv",
    "glUniform1i",
    "glUniform1iv",
    "glUniform2f",
    "glUniform2fv",
    "glUniform2i",
    "glUniform2iv",
    "glUniform3f",
    "glUniform3fv",
    "glUniform3i",
    "glUniform3iv",
    "glUniform4f",
    "glUniform4fv",
    "glUniform4i",
    "glUniform4iv",
    "glUniformMatrix2fv",
    "glUniformMatrix3fv",
    "glUniformMatrix4fv",
    "glUseProgram",
    "glValidateProgram",
    "glVertexAttrib1d",
    "glVertexAttrib1dv",
    "glVertexAttrib1f",
    "glVertexAttrib1fv",
    "glVertexAttrib1s",
    "glVertexAttrib1sv",
    "glVertexAttrib2d",
    "glVertexAttrib2dv",
    "glVertexAttrib2f",
    "glVertexAttrib2fv",
    "glVertexAttrib2s",
    "glVertexAttrib2sv",
    "glVertexAttrib3d",
    "glVertexAttrib3dv",
    "glVertexAttrib3f",
    "glVertexAttrib3fv",
    "glVertexAttrib3s",
    "glVertexAttrib3sv",
    "glVertexAttrib4Nbv",
    "glVertexAttrib4Niv",
    "glVertexAttrib4Nsv",
    "glVertexAttrib4Nub",
    "glVertexAttrib4Nubv",
    "glVertexAttrib4Nuiv",
    "glVertexAttrib4Nusv",
    "glVertexAttrib4bv",
    "glVertexAttrib4d",
    "glVertexAttrib4dv",
    "glVertexAttrib4f",
    "glVertexAttrib4fv",
    "glVertexAttrib4iv",
    "glVertexAttrib4s",
    "glVertexAttrib4sv",
    "glVertexAttrib4ubv",
    "glVertexAttrib4uiv",
    "glVertexAttrib4usv",
    "glVertexAttribPointer",
    // DrawRangeElementsEXT
    "glDrawRangeElementsEXT",
    // OcclusionQuery
    "glBeginQueryARB",
    "glDeleteQueriesARB",
    "glEndQueryARB",
    "glGenQueriesARB",
    "glGetQueryObjectivARB",
    "glGetQueryObjectuivARB",
    "glGetQueryivARB",
    "glIsQueryARB",
    // VertexBufferObject
    "glBindBufferARB",
    "glDeleteBuffersARB",
    "glGenBuffersARB",
    "glIsBufferARB",
    "glBufferDataARB",
    "glBufferSubDataARB",
    "glGetBufferSubDataARB",
    "glMapBufferARB",
    "glUnmapBufferARB",
    "glGetBufferParameterivARB",
    "glGetBufferPointervARB",
    // FramebufferObject
    "glIsRenderbufferEXT",
    "glBindRenderbufferEXT",
    "glDeleteRenderbuffersEXT",
    "glGenRenderbuffersEXT",
    "glRenderbufferStorageEXT",
    "glGetRenderbufferParameterivEXT",
    "glIsFramebufferEXT",
    "glBindFramebufferEXT",
    "glDeleteFramebuffersEXT",
    "glGenFramebuffersEXT",
    "glCheckFramebufferStatusEXT",
    "glFramebufferTexture1DEXT",
    "glFramebufferTexture2DEXT",
    "glFramebufferTexture3DEXT",
    "glFramebufferRenderbufferEXT",
    "glGetFramebufferAttachmentParameterivEXT",
    "glGenerateMipmapEXT",
};

// Checks the number of names only. Two swapped names would still compile, and a wrapper would then
// call a function with the wrong signature.
static_assert(sizeof(g_names) / sizeof(g_names[0]) == XJGLEntryPoints::kNumEntryPoints,
              "one name per slot");
// Both sides are cast to int because they come from different enums or constants, which compilers
// may warn about when compared directly.
static_assert(static_cast<int>(XJGL_NUM_ENTRY_POINTS) ==
                  static_cast<int>(XJGLEntryPoints::kNumEntryPoints),
              "one index per slot");

// A run of neighbouring slots, from first up to but not including first + count.
struct GroupRange
{
    int first;
    int count;
};

// Indexed by Group, so the rows follow the order of that enum. The counts add up to the whole name
// table: 4 + 46 + 45 + 19 + 93 + 1 + 8 + 11 + 17 = 244. The 1.3 row, for instance, covers names 4
// to 49, and the 1.4 names begin at 50. A wrong count would load a neighbour's functions or leave
// some out.
const GroupRange g_groups[XJGLEntryPoints::kNumGroups] = {
    {XJGL_glCopyTexSubImage3D, 4}, {XJGL_glActiveTexture, 46}, {XJGL_glBlendColor, 45},
    {XJGL_glGenQueries, 19},       {XJGL_glAttachShader, 93},  {XJGL_glDrawRangeElementsEXT, 1},
    {XJGL_glBeginQueryARB, 8},     {XJGL_glBindBufferARB, 11}, {XJGL_glIsRenderbufferEXT, 17},
};

// GLX may return a non-null address even for a function the driver does not support, so a found
// address alone proves little; the version and extension texts are consulted before a group is
// loaded.
XJGLProc DefaultResolver(const char* name)
{
    return glXGetProcAddress(reinterpret_cast<const GLubyte*>(name));
}

// Shared by all tables in the process. It starts at the default and the setter replaces null, so
// it can be called without a test.
XJGLNameResolver g_resolver = DefaultResolver;

} // namespace XJOGLExtensionTableImpl

// Returns the resolver that was in force so that a caller can put it back later; null selects the
// GLX one. Only later loads are affected: slots filled before keep their addresses until they are
// loaded again or cleared.
XJGLNameResolver XJSetGLNameResolver(XJGLNameResolver resolver)
{
    XJGLNameResolver previous = XJOGLExtensionTableImpl::g_resolver;
    XJOGLExtensionTableImpl::g_resolver =
        resolver ? resolver : XJOGLExtensionTableImpl::DefaultResolver;
    return previous;
}

XJGLNameResolver XJGetGLNameResolver()
{
    return XJOGLExtensionTableImpl::g_resolver;
}

// The slot is overwritten even on failure, so an old address does not survive a failed lookup.
bool XJLoadGLEntryPoint(XJGLProc* slot, const char* name)
{
    *slot = XJOGLExtensionTableImpl::g_resolver(name);
    return *slot != nullptr;
}

// The slots need clearing at once, since the wrappers take any non-null slot for a callable
// function.
XJGLEntryPoints::XJGLEntryPoints()
{
    ClearAll();
}

void XJGLEntryPoints::ClearAll()
{
    for (XJGLProc& slot : m_slots)
        slot = nullptr;
}

// Loads or clears one group. A failed lookup does not stop the loop: the rest are still tried, and
// the answer is false if at least one was missing. The functions that were found stay in their
// slots, so the caller has to clear the group with load set to false if it wants all or nothing.
// Clearing answers true, and so does an out-of-range group, whose range is empty.
bool XJGLEntryPoints::LoadGroup(Group group, bool load)
{
    int first = 0;
    int count = 0;
    GetGroupRange(group, &first, &count);
    bool all = true;
    for (int i = first; i < first + count; ++i)
    {
        if (load)
        {
            if (!XJLoadGLEntryPoint(&m_slots[i], XJOGLExtensionTableImpl::g_names[i]))
                all = false;
        }
        else
        {
            m_slots[i] = nullptr;
        }
    }
    return all;
}

// Answers null outside 0 to 243, the valid slots.
const char* XJGLEntryPoints::GetName(int index)
{
    if (index < 0 || index >= kNumEntryPoints)
        return nullptr;
    return XJOGLExtensionTableImpl::g_names[index];
}

// Compares whole names with case, so "glBindBuffer" and "glBindBufferARB" give different slots.
// "glActiveTexture" gives 4, and null or an unknown name gives -1. The search is linear, so it
// suits occasional lookups better than drawing loops.
int XJGLEntryPoints::FindIndex(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kNumEntryPoints; ++i)
    {
        if (std::strcmp(XJOGLExtensionTableImpl::g_names[i], name) == 0)
            return i;
    }
    return -1;
}

// An invalid group yields first 0 and count 0, which makes loops over the range do nothing. Both
// pointers are written unconditionally and must not be null.
void XJGLEntryPoints::GetGroupRange(Group group, int* first, int* count)
{
    if (group < 0 || group >= kNumGroups)
    {
        *first = 0;
        *count = 0;
        return;
    }
    *first = XJOGLExtensionTableImpl::g_groups[group].first;
    *count = XJOGLExtensionTableImpl::g_groups[group].count;
}
