// The OpenGL versions and extensions one render context offers, and every
// entry point newer than OpenGL 1.1, looked up by name once per context.
// Nothing in the engine links against a newer function: it calls the
// guarded wrappers below, which do nothing when the driver lacks the
// function. Only GL code includes this header.
#ifndef XJOGLEXTENSIONS_H
#define XJOGLEXTENSIONS_H

#include "XJOString.h"

#include <GL/gl.h>
#include <GL/glext.h>

// A common type for holding addresses whose real signatures differ. An address must be cast back
// to the exact signature of its entry point before the call; calling through this type with
// arguments is undefined behaviour.
typedef void (*XJGLProc)();
// Looks up one entry point by its exact name; null when absent.
typedef XJGLProc (*XJGLNameResolver)(const char* name);

// Installs the resolver that Init uses (null: glXGetProcAddress again) and
// returns the one it replaces. Tests use it to play a driver that lacks a
// function.
XJGLNameResolver XJSetGLNameResolver(XJGLNameResolver resolver);
XJGLNameResolver XJGetGLNameResolver();

// Stores the address of one name into one slot; whether it was found.
bool XJLoadGLEntryPoint(XJGLProc* slot, const char* name);

// One slot per entry point, 244 in nine groups; a group is loaded whole or
// cleared whole.
class XJGLEntryPoints
{
  public:
    // The values run from 0 without gaps, so kNumGroups comes out as 9. It is a count and not a
    // group, and must not be passed to LoadGroup or GetGroupRange. A new group belongs before it.
    enum Group
    {
        kOpenGL12,
        kOpenGL13,
        kOpenGL14,
        kOpenGL15,
        kOpenGL20,
        kDrawRangeElementsEXT,
        kOcclusionQuery,
        kVertexBufferObject,
        kFramebufferObject,
        kNumGroups
    };
    enum
    {
        // Sizes m_slots, so valid indices run from 0 to 243. It has to change together with the
        // name table, because a slot is found by the position of its name. It is larger than the
        // number of wrappers declared below (190): a name may have a slot and no wrapper.
        kNumEntryPoints = 244
    };

    XJGLEntryPoints();

    // With load, every name of the group is looked up; true only when all
    // were found (the found ones stay set). Without, the group is cleared.
    bool LoadOpenGL12(bool load) { return LoadGroup(kOpenGL12, load); }
    bool LoadOpenGL13(bool load) { return LoadGroup(kOpenGL13, load); }
    // A false result can leave the group part filled. If glMultiDrawArrays is found and another
    // name of the group is not, that one slot stays set until LoadOpenGL14(false) empties the
    // group.
    bool LoadOpenGL14(bool load) { return LoadGroup(kOpenGL14, load); }
    bool LoadOpenGL15(bool load) { return LoadGroup(kOpenGL15, load); }
    bool LoadOpenGL20(bool load) { return LoadGroup(kOpenGL20, load); }
    bool LoadDrawRangeElementsEXT(bool load) { return LoadGroup(kDrawRangeElementsEXT, load); }
    bool LoadOcclusionQuery(bool load) { return LoadGroup(kOcclusionQuery, load); }
    // The ARB names have slots of their own, apart from the unsuffixed names in kOpenGL15. Loading
    // one group does nothing for the other, so glBindBuffer and glBindBufferARB can differ in
    // whether they are present.
    bool LoadVertexBufferObject(bool load) { return LoadGroup(kVertexBufferObject, load); }
    bool LoadFramebufferObject(bool load) { return LoadGroup(kFramebufferObject, load); }
    bool LoadGroup(Group group, bool load);
    void ClearAll();

    // The table: names in slot order and the slot range of each group.
    static const char* GetName(int index);
    static int FindIndex(const char* name);
    // Works because the names of a group lie next to each other in the table: its slots are first
    // to first + count - 1. A name inserted in the middle of the table shifts the start of the
    // groups after it.
    static void GetGroupRange(Group group, int* first, int* count);

    // There is no bounds check, so index must be from 0 to kNumEntryPoints - 1. A null result
    // means that the entry point is not loaded and must be tested before the call.
    XJGLProc GetSlot(int index) const { return m_slots[index]; }

    // Open to direct writes, but the capability flags of XJOGLExtensions are stored separately:
    // changing a slot here does not change what the Has queries answer.
    XJGLProc m_slots[kNumEntryPoints];
};

// The wrappers carry the same names as the global GL functions, and class scope keeps the two
// apart. Inside a member function an unqualified glBindBuffer means the wrapper, so a wrapper
// calling its own name that way would call itself. A header that defines these names as macros
// would rewrite the declarations below.
class XJOGLExtensions
{
  public:
    XJOGLExtensions();
    virtual ~XJOGLExtensions();

    // A record describes one context, and pointers from GetEntryPoints lead into it, so it is
    // shared by pointer. Deleting the copy operations also keeps the compiler from supplying
    // moves, so a record cannot be moved either.
    XJOGLExtensions(const XJOGLExtensions&) = delete;
    XJOGLExtensions& operator=(const XJOGLExtensions&) = delete;

    void Reset();
    // Needs the render context current: reads GL_VERSION and GL_EXTENSIONS.
    void Init();
    // The detection of Init on given texts, for tests and for drivers whose
    // strings were read elsewhere.
    void InitFromStrings(const XJString& versionText, const XJString& extensionText);
    // Says nothing about a single capability, and the Has queries do not consult it: each of them
    // reads its own flag.
    bool IsInitialized() const { return m_bInitialized; }

    // Points into this record, which keeps ownership: the caller must not delete the table or use
    // it after the record is gone. The address stays the same for the life of the record, whatever
    // is loaded or cleared.
    XJGLEntryPoints* GetEntryPoints() { return &m_entryPoints; }
    // A const record gives out a const table, which can be read with GetSlot but not loaded or
    // cleared. The wrappers are not const members, so GL calls need a non-const record, while the
    // Has queries accept either.
    const XJGLEntryPoints* GetEntryPoints() const { return &m_entryPoints; }

    // Capability queries; false for a null record.
    static bool HasOpenGL12(const XJOGLExtensions* e) { return e && e->m_bOpenGL12; }
    // Static with the record as a parameter, so that a null pointer can be tested; calling a
    // member function through null would be undefined. Each version has a flag of its own, and
    // this query does not infer 1.3 from a set flag for 1.4 or later.
    static bool HasOpenGL13(const XJOGLExtensions* e) { return e && e->m_bOpenGL13; }
    static bool HasOpenGL14(const XJOGLExtensions* e) { return e && e->m_bOpenGL14; }
    static bool HasOpenGL15(const XJOGLExtensions* e) { return e && e->m_bOpenGL15; }
    static bool HasOpenGL20(const XJOGLExtensions* e) { return e && e->m_bOpenGL20; }
    // Independent of HasOpenGL12. A caller can draw with glDrawRangeElements when 1.2 is there,
    // with glDrawRangeElementsEXT when this is true, and otherwise with glDrawElements, which
    // takes the same indices without the range.
    static bool HasDrawRangeElementsEXT(const XJOGLExtensions* e)
    {
        return e && e->m_bDrawRangeElementsEXT;
    }
    static bool HasOcclusionQuery(const XJOGLExtensions* e) { return e && e->m_bOcclusionQuery; }
    // Speaks for the ARB-suffixed buffer functions. For the unsuffixed ones ask HasOpenGL15; a
    // true answer here does not mean that their slots are filled.
    static bool HasVertexBufferObjects(const XJOGLExtensions* e)
    {
        return e && e->m_bVertexBufferObject;
    }
    // Cube maps bring new texture targets but no new functions, so there is no slot group and no
    // wrapper to guard them. The caller must ask here first, or glTexImage2D with a cube face
    // target raises GL_INVALID_ENUM on a driver without them.
    static bool HasTextureCubeMap(const XJOGLExtensions* e) { return e && e->m_bTextureCubeMap; }
    // Like cube maps, float textures are a matter of new internal formats and not of entry points,
    // so this query is the one check before such a format is used.
    static bool HasTextureFloat(const XJOGLExtensions* e) { return e && e->m_bTextureFloat; }
    static bool HasFramebufferObjects(const XJOGLExtensions* e)
    {
        return e && e->m_bFramebufferObject;
    }
    static bool HasReservedCapability(const XJOGLExtensions* e) { return e && e->m_bReserved1; }

    // Guarded wrappers, named after their entry points: with the entry
    // point missing they make no GL call and return nothing, -1 (locations),
    // GL_FRAMEBUFFER_UNSUPPORTED_EXT (frame buffer status) or 0.
    // OpenGL12
    void glCopyTexSubImage3D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                             GLint zoffset, GLint x, GLint y, GLsizei width, GLsizei height);
    // Every index must lie from start to end, both included. For a quad drawn as two triangles
    // with indices 0 1 2 2 1 3, start is 0, end is 3 and count is 6. With the entry point missing
    // nothing is drawn and no GL error is set.
    void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                             const void* indices);
    void glTexImage3D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                      GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type,
                      const void* pixels);
    void glTexSubImage3D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset,
                         GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                         const void* pixels);
    // OpenGL13
    void glActiveTexture(GLenum texture);
    // Selects the unit for texture coordinate arrays; glActiveTexture selects it for texture
    // binding and state, and the two are separate. Ask HasOpenGL13 before using units above 0: if
    // the select call is skipped, the glBindTexture that follows still runs and replaces the
    // texture of unit 0.
    void glClientActiveTexture(GLenum texture);
    // In this family the digit is the number of coordinates given, and the v forms read that many
    // from the array. Coordinates left out become 0, and q becomes 1:
    // glMultiTexCoord2f(GL_TEXTURE1, 0.5, 0.25) sets (0.5, 0.25, 0, 1) on unit 1.
    void glMultiTexCoord1d(GLenum target, GLdouble s);
    void glMultiTexCoord1dv(GLenum target, const GLdouble* v);
    void glMultiTexCoord1f(GLenum target, GLfloat s);
    void glMultiTexCoord1fv(GLenum target, const GLfloat* v);
    void glMultiTexCoord1i(GLenum target, GLint s);
    void glMultiTexCoord1iv(GLenum target, const GLint* v);
    void glMultiTexCoord1s(GLenum target, GLshort s);
    void glMultiTexCoord1sv(GLenum target, const GLshort* v);
    void glMultiTexCoord2d(GLenum target, GLdouble s, GLdouble t);
    void glMultiTexCoord2dv(GLenum target, const GLdouble* v);
    void glMultiTexCoord2f(GLenum target, GLfloat s, GLfloat t);
    void glMultiTexCoord2fv(GLenum target, const GLfloat* v);
    void glMultiTexCoord2i(GLenum target, GLint s, GLint t);
    void glMultiTexCoord2iv(GLenum target, const GLint* v);
    void glMultiTexCoord2s(GLenum target, GLshort s, GLshort t);
    void glMultiTexCoord2sv(GLenum target, const GLshort* v);
    void glMultiTexCoord3d(GLenum target, GLdouble s, GLdouble t, GLdouble r);
    void glMultiTexCoord3dv(GLenum target, const GLdouble* v);
    void glMultiTexCoord3f(GLenum target, GLfloat s, GLfloat t, GLfloat r);
    void glMultiTexCoord3fv(GLenum target, const GLfloat* v);
    void glMultiTexCoord3i(GLenum target, GLint s, GLint t, GLint r);
    void glMultiTexCoord3iv(GLenum target, const GLint* v);
    void glMultiTexCoord3s(GLenum target, GLshort s, GLshort t, GLshort r);
    void glMultiTexCoord3sv(GLenum target, const GLshort* v);
    void glMultiTexCoord4d(GLenum target, GLdouble s, GLdouble t, GLdouble r, GLdouble q);
    void glMultiTexCoord4dv(GLenum target, const GLdouble* v);
    void glMultiTexCoord4f(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
    void glMultiTexCoord4fv(GLenum target, const GLfloat* v);
    void glMultiTexCoord4i(GLenum target, GLint s, GLint t, GLint r, GLint q);
    void glMultiTexCoord4iv(GLenum target, const GLint* v);
    void glMultiTexCoord4s(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q);
    void glMultiTexCoord4sv(GLenum target, const GLshort* v);
    void glSampleCoverage(GLfloat value, GLboolean invert);
    // OpenGL14
    void glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count,
                           GLsizei drawcount);
    // Both arrays need drawcount elements, one per draw. With drawcount 2 and counts of 3 and 6,
    // indices must hold two pointers or buffer offsets, and nine indices are read in total.
    void glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                             const void* const* indices, GLsizei drawcount);
    // OpenGL15
    void glGenQueries(GLsizei n, GLuint* ids);
    void glDeleteQueries(GLsizei n, const GLuint* ids);
    // The 0 returned for a missing entry point equals GL_FALSE, so it cannot be told from an id
    // that is not a query.
    GLboolean glIsQuery(GLuint id);
    void glBeginQuery(GLenum target, GLuint id);
    void glEndQuery(GLenum target);
    void glGetQueryiv(GLenum target, GLenum pname, GLint* params);
    void glGetQueryObjectiv(GLuint id, GLenum pname, GLint* params);
    // A loop waiting for GL_QUERY_RESULT_AVAILABLE needs the capability checked beforehand: when
    // no GL call is made, the driver never reports a result and the loop would not end.
    void glGetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params);
    void glBindBuffer(GLenum target, GLuint buffer);
    void glDeleteBuffers(GLsizei n, const GLuint* buffers);
    // Nothing is returned to show a missing entry point, so set the array to 0 first. GL never
    // generates the name 0, which makes a 0 left in the array a usable sign of failure.
    void glGenBuffers(GLsizei n, GLuint* buffers);
    GLboolean glIsBuffer(GLuint buffer);
    // The size is in bytes: 1000 vertices of three floats take 12000. Null data reserves the
    // storage and leaves its contents undefined, to be filled by glBufferSubData or through
    // glMapBuffer.
    void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
    void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);
    // Null stands both for a missing entry point and for a mapping that GL refused, so one test
    // before the first write covers both. The pointer is good until glUnmapBuffer.
    void* glMapBuffer(GLenum target, GLenum access);
    // GL_FALSE can also come from a present driver, when the contents were lost while mapped. In
    // either case the data written through the pointer cannot be relied on and has to be supplied
    // again.
    GLboolean glUnmapBuffer(GLenum target);
    void glGetBufferParameteriv(GLenum target, GLenum pname, GLint* params);
    void glGetBufferPointerv(GLenum target, GLenum pname, void** params);
    // OpenGL20
    void glAttachShader(GLuint program, GLuint shader);
    // Takes effect at the next glLinkProgram, so it must come before the link; a program that is
    // already linked keeps its locations.
    void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
    void glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha);
    void glCompileShader(GLuint shader);
    // GL itself returns 0 when creation fails, so a single test for 0 also covers the missing
    // entry point.
    GLuint glCreateProgram();
    GLuint glCreateShader(GLenum type);
    void glDeleteProgram(GLuint program);
    void glDeleteShader(GLuint shader);
    void glDetachShader(GLuint program, GLuint shader);
    void glDisableVertexAttribArray(GLuint index);
    void glDrawBuffers(GLsizei n, const GLenum* bufs);
    void glEnableVertexAttribArray(GLuint index);
    void glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length,
                           GLint* size, GLenum* type, GLchar* name);
    void glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length,
                            GLint* size, GLenum* type, GLchar* name);
    void glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders);
    // Keep the result signed until it has been compared with -1. The vertex attribute calls take
    // an unsigned index, where -1 turns into 4294967295 and is out of range.
    GLint glGetAttribLocation(GLuint program, const GLchar* name);
    // bufSize counts the closing zero while length does not: a log of 40 characters needs a buffer
    // of 41 and reports 40. Start with an empty string in the buffer if it is printed without a
    // check.
    void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void glGetProgramiv(GLuint program, GLenum pname, GLint* params);
    void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void glGetShaderSource(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* source);
    void glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
    // GL ignores uniform calls made with location -1, so the result can be passed on without a
    // test, whether the entry point is missing or the uniform was dropped at link time.
    GLint glGetUniformLocation(GLuint program, const GLchar* name);
    void glGetUniformfv(GLuint program, GLint location, GLfloat* params);
    void glGetUniformiv(GLuint program, GLint location, GLint* params);
    void glGetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer);
    void glGetVertexAttribdv(GLuint index, GLenum pname, GLdouble* params);
    void glGetVertexAttribfv(GLuint index, GLenum pname, GLfloat* params);
    void glGetVertexAttribiv(GLuint index, GLenum pname, GLint* params);
    GLboolean glIsProgram(GLuint program);
    GLboolean glIsShader(GLuint shader);
    void glLinkProgram(GLuint program);
    // With a null length each string must end in a zero; otherwise length holds one entry per
    // string, negative for a zero-ended one. GL copies the text, so the caller may free it after
    // the call.
    void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string,
                        const GLint* length);
    void glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask);
    void glStencilMaskSeparate(GLenum face, GLuint mask);
    void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass);
    void glUniform1f(GLint location, GLfloat v0);
    void glUniform1fv(GLint location, GLsizei count, const GLfloat* value);
    // A sampler uniform takes the unit number, not the enum and not the texture name: 2 for the
    // texture bound under GL_TEXTURE2.
    void glUniform1i(GLint location, GLint v0);
    void glUniform1iv(GLint location, GLsizei count, const GLint* value);
    void glUniform2f(GLint location, GLfloat v0, GLfloat v1);
    void glUniform2fv(GLint location, GLsizei count, const GLfloat* value);
    void glUniform2i(GLint location, GLint v0, GLint v1);
    void glUniform2iv(GLint location, GLsizei count, const GLint* value);
    void glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
    // count is the number of vectors, not of floats: with count 2, six floats are read.
    void glUniform3fv(GLint location, GLsizei count, const GLfloat* value);
    void glUniform3i(GLint location, GLint v0, GLint v1, GLint v2);
    void glUniform3iv(GLint location, GLsizei count, const GLint* value);
    void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    void glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
    void glUniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3);
    void glUniform4iv(GLint location, GLsizei count, const GLint* value);
    void glUniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose,
                            const GLfloat* value);
    void glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose,
                            const GLfloat* value);
    // With transpose GL_FALSE the 16 floats of a matrix are read column by column, which puts a
    // translation in elements 12, 13 and 14. A matrix stored by rows needs GL_TRUE.
    void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                            const GLfloat* value);
    // The glUniform calls act on the program in use, so this must come before them. Program 0 goes
    // back to fixed-function drawing.
    void glUseProgram(GLuint program);
    void glValidateProgram(GLuint program);
    void glVertexAttrib1d(GLuint index, GLdouble x);
    void glVertexAttrib1dv(GLuint index, const GLdouble* v);
    void glVertexAttrib1f(GLuint index, GLfloat x);
    void glVertexAttrib1fv(GLuint index, const GLfloat* v);
    void glVertexAttrib1s(GLuint index, GLshort x);
    void glVertexAttrib1sv(GLuint index, const GLshort* v);
    void glVertexAttrib2d(GLuint index, GLdouble x, GLdouble y);
    void glVertexAttrib2dv(GLuint index, const GLdouble* v);
    void glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y);
    void glVertexAttrib2fv(GLuint index, const GLfloat* v);
    void glVertexAttrib2s(GLuint index, GLshort x, GLshort y);
    void glVertexAttrib2sv(GLuint index, const GLshort* v);
    void glVertexAttrib3d(GLuint index, GLdouble x, GLdouble y, GLdouble z);
    void glVertexAttrib3dv(GLuint index, const GLdouble* v);
    void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z);
    void glVertexAttrib3fv(GLuint index, const GLfloat* v);
    void glVertexAttrib3s(GLuint index, GLshort x, GLshort y, GLshort z);
    void glVertexAttrib3sv(GLuint index, const GLshort* v);
    void glVertexAttrib4Nbv(GLuint index, const GLbyte* v);
    void glVertexAttrib4Niv(GLuint index, const GLint* v);
    void glVertexAttrib4Nsv(GLuint index, const GLshort* v);
    // The N forms scale integers to the unit range: bytes 255, 0, 0, 255 arrive in the shader as
    // (1, 0, 0, 1).
    void glVertexAttrib4Nub(GLuint index, GLubyte x, GLubyte y, GLubyte z, GLubyte w);
    void glVertexAttrib4Nubv(GLuint index, const GLubyte* v);
    void glVertexAttrib4Nuiv(GLuint index, const GLuint* v);
    void glVertexAttrib4Nusv(GLuint index, const GLushort* v);
    void glVertexAttrib4bv(GLuint index, const GLbyte* v);
    void glVertexAttrib4d(GLuint index, GLdouble x, GLdouble y, GLdouble z, GLdouble w);
    void glVertexAttrib4dv(GLuint index, const GLdouble* v);
    void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
    void glVertexAttrib4fv(GLuint index, const GLfloat* v);
    void glVertexAttrib4iv(GLuint index, const GLint* v);
    void glVertexAttrib4s(GLuint index, GLshort x, GLshort y, GLshort z, GLshort w);
    void glVertexAttrib4sv(GLuint index, const GLshort* v);
    // Without the N the values are converted as they are, so a byte of 255 arrives as 255.0 and
    // not as 1.0.
    void glVertexAttrib4ubv(GLuint index, const GLubyte* v);
    void glVertexAttrib4uiv(GLuint index, const GLuint* v);
    void glVertexAttrib4usv(GLuint index, const GLushort* v);
    // With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into it. For vertices of
    // three position floats and two texture floats, stride is 20 and the offsets are 0 and 12. A
    // stride of 0 means tightly packed, not a repeated element.
    void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                               GLsizei stride, const void* pointer);
    // DrawRangeElementsEXT
    void glDrawRangeElementsEXT(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                const void* indices);
    // OcclusionQuery
    void glBeginQueryARB(GLenum target, GLuint id);
    void glDeleteQueriesARB(GLsizei n, const GLuint* ids);
    void glEndQueryARB(GLenum target);
    void glGenQueriesARB(GLsizei n, GLuint* ids);
    void glGetQueryObjectivARB(GLuint id, GLenum pname, GLint* params);
    void glGetQueryObjectuivARB(GLuint id, GLenum pname, GLuint* params);
    void glGetQueryivARB(GLenum target, GLenum pname, GLint* params);
    GLboolean glIsQueryARB(GLuint id);
    // VertexBufferObject
    void glBindBufferARB(GLenum target, GLuint buffer);
    void glDeleteBuffersARB(GLsizei n, const GLuint* buffers);
    void glGenBuffersARB(GLsizei n, GLuint* buffers);
    GLboolean glIsBufferARB(GLuint buffer);
    void glBufferDataARB(GLenum target, GLsizeiptrARB size, const void* data, GLenum usage);
    void glBufferSubDataARB(GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                            const void* data);
    void glGetBufferSubDataARB(GLenum target, GLintptrARB offset, GLsizeiptrARB size, void* data);
    void* glMapBufferARB(GLenum target, GLenum access);
    GLboolean glUnmapBufferARB(GLenum target);
    void glGetBufferParameterivARB(GLenum target, GLenum pname, GLint* params);
    void glGetBufferPointervARB(GLenum target, GLenum pname, void** params);
    // FramebufferObject
    GLboolean glIsRenderbufferEXT(GLuint renderbuffer);
    void glBindRenderbufferEXT(GLenum target, GLuint renderbuffer);
    void glDeleteRenderbuffersEXT(GLsizei n, const GLuint* renderbuffers);
    void glGenRenderbuffersEXT(GLsizei n, GLuint* renderbuffers);
    void glRenderbufferStorageEXT(GLenum target, GLenum internalformat, GLsizei width,
                                  GLsizei height);
    void glGetRenderbufferParameterivEXT(GLenum target, GLenum pname, GLint* params);
    GLboolean glIsFramebufferEXT(GLuint framebuffer);
    // Binding 0 returns to the window's own frame buffer. If the entry point is missing the
    // binding does not change, so drawing meant for a texture would land in the window; check
    // HasFramebufferObjects before an off-screen pass.
    void glBindFramebufferEXT(GLenum target, GLuint framebuffer);
    void glDeleteFramebuffersEXT(GLsizei n, const GLuint* framebuffers);
    void glGenFramebuffersEXT(GLsizei n, GLuint* framebuffers);
    // The value for a missing entry point is a real failure status, so a caller comparing with
    // GL_FRAMEBUFFER_COMPLETE_EXT takes its failure path without a separate check.
    GLenum glCheckFramebufferStatusEXT(GLenum target);
    void glFramebufferTexture1DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                   GLuint texture, GLint level);
    // The texture must not be sampled while it is being drawn into, as the result is undefined.
    // For a cube map, textarget names one face, so six faces need six attachments in turn. Texture
    // 0 detaches.
    void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                   GLuint texture, GLint level);
    void glFramebufferTexture3DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                   GLuint texture, GLint level, GLint zoffset);
    void glFramebufferRenderbufferEXT(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                      GLuint renderbuffer);
    void glGetFramebufferAttachmentParameterivEXT(GLenum target, GLenum attachment, GLenum pname,
                                                  GLint* params);
    // Belongs to the frame buffer object group, so it depends on HasFramebufferObjects even for
    // textures that are never drawn into. If it is skipped, the smaller levels are not made, and a
    // texture with a mipmap filter is incomplete and does not sample as expected.
    void glGenerateMipmapEXT(GLenum target);

  private:
    // The flags are private and have no setters, so they change through this class's own
    // functions; outside code reads them through the Has queries.
    bool m_bOpenGL12;
    bool m_bOpenGL13;
    bool m_bOpenGL14;
    bool m_bOpenGL15;
    bool m_bOpenGL20;
    bool m_bDrawRangeElementsEXT;
    bool m_bOcclusionQuery;
    bool m_bVertexBufferObject;
    bool m_bTextureCubeMap;
    bool m_bTextureFloat;
    bool m_bReserved1;
    bool m_bReserved2;
    bool m_bFramebufferObject;
    bool m_bInitialized;
    // Held in place: a record that has its table cannot fail to be made.
    XJGLEntryPoints m_entryPoints;
};

// The version in a GL_VERSION text: one digit each side of the first
// point, 1 and 0 for a side that is not a digit; false (and 1.0) when the
// text has no point with a character on both sides.
bool XJParseGLVersion(const XJString& versionText, int* major, int* minor);

#endif
