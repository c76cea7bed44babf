/*
 * Finds out which OpenGL versions and extensions the driver offers, loads their functions and
 * forwards calls to them. Init reads the driver's texts and passes them to InitFromStrings, which
 * sets flags, loads each flagged group and withdraws the flag if a function is missing. The
 * wrappers then fetch their slot on each call and forward the arguments unchanged. With an empty
 * slot they do nothing or return a neutral value, so callers check the flags to learn whether a
 * call has an effect. Init needs a current GL context.
 */
#include "XJOGLExtensions.h"
#include "XJOGLEntryPointIndex.h"

namespace XJOGLExtensionsImpl
{

// The function types of the wrapped entry points, from their prototypes.
typedef void(APIENTRY* PFN_glCopyTexSubImage3D)(GLenum target, GLint level, GLint xoffset,
                                                GLint yoffset, GLint zoffset, GLint x, GLint y,
                                                GLsizei width, GLsizei height);
// APIENTRY belongs to the pointer type because it sets the calling convention; without it, caller
// and driver could disagree about the stack on platforms where it is not empty.
typedef void(APIENTRY* PFN_glDrawRangeElements)(GLenum mode, GLuint start, GLuint end,
                                                GLsizei count, GLenum type, const void* indices);
// The internal format is a GLint here, unlike the GLenum used for the pixel format, as the GL
// prototype has it.
typedef void(APIENTRY* PFN_glTexImage3D)(GLenum target, GLint level, GLint internalformat,
                                         GLsizei width, GLsizei height, GLsizei depth, GLint border,
                                         GLenum format, GLenum type, const void* pixels);
// Takes three offsets and three sizes of the same integer type, so the compiler cannot notice when
// two of them change places.
typedef void(APIENTRY* PFN_glTexSubImage3D)(GLenum target, GLint level, GLint xoffset,
                                            GLint yoffset, GLint zoffset, GLsizei width,
                                            GLsizei height, GLsizei depth, GLenum format,
                                            GLenum type, const void* pixels);
// Texture units are named by GL_TEXTURE0 plus the unit number, not by the bare number.
typedef void(APIENTRY* PFN_glActiveTexture)(GLenum texture);
typedef void(APIENTRY* PFN_glClientActiveTexture)(GLenum texture);
// In this family the digit is the number of coordinates and the letter is their type; a final v
// means a pointer to that many values. glMultiTexCoord3fv therefore reads three floats.
typedef void(APIENTRY* PFN_glMultiTexCoord1d)(GLenum target, GLdouble s);
typedef void(APIENTRY* PFN_glMultiTexCoord1dv)(GLenum target, const GLdouble* v);
typedef void(APIENTRY* PFN_glMultiTexCoord1f)(GLenum target, GLfloat s);
typedef void(APIENTRY* PFN_glMultiTexCoord1fv)(GLenum target, const GLfloat* v);
typedef void(APIENTRY* PFN_glMultiTexCoord1i)(GLenum target, GLint s);
typedef void(APIENTRY* PFN_glMultiTexCoord1iv)(GLenum target, const GLint* v);
typedef void(APIENTRY* PFN_glMultiTexCoord1s)(GLenum target, GLshort s);
typedef void(APIENTRY* PFN_glMultiTexCoord1sv)(GLenum target, const GLshort* v);
typedef void(APIENTRY* PFN_glMultiTexCoord2d)(GLenum target, GLdouble s, GLdouble t);
typedef void(APIENTRY* PFN_glMultiTexCoord2dv)(GLenum target, const GLdouble* v);
typedef void(APIENTRY* PFN_glMultiTexCoord2f)(GLenum target, GLfloat s, GLfloat t);
typedef void(APIENTRY* PFN_glMultiTexCoord2fv)(GLenum target, const GLfloat* v);
typedef void(APIENTRY* PFN_glMultiTexCoord2i)(GLenum target, GLint s, GLint t);
typedef void(APIENTRY* PFN_glMultiTexCoord2iv)(GLenum target, const GLint* v);
typedef void(APIENTRY* PFN_glMultiTexCoord2s)(GLenum target, GLshort s, GLshort t);
typedef void(APIENTRY* PFN_glMultiTexCoord2sv)(GLenum target, const GLshort* v);
typedef void(APIENTRY* PFN_glMultiTexCoord3d)(GLenum target, GLdouble s, GLdouble t, GLdouble r);
typedef void(APIENTRY* PFN_glMultiTexCoord3dv)(GLenum target, const GLdouble* v);
typedef void(APIENTRY* PFN_glMultiTexCoord3f)(GLenum target, GLfloat s, GLfloat t, GLfloat r);
typedef void(APIENTRY* PFN_glMultiTexCoord3fv)(GLenum target, const GLfloat* v);
typedef void(APIENTRY* PFN_glMultiTexCoord3i)(GLenum target, GLint s, GLint t, GLint r);
typedef void(APIENTRY* PFN_glMultiTexCoord3iv)(GLenum target, const GLint* v);
typedef void(APIENTRY* PFN_glMultiTexCoord3s)(GLenum target, GLshort s, GLshort t, GLshort r);
typedef void(APIENTRY* PFN_glMultiTexCoord3sv)(GLenum target, const GLshort* v);
typedef void(APIENTRY* PFN_glMultiTexCoord4d)(GLenum target, GLdouble s, GLdouble t, GLdouble r,
                                              GLdouble q);
typedef void(APIENTRY* PFN_glMultiTexCoord4dv)(GLenum target, const GLdouble* v);
typedef void(APIENTRY* PFN_glMultiTexCoord4f)(GLenum target, GLfloat s, GLfloat t, GLfloat r,
                                              GLfloat q);
typedef void(APIENTRY* PFN_glMultiTexCoord4fv)(GLenum target, const GLfloat* v);
typedef void(APIENTRY* PFN_glMultiTexCoord4i)(GLenum target, GLint s, GLint t, GLint r, GLint q);
typedef void(APIENTRY* PFN_glMultiTexCoord4iv)(GLenum target, const GLint* v);
typedef void(APIENTRY* PFN_glMultiTexCoord4s)(GLenum target, GLshort s, GLshort t, GLshort r,
                                              GLshort q);
typedef void(APIENTRY* PFN_glMultiTexCoord4sv)(GLenum target, const GLshort* v);
typedef void(APIENTRY* PFN_glSampleCoverage)(GLfloat value, GLboolean invert);
// Both arrays hold drawcount entries, and first[i] belongs with count[i].
typedef void(APIENTRY* PFN_glMultiDrawArrays)(GLenum mode, const GLint* first, const GLsizei* count,
                                              GLsizei drawcount);
// The outer pointer leads to drawcount index pointers, one for each draw.
typedef void(APIENTRY* PFN_glMultiDrawElements)(GLenum mode, const GLsizei* count, GLenum type,
                                                const void* const* indices, GLsizei drawcount);
typedef void(APIENTRY* PFN_glGenQueries)(GLsizei n, GLuint* ids);
typedef void(APIENTRY* PFN_glDeleteQueries)(GLsizei n, const GLuint* ids);
typedef GLboolean(APIENTRY* PFN_glIsQuery)(GLuint id);
typedef void(APIENTRY* PFN_glBeginQuery)(GLenum target, GLuint id);
typedef void(APIENTRY* PFN_glEndQuery)(GLenum target);
// Asks about a query target, while the two types below ask about one query object.
typedef void(APIENTRY* PFN_glGetQueryiv)(GLenum target, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetQueryObjectiv)(GLuint id, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetQueryObjectuiv)(GLuint id, GLenum pname, GLuint* params);
typedef void(APIENTRY* PFN_glBindBuffer)(GLenum target, GLuint buffer);
typedef void(APIENTRY* PFN_glDeleteBuffers)(GLsizei n, const GLuint* buffers);
typedef void(APIENTRY* PFN_glGenBuffers)(GLsizei n, GLuint* buffers);
typedef GLboolean(APIENTRY* PFN_glIsBuffer)(GLuint buffer);
// The size is as wide as a pointer, not a GLsizei, so large buffers can be described on 64-bit
// systems.
typedef void(APIENTRY* PFN_glBufferData)(GLenum target, GLsizeiptr size, const void* data,
                                         GLenum usage);
typedef void(APIENTRY* PFN_glBufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size,
                                            const void* data);
typedef void(APIENTRY* PFN_glGetBufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size,
                                               void* data);
// One of the two map functions, which are the only wrapped calls to return a pointer.
typedef void*(APIENTRY* PFN_glMapBuffer)(GLenum target, GLenum access);
typedef GLboolean(APIENTRY* PFN_glUnmapBuffer)(GLenum target);
typedef void(APIENTRY* PFN_glGetBufferParameteriv)(GLenum target, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetBufferPointerv)(GLenum target, GLenum pname, void** params);
typedef void(APIENTRY* PFN_glAttachShader)(GLuint program, GLuint shader);
typedef void(APIENTRY* PFN_glBindAttribLocation)(GLuint program, GLuint index, const GLchar* name);
typedef void(APIENTRY* PFN_glBlendEquationSeparate)(GLenum modeRGB, GLenum modeAlpha);
typedef void(APIENTRY* PFN_glCompileShader)(GLuint shader);
// In C++ the empty brackets mean no parameters.
typedef GLuint(APIENTRY* PFN_glCreateProgram)();
typedef GLuint(APIENTRY* PFN_glCreateShader)(GLenum type);
typedef void(APIENTRY* PFN_glDeleteProgram)(GLuint program);
typedef void(APIENTRY* PFN_glDeleteShader)(GLuint shader);
typedef void(APIENTRY* PFN_glDetachShader)(GLuint program, GLuint shader);
typedef void(APIENTRY* PFN_glDisableVertexAttribArray)(GLuint index);
typedef void(APIENTRY* PFN_glDrawBuffers)(GLsizei n, const GLenum* bufs);
typedef void(APIENTRY* PFN_glEnableVertexAttribArray)(GLuint index);
// The size and type results are distinct pointer types, so swapping those two does not compile;
// the name buffer comes last although its length is given third.
typedef void(APIENTRY* PFN_glGetActiveAttrib)(GLuint program, GLuint index, GLsizei bufSize,
                                              GLsizei* length, GLint* size, GLenum* type,
                                              GLchar* name);
typedef void(APIENTRY* PFN_glGetActiveUniform)(GLuint program, GLuint index, GLsizei bufSize,
                                               GLsizei* length, GLint* size, GLenum* type,
                                               GLchar* name);
typedef void(APIENTRY* PFN_glGetAttachedShaders)(GLuint program, GLsizei maxCount, GLsizei* count,
                                                 GLuint* shaders);
// Signed, although attribute indices are unsigned elsewhere, because -1 stands for an attribute
// that was not found.
typedef GLint(APIENTRY* PFN_glGetAttribLocation)(GLuint program, const GLchar* name);
typedef void(APIENTRY* PFN_glGetProgramInfoLog)(GLuint program, GLsizei bufSize, GLsizei* length,
                                                GLchar* infoLog);
typedef void(APIENTRY* PFN_glGetProgramiv)(GLuint program, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetShaderInfoLog)(GLuint shader, GLsizei bufSize, GLsizei* length,
                                               GLchar* infoLog);
typedef void(APIENTRY* PFN_glGetShaderSource)(GLuint shader, GLsizei bufSize, GLsizei* length,
                                              GLchar* source);
typedef void(APIENTRY* PFN_glGetShaderiv)(GLuint shader, GLenum pname, GLint* params);
typedef GLint(APIENTRY* PFN_glGetUniformLocation)(GLuint program, const GLchar* name);
typedef void(APIENTRY* PFN_glGetUniformfv)(GLuint program, GLint location, GLfloat* params);
typedef void(APIENTRY* PFN_glGetUniformiv)(GLuint program, GLint location, GLint* params);
typedef void(APIENTRY* PFN_glGetVertexAttribPointerv)(GLuint index, GLenum pname, void** pointer);
typedef void(APIENTRY* PFN_glGetVertexAttribdv)(GLuint index, GLenum pname, GLdouble* params);
typedef void(APIENTRY* PFN_glGetVertexAttribfv)(GLuint index, GLenum pname, GLfloat* params);
typedef void(APIENTRY* PFN_glGetVertexAttribiv)(GLuint index, GLenum pname, GLint* params);
typedef GLboolean(APIENTRY* PFN_glIsProgram)(GLuint program);
typedef GLboolean(APIENTRY* PFN_glIsShader)(GLuint shader);
typedef void(APIENTRY* PFN_glLinkProgram)(GLuint program);
// Takes an array of count texts. A null length array means that each text ends with a zero
// character.
typedef void(APIENTRY* PFN_glShaderSource)(GLuint shader, GLsizei count,
                                           const GLchar* const* string, const GLint* length);
// The reference value is signed and the mask unsigned, as stencil comparisons need all bits of the
// mask.
typedef void(APIENTRY* PFN_glStencilFuncSeparate)(GLenum face, GLenum func, GLint ref, GLuint mask);
typedef void(APIENTRY* PFN_glStencilMaskSeparate)(GLenum face, GLuint mask);
typedef void(APIENTRY* PFN_glStencilOpSeparate)(GLenum face, GLenum sfail, GLenum dpfail,
                                                GLenum dppass);
// The uniform family follows a similar scheme: the digit gives the components, f or i the type,
// and v adds a count and a pointer. That count is in whole vectors, not in single numbers.
typedef void(APIENTRY* PFN_glUniform1f)(GLint location, GLfloat v0);
typedef void(APIENTRY* PFN_glUniform1fv)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRY* PFN_glUniform1i)(GLint location, GLint v0);
typedef void(APIENTRY* PFN_glUniform1iv)(GLint location, GLsizei count, const GLint* value);
typedef void(APIENTRY* PFN_glUniform2f)(GLint location, GLfloat v0, GLfloat v1);
typedef void(APIENTRY* PFN_glUniform2fv)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRY* PFN_glUniform2i)(GLint location, GLint v0, GLint v1);
typedef void(APIENTRY* PFN_glUniform2iv)(GLint location, GLsizei count, const GLint* value);
typedef void(APIENTRY* PFN_glUniform3f)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
typedef void(APIENTRY* PFN_glUniform3fv)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRY* PFN_glUniform3i)(GLint location, GLint v0, GLint v1, GLint v2);
typedef void(APIENTRY* PFN_glUniform3iv)(GLint location, GLsizei count, const GLint* value);
typedef void(APIENTRY* PFN_glUniform4f)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2,
                                        GLfloat v3);
typedef void(APIENTRY* PFN_glUniform4fv)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRY* PFN_glUniform4i)(GLint location, GLint v0, GLint v1, GLint v2, GLint v3);
typedef void(APIENTRY* PFN_glUniform4iv)(GLint location, GLsizei count, const GLint* value);
// The matrix types carry a transpose flag between the count and the values. GL expects
// column-major data when it is 0.
typedef void(APIENTRY* PFN_glUniformMatrix2fv)(GLint location, GLsizei count, GLboolean transpose,
                                               const GLfloat* value);
typedef void(APIENTRY* PFN_glUniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose,
                                               const GLfloat* value);
typedef void(APIENTRY* PFN_glUniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose,
                                               const GLfloat* value);
typedef void(APIENTRY* PFN_glUseProgram)(GLuint program);
typedef void(APIENTRY* PFN_glValidateProgram)(GLuint program);
// Attribute types take an unsigned index, whereas uniform locations are signed.
typedef void(APIENTRY* PFN_glVertexAttrib1d)(GLuint index, GLdouble x);
typedef void(APIENTRY* PFN_glVertexAttrib1dv)(GLuint index, const GLdouble* v);
typedef void(APIENTRY* PFN_glVertexAttrib1f)(GLuint index, GLfloat x);
typedef void(APIENTRY* PFN_glVertexAttrib1fv)(GLuint index, const GLfloat* v);
typedef void(APIENTRY* PFN_glVertexAttrib1s)(GLuint index, GLshort x);
typedef void(APIENTRY* PFN_glVertexAttrib1sv)(GLuint index, const GLshort* v);
typedef void(APIENTRY* PFN_glVertexAttrib2d)(GLuint index, GLdouble x, GLdouble y);
typedef void(APIENTRY* PFN_glVertexAttrib2dv)(GLuint index, const GLdouble* v);
typedef void(APIENTRY* PFN_glVertexAttrib2f)(GLuint index, GLfloat x, GLfloat y);
typedef void(APIENTRY* PFN_glVertexAttrib2fv)(GLuint index, const GLfloat* v);
typedef void(APIENTRY* PFN_glVertexAttrib2s)(GLuint index, GLshort x, GLshort y);
typedef void(APIENTRY* PFN_glVertexAttrib2sv)(GLuint index, const GLshort* v);
typedef void(APIENTRY* PFN_glVertexAttrib3d)(GLuint index, GLdouble x, GLdouble y, GLdouble z);
typedef void(APIENTRY* PFN_glVertexAttrib3dv)(GLuint index, const GLdouble* v);
typedef void(APIENTRY* PFN_glVertexAttrib3f)(GLuint index, GLfloat x, GLfloat y, GLfloat z);
typedef void(APIENTRY* PFN_glVertexAttrib3fv)(GLuint index, const GLfloat* v);
typedef void(APIENTRY* PFN_glVertexAttrib3s)(GLuint index, GLshort x, GLshort y, GLshort z);
typedef void(APIENTRY* PFN_glVertexAttrib3sv)(GLuint index, const GLshort* v);
// A capital N in the name marks integer data that GL scales to the 0 to 1 or -1 to 1 range; the
// types without N convert the numbers as they are.
typedef void(APIENTRY* PFN_glVertexAttrib4Nbv)(GLuint index, const GLbyte* v);
typedef void(APIENTRY* PFN_glVertexAttrib4Niv)(GLuint index, const GLint* v);
typedef void(APIENTRY* PFN_glVertexAttrib4Nsv)(GLuint index, const GLshort* v);
typedef void(APIENTRY* PFN_glVertexAttrib4Nub)(GLuint index, GLubyte x, GLubyte y, GLubyte z,
                                               GLubyte w);
typedef void(APIENTRY* PFN_glVertexAttrib4Nubv)(GLuint index, const GLubyte* v);
typedef void(APIENTRY* PFN_glVertexAttrib4Nuiv)(GLuint index, const GLuint* v);
typedef void(APIENTRY* PFN_glVertexAttrib4Nusv)(GLuint index, const GLushort* v);
typedef void(APIENTRY* PFN_glVertexAttrib4bv)(GLuint index, const GLbyte* v);
typedef void(APIENTRY* PFN_glVertexAttrib4d)(GLuint index, GLdouble x, GLdouble y, GLdouble z,
                                             GLdouble w);
typedef void(APIENTRY* PFN_glVertexAttrib4dv)(GLuint index, const GLdouble* v);
typedef void(APIENTRY* PFN_glVertexAttrib4f)(GLuint index, GLfloat x, GLfloat y, GLfloat z,
                                             GLfloat w);
typedef void(APIENTRY* PFN_glVertexAttrib4fv)(GLuint index, const GLfloat* v);
typedef void(APIENTRY* PFN_glVertexAttrib4iv)(GLuint index, const GLint* v);
typedef void(APIENTRY* PFN_glVertexAttrib4s)(GLuint index, GLshort x, GLshort y, GLshort z,
                                             GLshort w);
typedef void(APIENTRY* PFN_glVertexAttrib4sv)(GLuint index, const GLshort* v);
typedef void(APIENTRY* PFN_glVertexAttrib4ubv)(GLuint index, const GLubyte* v);
typedef void(APIENTRY* PFN_glVertexAttrib4uiv)(GLuint index, const GLuint* v);
typedef void(APIENTRY* PFN_glVertexAttrib4usv)(GLuint index, const GLushort* v);
// Here normalisation is an argument, not part of the name. Stride 0 means tightly packed elements.
typedef void(APIENTRY* PFN_glVertexAttribPointer)(GLuint index, GLint size, GLenum type,
                                                  GLboolean normalized, GLsizei stride,
                                                  const void* pointer);
// Has the signature of the 1.2 function but its own type and its own slot, because the extension
// can be present without that version.
typedef void(APIENTRY* PFN_glDrawRangeElementsEXT)(GLenum mode, GLuint start, GLuint end,
                                                   GLsizei count, GLenum type, const void* indices);
// The occlusion query extension repeats the 1.5 query functions under ARB names. They are looked
// up separately, so either set can be loaded without the other.
typedef void(APIENTRY* PFN_glBeginQueryARB)(GLenum target, GLuint id);
typedef void(APIENTRY* PFN_glDeleteQueriesARB)(GLsizei n, const GLuint* ids);
typedef void(APIENTRY* PFN_glEndQueryARB)(GLenum target);
typedef void(APIENTRY* PFN_glGenQueriesARB)(GLsizei n, GLuint* ids);
typedef void(APIENTRY* PFN_glGetQueryObjectivARB)(GLuint id, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetQueryObjectuivARB)(GLuint id, GLenum pname, GLuint* params);
typedef void(APIENTRY* PFN_glGetQueryivARB)(GLenum target, GLenum pname, GLint* params);
typedef GLboolean(APIENTRY* PFN_glIsQueryARB)(GLuint id);
typedef void(APIENTRY* PFN_glBindBufferARB)(GLenum target, GLuint buffer);
typedef void(APIENTRY* PFN_glDeleteBuffersARB)(GLsizei n, const GLuint* buffers);
typedef void(APIENTRY* PFN_glGenBuffersARB)(GLsizei n, GLuint* buffers);
typedef GLboolean(APIENTRY* PFN_glIsBufferARB)(GLuint buffer);
// The ARB buffer functions have size and offset types of their own, which are kept here to match
// the extension's prototypes.
typedef void(APIENTRY* PFN_glBufferDataARB)(GLenum target, GLsizeiptrARB size, const void* data,
                                            GLenum usage);
typedef void(APIENTRY* PFN_glBufferSubDataARB)(GLenum target, GLintptrARB offset,
                                               GLsizeiptrARB size, const void* data);
typedef void(APIENTRY* PFN_glGetBufferSubDataARB)(GLenum target, GLintptrARB offset,
                                                  GLsizeiptrARB size, void* data);
typedef void*(APIENTRY* PFN_glMapBufferARB)(GLenum target, GLenum access);
typedef GLboolean(APIENTRY* PFN_glUnmapBufferARB)(GLenum target);
typedef void(APIENTRY* PFN_glGetBufferParameterivARB)(GLenum target, GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGetBufferPointervARB)(GLenum target, GLenum pname, void** params);
typedef GLboolean(APIENTRY* PFN_glIsRenderbufferEXT)(GLuint renderbuffer);
typedef void(APIENTRY* PFN_glBindRenderbufferEXT)(GLenum target, GLuint renderbuffer);
typedef void(APIENTRY* PFN_glDeleteRenderbuffersEXT)(GLsizei n, const GLuint* renderbuffers);
typedef void(APIENTRY* PFN_glGenRenderbuffersEXT)(GLsizei n, GLuint* renderbuffers);
// Carries no sample count, so render buffers made through it are single-sampled.
typedef void(APIENTRY* PFN_glRenderbufferStorageEXT)(GLenum target, GLenum internalformat,
                                                     GLsizei width, GLsizei height);
typedef void(APIENTRY* PFN_glGetRenderbufferParameterivEXT)(GLenum target, GLenum pname,
                                                            GLint* params);
typedef GLboolean(APIENTRY* PFN_glIsFramebufferEXT)(GLuint framebuffer);
typedef void(APIENTRY* PFN_glBindFramebufferEXT)(GLenum target, GLuint framebuffer);
typedef void(APIENTRY* PFN_glDeleteFramebuffersEXT)(GLsizei n, const GLuint* framebuffers);
typedef void(APIENTRY* PFN_glGenFramebuffersEXT)(GLsizei n, GLuint* framebuffers);
// Returns a status code, not a truth value; success is GL_FRAMEBUFFER_COMPLETE_EXT, which is not
// 1.
typedef GLenum(APIENTRY* PFN_glCheckFramebufferStatusEXT)(GLenum target);
typedef void(APIENTRY* PFN_glFramebufferTexture1DEXT)(GLenum target, GLenum attachment,
                                                      GLenum textarget, GLuint texture,
                                                      GLint level);
// Identical to the 1D type, so the compiler would not report the use of one for the other; the
// slot index decides which function is reached.
typedef void(APIENTRY* PFN_glFramebufferTexture2DEXT)(GLenum target, GLenum attachment,
                                                      GLenum textarget, GLuint texture,
                                                      GLint level);
// The additional zoffset chooses the layer of the 3D texture to attach.
typedef void(APIENTRY* PFN_glFramebufferTexture3DEXT)(GLenum target, GLenum attachment,
                                                      GLenum textarget, GLuint texture, GLint level,
                                                      GLint zoffset);
typedef void(APIENTRY* PFN_glFramebufferRenderbufferEXT)(GLenum target, GLenum attachment,
                                                         GLenum renderbuffertarget,
                                                         GLuint renderbuffer);
// A query with an output pointer, which the wrapper passes on as it is.
typedef void(APIENTRY* PFN_glGetFramebufferAttachmentParameterivEXT)(GLenum target,
                                                                     GLenum attachment,
                                                                     GLenum pname, GLint* params);
typedef void(APIENTRY* PFN_glGenerateMipmapEXT)(GLenum target);

// Turns an untyped slot into a callable function type. The cast checks nothing: the type F and the
// index must name the same GL function, or the call through the result has undefined behaviour.
// That is why the wrappers use the same function name in both places. An empty slot comes out as a
// null pointer, which the wrappers test before calling.
template <class F> inline F Entry(const XJGLEntryPoints* table, int index)
{
    return reinterpret_cast<F>(table->m_slots[index]);
}

// A GL text as an XJString; null stays empty.
XJString GLText(GLenum name)
{
    return XJString(reinterpret_cast<const char*>(glGetString(name)));
}

} // namespace XJOGLExtensionsImpl

using namespace XJOGLExtensionsImpl;

bool XJParseGLVersion(const XJString& versionText, int* major, int* minor)
{
    *major = 1;
    *minor = 0;
    // Works on a copy, since trimming changes the string and the parameter is constant.
    XJString text(versionText);
    text.Trim(true);
    const int point = text.Find('.');
    const int length = text.GetLength();
    // A point at position 0 has no digit before it, and one at the last position has none after
    // it; testing both here keeps the two reads below inside the text.
    if (point <= 0 || point + 1 >= length)
        return false;
    // One digit each side: "2.1.2 Vendor" is 2.1, "10.5" is 0.5.
    const char* chars = ~text;
    const char before = chars[point - 1];
    const char after = chars[point + 1];
    *major = (before >= '0' && before <= '9') ? before - '0' : 1;
    *minor = (after >= '0' && after <= '9') ? after - '0' : 0;
    return true;
}

// Leaves the object uninitialised in the sense of its flag: until Init has run, no feature is
// reported and the wrappers have no functions to call.
XJOGLExtensions::XJOGLExtensions()
{
    Reset();
}

XJOGLExtensions::~XJOGLExtensions() = default;

// Returns to the state of a new object. Flags and slots are cleared together, because a flag that
// is set promises a loaded group and a slot left from an earlier context could hold an address
// that no longer fits.
void XJOGLExtensions::Reset()
{
    m_bOpenGL12 = false;
    m_bOpenGL13 = false;
    m_bOpenGL14 = false;
    m_bOpenGL15 = false;
    m_bOpenGL20 = false;
    m_bDrawRangeElementsEXT = false;
    m_bOcclusionQuery = false;
    m_bVertexBufferObject = false;
    m_bTextureCubeMap = false;
    m_bTextureFloat = false;
    m_bReserved1 = false;
    m_bReserved2 = false;
    m_bFramebufferObject = false;
    m_bInitialized = false;
    m_entryPoints.ClearAll();
}

// Reads both texts from the current context. The work is split off so that the same decisions can
// be made from given texts.
void XJOGLExtensions::Init()
{
    InitFromStrings(GLText(GL_VERSION), GLText(GL_EXTENSIONS));
}

// Can be called again, for instance after a change of context, since it starts from a full reset.
// The order matters: first the flags are guessed from the texts, then the functions are looked up,
// and a flag survives only if the lookup agrees.
void XJOGLExtensions::InitFromStrings(const XJString& versionText, const XJString& extensionText)
{
    Reset();

    int major = 1;
    int minor = 0;
    // If the text cannot be read, no version flag is set at all, but the extensions below are
    // still examined.
    if (XJParseGLVersion(versionText, &major, &minor))
    {
        // Major versions from 2 upwards imply the five groups known here. A driver reporting 4.6
        // thus gets the same flags as one reporting 2.0.
        if (major >= 2)
        {
            m_bOpenGL12 = m_bOpenGL13 = m_bOpenGL14 = m_bOpenGL15 = m_bOpenGL20 = true;
        }
        else if (major == 1)
        {
            // Versions are cumulative: "1.4" sets 1.2, 1.3 and 1.4 and leaves 1.5 and 2.0 off.
            m_bOpenGL12 = minor >= 2;
            m_bOpenGL13 = minor >= 3;
            m_bOpenGL14 = minor >= 4;
            m_bOpenGL15 = minor >= 5;
        }
    }

    // A version counts only with every function of its group.
    struct Load
    {
        // Points at the member flag itself, so the loop can withdraw it without knowing which
        // feature it handles.
        bool* flag;
        XJGLEntryPoints::Group group;
    };
    // Lists the versions from old to new, but each is judged alone. If one of the 46 functions of
    // 1.3 is missing, only 1.3 is withdrawn; 1.4 stays if its own 45 are found.
    const Load versions[] = {
        {&m_bOpenGL12, XJGLEntryPoints::kOpenGL12}, {&m_bOpenGL13, XJGLEntryPoints::kOpenGL13},
        {&m_bOpenGL14, XJGLEntryPoints::kOpenGL14}, {&m_bOpenGL15, XJGLEntryPoints::kOpenGL15},
        {&m_bOpenGL20, XJGLEntryPoints::kOpenGL20},
    };
    for (const Load& load : versions)
    {
        // The flag is tested first, so functions of versions that are not announced are not looked
        // up, even if the resolver would return an address for them.
        if (*load.flag && !m_entryPoints.LoadGroup(load.group, true))
        {
            *load.flag = false;
            // Clears the functions that were found before or after the missing one. Otherwise part
            // of a withdrawn group would still work and, for example, a begin could reach the
            // driver without its end.
            m_entryPoints.LoadGroup(load.group, false);
        }
    }

    struct Name
    {
        const char* name;
        bool* flag;
    };
    // Connects extension names with flags. Two cube map names lead to one flag, as either of them
    // is enough. Cube maps and float textures bring no functions of their own to load, so their
    // flags rest on the text alone.
    const Name names[] = {
        {"GL_EXT_draw_range_elements", &m_bDrawRangeElementsEXT},
        {"GL_ARB_occlusion_query", &m_bOcclusionQuery},
        {"GL_ARB_vertex_buffer_object", &m_bVertexBufferObject},
        {"GL_ARB_texture_cube_map", &m_bTextureCubeMap},
        {"GL_EXT_texture_cube_map", &m_bTextureCubeMap},
        {"GL_ARB_texture_float", &m_bTextureFloat},
        {"GL_EXT_framebuffer_object", &m_bFramebufferObject},
    };
    // A copy is needed because trimming and stepping through the words act on the string object.
    XJString extensions(extensionText);
    extensions.Trim(true);
    // Walks through the list word by word; the empty word after the last one ends the loop, and an
    // empty list ends it at once.
    for (XJString word = extensions.GetFirstWord();; word = extensions.GetNextWord())
    {
        word.Trim(true);
        if (word.IsEmpty())
            break;
        for (const Name& name : names)
        {
            // Compares whole words, so a longer extension name that merely begins with one of
            // these does not match. Case is ignored, unknown names are passed over, and a name
            // that appears twice just sets its flag again.
            if (word.CompareNoCase(XJString(name.name)) == 0)
            {
                *name.flag = true;
                // Leaves only the inner search; the next extension word is still read.
                break;
            }
        }
    }

    // Just the extensions with functions appear here. The rows must name the group that belongs to
    // the flag, since the wrappers rely on the flag to tell whether their slots are filled.
    const Load extensionGroups[] = {
        {&m_bDrawRangeElementsEXT, XJGLEntryPoints::kDrawRangeElementsEXT},
        {&m_bOcclusionQuery, XJGLEntryPoints::kOcclusionQuery},
        {&m_bVertexBufferObject, XJGLEntryPoints::kVertexBufferObject},
        {&m_bFramebufferObject, XJGLEntryPoints::kFramebufferObject},
    };
    // Same rule as for the versions: one missing function withdraws the whole extension. A frame
    // buffer extension with 16 of its 17 functions therefore counts as absent, and the frame
    // buffer classes then answer false.
    for (const Load& load : extensionGroups)
    {
        if (*load.flag && !m_entryPoints.LoadGroup(load.group, true))
        {
            *load.flag = false;
            m_entryPoints.LoadGroup(load.group, false);
        }
    }

    // Means that the texts have been processed, not that something was found; it is also set for a
    // driver that offers none of the groups.
    m_bInitialized = true;
}

// ------------------------------------------------------------ wrappers

void XJOGLExtensions::glCopyTexSubImage3D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                          GLint zoffset, GLint x, GLint y, GLsizei width,
                                          GLsizei height)
{
    // The pattern of all the wrappers below: the pointer is declared inside the condition, so it
    // exists only where it is known to be non-null. The slot is read on each call, so a new Init
    // takes effect at once.
    if (PFN_glCopyTexSubImage3D p =
            Entry<PFN_glCopyTexSubImage3D>(&m_entryPoints, XJGL_glCopyTexSubImage3D))
        p(target, level, xoffset, yoffset, zoffset, x, y, width, height);
}

// Does not fall back to the EXT function when version 1.2 is absent. The caller picks one of the
// two by the flags, or uses plain glDrawElements.
void XJOGLExtensions::glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count,
                                          GLenum type, const void* indices)
{
    if (PFN_glDrawRangeElements p =
            Entry<PFN_glDrawRangeElements>(&m_entryPoints, XJGL_glDrawRangeElements))
        p(mode, start, end, count, type, indices);
}

// Without the function no texture image is created, and nothing reports it; the texture object
// simply stays without this level.
void XJOGLExtensions::glTexImage3D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                                   GLsizei height, GLsizei depth, GLint border, GLenum format,
                                   GLenum type, const void* pixels)
{
    if (PFN_glTexImage3D p = Entry<PFN_glTexImage3D>(&m_entryPoints, XJGL_glTexImage3D))
        p(target, level, internalformat, width, height, depth, border, format, type, pixels);
}

// Changes part of an image that must exist already, so it belongs after glTexImage3D for the same
// level.
void XJOGLExtensions::glTexSubImage3D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                      GLint zoffset, GLsizei width, GLsizei height, GLsizei depth,
                                      GLenum format, GLenum type, const void* pixels)
{
    if (PFN_glTexSubImage3D p = Entry<PFN_glTexSubImage3D>(&m_entryPoints, XJGL_glTexSubImage3D))
        p(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels);
}

// If the function is missing, the active unit does not change, so a texture bound afterwards lands
// on the unit used before. Code that works with several units has to check for version 1.3 first.
void XJOGLExtensions::glActiveTexture(GLenum texture)
{
    if (PFN_glActiveTexture p = Entry<PFN_glActiveTexture>(&m_entryPoints, XJGL_glActiveTexture))
        p(texture);
}

// Selects the unit for texture coordinate arrays, a state separate from glActiveTexture; code that
// sets both textures and arrays has to switch both.
void XJOGLExtensions::glClientActiveTexture(GLenum texture)
{
    if (PFN_glClientActiveTexture p =
            Entry<PFN_glClientActiveTexture>(&m_entryPoints, XJGL_glClientActiveTexture))
        p(texture);
}

// The multi-texture coordinate wrappers do not fall back to glTexCoord for unit 0. Without version
// 1.3 the coordinates are dropped and the current ones stay in force.
void XJOGLExtensions::glMultiTexCoord1d(GLenum target, GLdouble s)
{
    if (PFN_glMultiTexCoord1d p =
            Entry<PFN_glMultiTexCoord1d>(&m_entryPoints, XJGL_glMultiTexCoord1d))
        p(target, s);
}

// The vector forms pass the pointer straight through; here GL reads one value during the call, so
// the array need not live any longer.
void XJOGLExtensions::glMultiTexCoord1dv(GLenum target, const GLdouble* v)
{
    if (PFN_glMultiTexCoord1dv p =
            Entry<PFN_glMultiTexCoord1dv>(&m_entryPoints, XJGL_glMultiTexCoord1dv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord1f(GLenum target, GLfloat s)
{
    if (PFN_glMultiTexCoord1f p =
            Entry<PFN_glMultiTexCoord1f>(&m_entryPoints, XJGL_glMultiTexCoord1f))
        p(target, s);
}

void XJOGLExtensions::glMultiTexCoord1fv(GLenum target, const GLfloat* v)
{
    if (PFN_glMultiTexCoord1fv p =
            Entry<PFN_glMultiTexCoord1fv>(&m_entryPoints, XJGL_glMultiTexCoord1fv))
        p(target, v);
}

// Integer coordinates are converted to floating point as they are, without scaling: 1 becomes 1.0.
void XJOGLExtensions::glMultiTexCoord1i(GLenum target, GLint s)
{
    if (PFN_glMultiTexCoord1i p =
            Entry<PFN_glMultiTexCoord1i>(&m_entryPoints, XJGL_glMultiTexCoord1i))
        p(target, s);
}

void XJOGLExtensions::glMultiTexCoord1iv(GLenum target, const GLint* v)
{
    if (PFN_glMultiTexCoord1iv p =
            Entry<PFN_glMultiTexCoord1iv>(&m_entryPoints, XJGL_glMultiTexCoord1iv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord1s(GLenum target, GLshort s)
{
    if (PFN_glMultiTexCoord1s p =
            Entry<PFN_glMultiTexCoord1s>(&m_entryPoints, XJGL_glMultiTexCoord1s))
        p(target, s);
}

void XJOGLExtensions::glMultiTexCoord1sv(GLenum target, const GLshort* v)
{
    if (PFN_glMultiTexCoord1sv p =
            Entry<PFN_glMultiTexCoord1sv>(&m_entryPoints, XJGL_glMultiTexCoord1sv))
        p(target, v);
}

// With two coordinates GL completes the set with r = 0 and q = 1.
void XJOGLExtensions::glMultiTexCoord2d(GLenum target, GLdouble s, GLdouble t)
{
    if (PFN_glMultiTexCoord2d p =
            Entry<PFN_glMultiTexCoord2d>(&m_entryPoints, XJGL_glMultiTexCoord2d))
        p(target, s, t);
}

void XJOGLExtensions::glMultiTexCoord2dv(GLenum target, const GLdouble* v)
{
    if (PFN_glMultiTexCoord2dv p =
            Entry<PFN_glMultiTexCoord2dv>(&m_entryPoints, XJGL_glMultiTexCoord2dv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord2f(GLenum target, GLfloat s, GLfloat t)
{
    if (PFN_glMultiTexCoord2f p =
            Entry<PFN_glMultiTexCoord2f>(&m_entryPoints, XJGL_glMultiTexCoord2f))
        p(target, s, t);
}

// Reads two floats from v. A pointer to a three-part coordinate also works, and the third part is
// ignored.
void XJOGLExtensions::glMultiTexCoord2fv(GLenum target, const GLfloat* v)
{
    if (PFN_glMultiTexCoord2fv p =
            Entry<PFN_glMultiTexCoord2fv>(&m_entryPoints, XJGL_glMultiTexCoord2fv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord2i(GLenum target, GLint s, GLint t)
{
    if (PFN_glMultiTexCoord2i p =
            Entry<PFN_glMultiTexCoord2i>(&m_entryPoints, XJGL_glMultiTexCoord2i))
        p(target, s, t);
}

void XJOGLExtensions::glMultiTexCoord2iv(GLenum target, const GLint* v)
{
    if (PFN_glMultiTexCoord2iv p =
            Entry<PFN_glMultiTexCoord2iv>(&m_entryPoints, XJGL_glMultiTexCoord2iv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord2s(GLenum target, GLshort s, GLshort t)
{
    if (PFN_glMultiTexCoord2s p =
            Entry<PFN_glMultiTexCoord2s>(&m_entryPoints, XJGL_glMultiTexCoord2s))
        p(target, s, t);
}

// Shorts save memory in vertex data, but because they are not scaled, a texture matrix is usually
// needed to bring them into range.
void XJOGLExtensions::glMultiTexCoord2sv(GLenum target, const GLshort* v)
{
    if (PFN_glMultiTexCoord2sv p =
            Entry<PFN_glMultiTexCoord2sv>(&m_entryPoints, XJGL_glMultiTexCoord2sv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord3d(GLenum target, GLdouble s, GLdouble t, GLdouble r)
{
    if (PFN_glMultiTexCoord3d p =
            Entry<PFN_glMultiTexCoord3d>(&m_entryPoints, XJGL_glMultiTexCoord3d))
        p(target, s, t, r);
}

void XJOGLExtensions::glMultiTexCoord3dv(GLenum target, const GLdouble* v)
{
    if (PFN_glMultiTexCoord3dv p =
            Entry<PFN_glMultiTexCoord3dv>(&m_entryPoints, XJGL_glMultiTexCoord3dv))
        p(target, v);
}

// The third coordinate matters to 3D and cube map textures; a 2D texture does not use it.
void XJOGLExtensions::glMultiTexCoord3f(GLenum target, GLfloat s, GLfloat t, GLfloat r)
{
    if (PFN_glMultiTexCoord3f p =
            Entry<PFN_glMultiTexCoord3f>(&m_entryPoints, XJGL_glMultiTexCoord3f))
        p(target, s, t, r);
}

void XJOGLExtensions::glMultiTexCoord3fv(GLenum target, const GLfloat* v)
{
    if (PFN_glMultiTexCoord3fv p =
            Entry<PFN_glMultiTexCoord3fv>(&m_entryPoints, XJGL_glMultiTexCoord3fv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord3i(GLenum target, GLint s, GLint t, GLint r)
{
    if (PFN_glMultiTexCoord3i p =
            Entry<PFN_glMultiTexCoord3i>(&m_entryPoints, XJGL_glMultiTexCoord3i))
        p(target, s, t, r);
}

// GL reads three consecutive integers, so the array must hold at least that many.
void XJOGLExtensions::glMultiTexCoord3iv(GLenum target, const GLint* v)
{
    if (PFN_glMultiTexCoord3iv p =
            Entry<PFN_glMultiTexCoord3iv>(&m_entryPoints, XJGL_glMultiTexCoord3iv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord3s(GLenum target, GLshort s, GLshort t, GLshort r)
{
    if (PFN_glMultiTexCoord3s p =
            Entry<PFN_glMultiTexCoord3s>(&m_entryPoints, XJGL_glMultiTexCoord3s))
        p(target, s, t, r);
}

void XJOGLExtensions::glMultiTexCoord3sv(GLenum target, const GLshort* v)
{
    if (PFN_glMultiTexCoord3sv p =
            Entry<PFN_glMultiTexCoord3sv>(&m_entryPoints, XJGL_glMultiTexCoord3sv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord4d(GLenum target, GLdouble s, GLdouble t, GLdouble r,
                                        GLdouble q)
{
    if (PFN_glMultiTexCoord4d p =
            Entry<PFN_glMultiTexCoord4d>(&m_entryPoints, XJGL_glMultiTexCoord4d))
        p(target, s, t, r, q);
}

void XJOGLExtensions::glMultiTexCoord4dv(GLenum target, const GLdouble* v)
{
    if (PFN_glMultiTexCoord4dv p =
            Entry<PFN_glMultiTexCoord4dv>(&m_entryPoints, XJGL_glMultiTexCoord4dv))
        p(target, v);
}

// The fourth value divides the others when the texture is sampled: (2, 4, 0, 2) looks up s = 1 and
// t = 2.
void XJOGLExtensions::glMultiTexCoord4f(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q)
{
    if (PFN_glMultiTexCoord4f p =
            Entry<PFN_glMultiTexCoord4f>(&m_entryPoints, XJGL_glMultiTexCoord4f))
        p(target, s, t, r, q);
}

void XJOGLExtensions::glMultiTexCoord4fv(GLenum target, const GLfloat* v)
{
    if (PFN_glMultiTexCoord4fv p =
            Entry<PFN_glMultiTexCoord4fv>(&m_entryPoints, XJGL_glMultiTexCoord4fv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord4i(GLenum target, GLint s, GLint t, GLint r, GLint q)
{
    if (PFN_glMultiTexCoord4i p =
            Entry<PFN_glMultiTexCoord4i>(&m_entryPoints, XJGL_glMultiTexCoord4i))
        p(target, s, t, r, q);
}

void XJOGLExtensions::glMultiTexCoord4iv(GLenum target, const GLint* v)
{
    if (PFN_glMultiTexCoord4iv p =
            Entry<PFN_glMultiTexCoord4iv>(&m_entryPoints, XJGL_glMultiTexCoord4iv))
        p(target, v);
}

void XJOGLExtensions::glMultiTexCoord4s(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q)
{
    if (PFN_glMultiTexCoord4s p =
            Entry<PFN_glMultiTexCoord4s>(&m_entryPoints, XJGL_glMultiTexCoord4s))
        p(target, s, t, r, q);
}

// The last of the 32 coordinate wrappers. They all belong to the 1.3 group, so either all of them
// reach the driver or none does.
void XJOGLExtensions::glMultiTexCoord4sv(GLenum target, const GLshort* v)
{
    if (PFN_glMultiTexCoord4sv p =
            Entry<PFN_glMultiTexCoord4sv>(&m_entryPoints, XJGL_glMultiTexCoord4sv))
        p(target, v);
}

// Has an effect only when multisampling and sample coverage are enabled in GL; this call sets just
// the value and its inversion.
void XJOGLExtensions::glSampleCoverage(GLfloat value, GLboolean invert)
{
    if (PFN_glSampleCoverage p = Entry<PFN_glSampleCoverage>(&m_entryPoints, XJGL_glSampleCoverage))
        p(value, invert);
}

// Of the 45 functions in the 1.4 group, this and the next are the only ones wrapped here, yet all
// 45 must be found for the group to stay loaded. There is no loop over glDrawArrays as a
// substitute, so without 1.4 nothing is drawn.
void XJOGLExtensions::glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count,
                                        GLsizei drawcount)
{
    if (PFN_glMultiDrawArrays p =
            Entry<PFN_glMultiDrawArrays>(&m_entryPoints, XJGL_glMultiDrawArrays))
        p(mode, first, count, drawcount);
}

// The index type holds for all the draws of the call, so lists with different index sizes need
// separate calls.
void XJOGLExtensions::glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                                          const void* const* indices, GLsizei drawcount)
{
    if (PFN_glMultiDrawElements p =
            Entry<PFN_glMultiDrawElements>(&m_entryPoints, XJGL_glMultiDrawElements))
        p(mode, count, type, indices, drawcount);
}

// The ids stay as they were if the function is missing. Callers should set them to 0 first, since
// 0 is not a valid query name and so marks the failure.
void XJOGLExtensions::glGenQueries(GLsizei n, GLuint* ids)
{
    if (PFN_glGenQueries p = Entry<PFN_glGenQueries>(&m_entryPoints, XJGL_glGenQueries))
        p(n, ids);
}

// GL ignores 0 and unknown names here, so an array with ids that were not all generated can be
// passed.
void XJOGLExtensions::glDeleteQueries(GLsizei n, const GLuint* ids)
{
    if (PFN_glDeleteQueries p = Entry<PFN_glDeleteQueries>(&m_entryPoints, XJGL_glDeleteQueries))
        p(n, ids);
}

// The 0 for a missing function equals GL_FALSE, so it cannot be told from the answer for an
// unknown name. A freshly generated id also counts as a query only after its first glBeginQuery.
GLboolean XJOGLExtensions::glIsQuery(GLuint id)
{
    if (PFN_glIsQuery p = Entry<PFN_glIsQuery>(&m_entryPoints, XJGL_glIsQuery))
        return p(id);
    return 0;
}

// Begin and end are in one group, which is loaded completely or not at all, so a begun query can
// also be ended.
void XJOGLExtensions::glBeginQuery(GLenum target, GLuint id)
{
    if (PFN_glBeginQuery p = Entry<PFN_glBeginQuery>(&m_entryPoints, XJGL_glBeginQuery))
        p(target, id);
}

// Names the target and not the query, because only one query per target can be active at a time.
void XJOGLExtensions::glEndQuery(GLenum target)
{
    if (PFN_glEndQuery p = Entry<PFN_glEndQuery>(&m_entryPoints, XJGL_glEndQuery))
        p(target);
}

void XJOGLExtensions::glGetQueryiv(GLenum target, GLenum pname, GLint* params)
{
    if (PFN_glGetQueryiv p = Entry<PFN_glGetQueryiv>(&m_entryPoints, XJGL_glGetQueryiv))
        p(target, pname, params);
}

// A loop that waits for a result to become available must not run without the function: params
// would keep its old value, and the loop might not end. Check the 1.5 flag before, not the output.
void XJOGLExtensions::glGetQueryObjectiv(GLuint id, GLenum pname, GLint* params)
{
    if (PFN_glGetQueryObjectiv p =
            Entry<PFN_glGetQueryObjectiv>(&m_entryPoints, XJGL_glGetQueryObjectiv))
        p(id, pname, params);
}

// The unsigned form suits sample counts, which can exceed the range of a GLint.
void XJOGLExtensions::glGetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params)
{
    if (PFN_glGetQueryObjectuiv p =
            Entry<PFN_glGetQueryObjectuiv>(&m_entryPoints, XJGL_glGetQueryObjectuiv))
        p(id, pname, params);
}

// Buffer 0 removes the binding, and pointers given to GL afterwards are memory addresses again.
// While a buffer is bound, they are read as byte offsets into it.
void XJOGLExtensions::glBindBuffer(GLenum target, GLuint buffer)
{
    if (PFN_glBindBuffer p = Entry<PFN_glBindBuffer>(&m_entryPoints, XJGL_glBindBuffer))
        p(target, buffer);
}

// Deleting a bound buffer resets that binding to 0 in the current context, so later pointer calls
// have to bind anew.
void XJOGLExtensions::glDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    if (PFN_glDeleteBuffers p = Entry<PFN_glDeleteBuffers>(&m_entryPoints, XJGL_glDeleteBuffers))
        p(n, buffers);
}

// Creates names only. A buffer gets its storage with glBufferData, after it has been bound.
void XJOGLExtensions::glGenBuffers(GLsizei n, GLuint* buffers)
{
    if (PFN_glGenBuffers p = Entry<PFN_glGenBuffers>(&m_entryPoints, XJGL_glGenBuffers))
        p(n, buffers);
}

GLboolean XJOGLExtensions::glIsBuffer(GLuint buffer)
{
    if (PFN_glIsBuffer p = Entry<PFN_glIsBuffer>(&m_entryPoints, XJGL_glIsBuffer))
        return p(buffer);
    return 0;
}

// Null data reserves the storage with undefined contents, for filling in later. A failure such as
// lack of memory is visible only through glGetError, because the wrapper has no result.
void XJOGLExtensions::glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    if (PFN_glBufferData p = Entry<PFN_glBufferData>(&m_entryPoints, XJGL_glBufferData))
        p(target, size, data, usage);
}

// The range from offset to offset + size must lie within the storage made by glBufferData; this
// call does not enlarge it.
void XJOGLExtensions::glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                      const void* data)
{
    if (PFN_glBufferSubData p = Entry<PFN_glBufferSubData>(&m_entryPoints, XJGL_glBufferSubData))
        p(target, offset, size, data);
}

// With a missing function the destination keeps its old contents, which could be mistaken for
// buffer data.
void XJOGLExtensions::glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                         void* data)
{
    if (PFN_glGetBufferSubData p =
            Entry<PFN_glGetBufferSubData>(&m_entryPoints, XJGL_glGetBufferSubData))
        p(target, offset, size, data);
}

// Null covers both cases, a missing function and a mapping that GL refused, so one test by the
// caller is enough before writing.
void* XJOGLExtensions::glMapBuffer(GLenum target, GLenum access)
{
    if (PFN_glMapBuffer p = Entry<PFN_glMapBuffer>(&m_entryPoints, XJGL_glMapBuffer))
        return p(target, access);
    return nullptr;
}

// GL also answers 0 when the contents were lost while the buffer was mapped. In that case the
// caller has to fill the buffer again; a missing function gives the same answer.
GLboolean XJOGLExtensions::glUnmapBuffer(GLenum target)
{
    if (PFN_glUnmapBuffer p = Entry<PFN_glUnmapBuffer>(&m_entryPoints, XJGL_glUnmapBuffer))
        return p(target);
    return 0;
}

// The output is written only by the driver, so an initial value chosen by the caller survives when
// the function is absent.
void XJOGLExtensions::glGetBufferParameteriv(GLenum target, GLenum pname, GLint* params)
{
    if (PFN_glGetBufferParameteriv p =
            Entry<PFN_glGetBufferParameteriv>(&m_entryPoints, XJGL_glGetBufferParameteriv))
        p(target, pname, params);
}

// Gives the address of a current mapping, or null from GL when the buffer is not mapped. Without
// the function the caller's pointer is not even set to null.
void XJOGLExtensions::glGetBufferPointerv(GLenum target, GLenum pname, void** params)
{
    if (PFN_glGetBufferPointerv p =
            Entry<PFN_glGetBufferPointerv>(&m_entryPoints, XJGL_glGetBufferPointerv))
        p(target, pname, params);
}

// The shader need not be compiled yet, but it has to be attached before the program is linked.
void XJOGLExtensions::glAttachShader(GLuint program, GLuint shader)
{
    if (PFN_glAttachShader p = Entry<PFN_glAttachShader>(&m_entryPoints, XJGL_glAttachShader))
        p(program, shader);
}

// Takes effect at the next glLinkProgram; for a program already linked, the old index stays until
// then.
void XJOGLExtensions::glBindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    if (PFN_glBindAttribLocation p =
            Entry<PFN_glBindAttribLocation>(&m_entryPoints, XJGL_glBindAttribLocation))
        p(program, index, name);
}

void XJOGLExtensions::glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha)
{
    if (PFN_glBlendEquationSeparate p =
            Entry<PFN_glBlendEquationSeparate>(&m_entryPoints, XJGL_glBlendEquationSeparate))
        p(modeRGB, modeAlpha);
}

// Reports nothing by itself. The outcome is read with glGetShaderiv, and the reason for an error
// with glGetShaderInfoLog.
void XJOGLExtensions::glCompileShader(GLuint shader)
{
    if (PFN_glCompileShader p = Entry<PFN_glCompileShader>(&m_entryPoints, XJGL_glCompileShader))
        p(shader);
}

// GL does not use 0 as a program name, so a single test covers both a missing function and a
// failed creation.
GLuint XJOGLExtensions::glCreateProgram()
{
    if (PFN_glCreateProgram p = Entry<PFN_glCreateProgram>(&m_entryPoints, XJGL_glCreateProgram))
        return p();
    return 0;
}

// Here too 0 stands for failure, including a shader type the driver does not know.
GLuint XJOGLExtensions::glCreateShader(GLenum type)
{
    if (PFN_glCreateShader p = Entry<PFN_glCreateShader>(&m_entryPoints, XJGL_glCreateShader))
        return p(type);
    return 0;
}

// A program in use is only marked, and GL deletes it once it is no longer current.
void XJOGLExtensions::glDeleteProgram(GLuint program)
{
    if (PFN_glDeleteProgram p = Entry<PFN_glDeleteProgram>(&m_entryPoints, XJGL_glDeleteProgram))
        p(program);
}

// A shader that is still attached to a program lives on until it is detached, so it can be deleted
// right after linking.
void XJOGLExtensions::glDeleteShader(GLuint shader)
{
    if (PFN_glDeleteShader p = Entry<PFN_glDeleteShader>(&m_entryPoints, XJGL_glDeleteShader))
        p(shader);
}

void XJOGLExtensions::glDetachShader(GLuint program, GLuint shader)
{
    if (PFN_glDetachShader p = Entry<PFN_glDetachShader>(&m_entryPoints, XJGL_glDetachShader))
        p(program, shader);
}

// The setting belongs to the attribute index, not to the program in use, so an array left enabled
// also affects later draws with other programs.
void XJOGLExtensions::glDisableVertexAttribArray(GLuint index)
{
    if (PFN_glDisableVertexAttribArray p =
            Entry<PFN_glDisableVertexAttribArray>(&m_entryPoints, XJGL_glDisableVertexAttribArray))
        p(index);
}

// The array gives one target for each colour output of the fragment shader, in order, and applies
// to the frame buffer bound at the time.
void XJOGLExtensions::glDrawBuffers(GLsizei n, const GLenum* bufs)
{
    if (PFN_glDrawBuffers p = Entry<PFN_glDrawBuffers>(&m_entryPoints, XJGL_glDrawBuffers))
        p(n, bufs);
}

// Arrays are disabled at the start, and an enabled one needs a valid glVertexAttribPointer before
// drawing.
void XJOGLExtensions::glEnableVertexAttribArray(GLuint index)
{
    if (PFN_glEnableVertexAttribArray p =
            Entry<PFN_glEnableVertexAttribArray>(&m_entryPoints, XJGL_glEnableVertexAttribArray))
        p(index);
}

// All outputs keep their old values if the function is missing, including the name buffer, which
// might then have no terminating zero.
void XJOGLExtensions::glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize,
                                        GLsizei* length, GLint* size, GLenum* type, GLchar* name)
{
    if (PFN_glGetActiveAttrib p =
            Entry<PFN_glGetActiveAttrib>(&m_entryPoints, XJGL_glGetActiveAttrib))
        p(program, index, bufSize, length, size, type, name);
}

// Arrays are reported as one uniform, with the number of elements in size, so the running index
// here is not the location used by glUniform.
void XJOGLExtensions::glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize,
                                         GLsizei* length, GLint* size, GLenum* type, GLchar* name)
{
    if (PFN_glGetActiveUniform p =
            Entry<PFN_glGetActiveUniform>(&m_entryPoints, XJGL_glGetActiveUniform))
        p(program, index, bufSize, length, size, type, name);
}

void XJOGLExtensions::glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count,
                                           GLuint* shaders)
{
    if (PFN_glGetAttachedShaders p =
            Entry<PFN_glGetAttachedShaders>(&m_entryPoints, XJGL_glGetAttachedShaders))
        p(program, maxCount, count, shaders);
}

// GL itself returns -1 for a name that is not an active attribute. The result must be tested
// before it goes into the unsigned index of the attribute calls, where -1 would become a very
// large number.
GLint XJOGLExtensions::glGetAttribLocation(GLuint program, const GLchar* name)
{
    if (PFN_glGetAttribLocation p =
            Entry<PFN_glGetAttribLocation>(&m_entryPoints, XJGL_glGetAttribLocation))
        return p(program, name);
    return -1;
}

// A caller that prints the log should put a zero into infoLog[0] first; otherwise an absent
// function leaves the buffer as it was.
void XJOGLExtensions::glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length,
                                          GLchar* infoLog)
{
    if (PFN_glGetProgramInfoLog p =
            Entry<PFN_glGetProgramInfoLog>(&m_entryPoints, XJGL_glGetProgramInfoLog))
        p(program, bufSize, length, infoLog);
}

// Status variables should start at 0, because then a missing function reads like a failed link and
// not like an accident of old memory.
void XJOGLExtensions::glGetProgramiv(GLuint program, GLenum pname, GLint* params)
{
    if (PFN_glGetProgramiv p = Entry<PFN_glGetProgramiv>(&m_entryPoints, XJGL_glGetProgramiv))
        p(program, pname, params);
}

// The returned length does not count the terminating zero, while bufSize has to include it.
void XJOGLExtensions::glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length,
                                         GLchar* infoLog)
{
    if (PFN_glGetShaderInfoLog p =
            Entry<PFN_glGetShaderInfoLog>(&m_entryPoints, XJGL_glGetShaderInfoLog))
        p(shader, bufSize, length, infoLog);
}

void XJOGLExtensions::glGetShaderSource(GLuint shader, GLsizei bufSize, GLsizei* length,
                                        GLchar* source)
{
    if (PFN_glGetShaderSource p =
            Entry<PFN_glGetShaderSource>(&m_entryPoints, XJGL_glGetShaderSource))
        p(shader, bufSize, length, source);
}

// Serves for the compile status and for the length of the log, which tells how large a buffer
// glGetShaderInfoLog needs.
void XJOGLExtensions::glGetShaderiv(GLuint shader, GLenum pname, GLint* params)
{
    if (PFN_glGetShaderiv p = Entry<PFN_glGetShaderiv>(&m_entryPoints, XJGL_glGetShaderiv))
        p(shader, pname, params);
}

// The value -1 fits together with the uniform calls: GL ignores location -1 without an error, so a
// uniform that was not found, or was optimised away, can be set without effect.
GLint XJOGLExtensions::glGetUniformLocation(GLuint program, const GLchar* name)
{
    if (PFN_glGetUniformLocation p =
            Entry<PFN_glGetUniformLocation>(&m_entryPoints, XJGL_glGetUniformLocation))
        return p(program, name);
    return -1;
}

// Writes as many values as the uniform has components, up to 16 for a 4 by 4 matrix, so params
// must be large enough.
void XJOGLExtensions::glGetUniformfv(GLuint program, GLint location, GLfloat* params)
{
    if (PFN_glGetUniformfv p = Entry<PFN_glGetUniformfv>(&m_entryPoints, XJGL_glGetUniformfv))
        p(program, location, params);
}

void XJOGLExtensions::glGetUniformiv(GLuint program, GLint location, GLint* params)
{
    if (PFN_glGetUniformiv p = Entry<PFN_glGetUniformiv>(&m_entryPoints, XJGL_glGetUniformiv))
        p(program, location, params);
}

// Returns the pointer that was last set for the array; with a buffer bound at that time, it is an
// offset and must not be dereferenced.
void XJOGLExtensions::glGetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer)
{
    if (PFN_glGetVertexAttribPointerv p =
            Entry<PFN_glGetVertexAttribPointerv>(&m_entryPoints, XJGL_glGetVertexAttribPointerv))
        p(index, pname, pointer);
}

void XJOGLExtensions::glGetVertexAttribdv(GLuint index, GLenum pname, GLdouble* params)
{
    if (PFN_glGetVertexAttribdv p =
            Entry<PFN_glGetVertexAttribdv>(&m_entryPoints, XJGL_glGetVertexAttribdv))
        p(index, pname, params);
}

// Asked for the current attribute value, GL writes four floats, while other parameters need just
// one.
void XJOGLExtensions::glGetVertexAttribfv(GLuint index, GLenum pname, GLfloat* params)
{
    if (PFN_glGetVertexAttribfv p =
            Entry<PFN_glGetVertexAttribfv>(&m_entryPoints, XJGL_glGetVertexAttribfv))
        p(index, pname, params);
}

void XJOGLExtensions::glGetVertexAttribiv(GLuint index, GLenum pname, GLint* params)
{
    if (PFN_glGetVertexAttribiv p =
            Entry<PFN_glGetVertexAttribiv>(&m_entryPoints, XJGL_glGetVertexAttribiv))
        p(index, pname, params);
}

// As with the other tests of this kind, 0 can also mean that version 2.0 is not loaded.
GLboolean XJOGLExtensions::glIsProgram(GLuint program)
{
    if (PFN_glIsProgram p = Entry<PFN_glIsProgram>(&m_entryPoints, XJGL_glIsProgram))
        return p(program);
    return 0;
}

GLboolean XJOGLExtensions::glIsShader(GLuint shader)
{
    if (PFN_glIsShader p = Entry<PFN_glIsShader>(&m_entryPoints, XJGL_glIsShader))
        return p(shader);
    return 0;
}

// Linking again gives the uniforms their initial values and may change their locations, so both
// must be fetched and set again afterwards.
void XJOGLExtensions::glLinkProgram(GLuint program)
{
    if (PFN_glLinkProgram p = Entry<PFN_glLinkProgram>(&m_entryPoints, XJGL_glLinkProgram))
        p(program);
}

// GL copies the texts during the call and replaces any earlier source, so the strings can be
// released directly after it.
void XJOGLExtensions::glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string,
                                     const GLint* length)
{
    if (PFN_glShaderSource p = Entry<PFN_glShaderSource>(&m_entryPoints, XJGL_glShaderSource))
        p(shader, count, string, length);
}

// The front and back faces can have different tests, which allows stencil counting of both sides
// in one pass; GL_FRONT_AND_BACK sets them alike.
void XJOGLExtensions::glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask)
{
    if (PFN_glStencilFuncSeparate p =
            Entry<PFN_glStencilFuncSeparate>(&m_entryPoints, XJGL_glStencilFuncSeparate))
        p(face, func, ref, mask);
}

// The mask also limits what glClear writes to the stencil buffer, so a mask left at 0 prevents
// clearing.
void XJOGLExtensions::glStencilMaskSeparate(GLenum face, GLuint mask)
{
    if (PFN_glStencilMaskSeparate p =
            Entry<PFN_glStencilMaskSeparate>(&m_entryPoints, XJGL_glStencilMaskSeparate))
        p(face, mask);
}

// The three actions stand in the order stencil failed, depth failed, both passed; they have the
// same type, so a mix-up compiles.
void XJOGLExtensions::glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass)
{
    if (PFN_glStencilOpSeparate p =
            Entry<PFN_glStencilOpSeparate>(&m_entryPoints, XJGL_glStencilOpSeparate))
        p(face, sfail, dpfail, dppass);
}

// The uniform wrappers act on the program currently in use, so glUseProgram has to come first,
// after a successful link.
void XJOGLExtensions::glUniform1f(GLint location, GLfloat v0)
{
    if (PFN_glUniform1f p = Entry<PFN_glUniform1f>(&m_entryPoints, XJGL_glUniform1f))
        p(location, v0);
}

// A count above 1 is meant for uniform arrays; for a simple uniform it must be 1.
void XJOGLExtensions::glUniform1fv(GLint location, GLsizei count, const GLfloat* value)
{
    if (PFN_glUniform1fv p = Entry<PFN_glUniform1fv>(&m_entryPoints, XJGL_glUniform1fv))
        p(location, count, value);
}

// Samplers are set with this integer form and take the unit number, 0 for the first unit, not the
// GL_TEXTURE0 constant.
void XJOGLExtensions::glUniform1i(GLint location, GLint v0)
{
    if (PFN_glUniform1i p = Entry<PFN_glUniform1i>(&m_entryPoints, XJGL_glUniform1i))
        p(location, v0);
}

void XJOGLExtensions::glUniform1iv(GLint location, GLsizei count, const GLint* value)
{
    if (PFN_glUniform1iv p = Entry<PFN_glUniform1iv>(&m_entryPoints, XJGL_glUniform1iv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform2f(GLint location, GLfloat v0, GLfloat v1)
{
    if (PFN_glUniform2f p = Entry<PFN_glUniform2f>(&m_entryPoints, XJGL_glUniform2f))
        p(location, v0, v1);
}

// Here count 3 reads six floats, as each element has two.
void XJOGLExtensions::glUniform2fv(GLint location, GLsizei count, const GLfloat* value)
{
    if (PFN_glUniform2fv p = Entry<PFN_glUniform2fv>(&m_entryPoints, XJGL_glUniform2fv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform2i(GLint location, GLint v0, GLint v1)
{
    if (PFN_glUniform2i p = Entry<PFN_glUniform2i>(&m_entryPoints, XJGL_glUniform2i))
        p(location, v0, v1);
}

void XJOGLExtensions::glUniform2iv(GLint location, GLsizei count, const GLint* value)
{
    if (PFN_glUniform2iv p = Entry<PFN_glUniform2iv>(&m_entryPoints, XJGL_glUniform2iv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    if (PFN_glUniform3f p = Entry<PFN_glUniform3f>(&m_entryPoints, XJGL_glUniform3f))
        p(location, v0, v1, v2);
}

// For two elements, count is 2 and six floats are read. Passing 6 would make GL read 18 values.
void XJOGLExtensions::glUniform3fv(GLint location, GLsizei count, const GLfloat* value)
{
    if (PFN_glUniform3fv p = Entry<PFN_glUniform3fv>(&m_entryPoints, XJGL_glUniform3fv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform3i(GLint location, GLint v0, GLint v1, GLint v2)
{
    if (PFN_glUniform3i p = Entry<PFN_glUniform3i>(&m_entryPoints, XJGL_glUniform3i))
        p(location, v0, v1, v2);
}

// The data must be tightly packed, with no fourth padding value after each group of three.
void XJOGLExtensions::glUniform3iv(GLint location, GLsizei count, const GLint* value)
{
    if (PFN_glUniform3iv p = Entry<PFN_glUniform3iv>(&m_entryPoints, XJGL_glUniform3iv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    if (PFN_glUniform4f p = Entry<PFN_glUniform4f>(&m_entryPoints, XJGL_glUniform4f))
        p(location, v0, v1, v2, v3);
}

// Reads 4 floats per element, so an array of plane equations or colours can be passed in one call.
void XJOGLExtensions::glUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    if (PFN_glUniform4fv p = Entry<PFN_glUniform4fv>(&m_entryPoints, XJGL_glUniform4fv))
        p(location, count, value);
}

void XJOGLExtensions::glUniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3)
{
    if (PFN_glUniform4i p = Entry<PFN_glUniform4i>(&m_entryPoints, XJGL_glUniform4i))
        p(location, v0, v1, v2, v3);
}

void XJOGLExtensions::glUniform4iv(GLint location, GLsizei count, const GLint* value)
{
    if (PFN_glUniform4iv p = Entry<PFN_glUniform4iv>(&m_entryPoints, XJGL_glUniform4iv))
        p(location, count, value);
}

// Each matrix takes 4 floats, column after column.
void XJOGLExtensions::glUniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose,
                                         const GLfloat* value)
{
    if (PFN_glUniformMatrix2fv p =
            Entry<PFN_glUniformMatrix2fv>(&m_entryPoints, XJGL_glUniformMatrix2fv))
        p(location, count, transpose, value);
}

// Each matrix takes 9 floats, so count 2 reads 18. They must be packed without the padding that
// some matrix classes keep in each column.
void XJOGLExtensions::glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose,
                                         const GLfloat* value)
{
    if (PFN_glUniformMatrix3fv p =
            Entry<PFN_glUniformMatrix3fv>(&m_entryPoints, XJGL_glUniformMatrix3fv))
        p(location, count, transpose, value);
}

// Each matrix takes 16 floats. With transpose 0 a translation sits in elements 12, 13 and 14, as
// in the classic GL matrix calls.
void XJOGLExtensions::glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                         const GLfloat* value)
{
    if (PFN_glUniformMatrix4fv p =
            Entry<PFN_glUniformMatrix4fv>(&m_entryPoints, XJGL_glUniformMatrix4fv))
        p(location, count, transpose, value);
}

// Program 0 returns to the fixed-function pipeline. If the function is missing, drawing also stays
// there, without a message.
void XJOGLExtensions::glUseProgram(GLuint program)
{
    if (PFN_glUseProgram p = Entry<PFN_glUseProgram>(&m_entryPoints, XJGL_glUseProgram))
        p(program);
}

// Checks the program against the GL state at the moment of the call, so it is useful shortly
// before drawing; the outcome is read through glGetProgramiv.
void XJOGLExtensions::glValidateProgram(GLuint program)
{
    if (PFN_glValidateProgram p =
            Entry<PFN_glValidateProgram>(&m_entryPoints, XJGL_glValidateProgram))
        p(program);
}

// Sets a constant value for an attribute, used for vertices whose array is disabled. Missing
// components are filled in as y = 0, z = 0 and w = 1.
void XJOGLExtensions::glVertexAttrib1d(GLuint index, GLdouble x)
{
    if (PFN_glVertexAttrib1d p = Entry<PFN_glVertexAttrib1d>(&m_entryPoints, XJGL_glVertexAttrib1d))
        p(index, x);
}

void XJOGLExtensions::glVertexAttrib1dv(GLuint index, const GLdouble* v)
{
    if (PFN_glVertexAttrib1dv p =
            Entry<PFN_glVertexAttrib1dv>(&m_entryPoints, XJGL_glVertexAttrib1dv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib1f(GLuint index, GLfloat x)
{
    if (PFN_glVertexAttrib1f p = Entry<PFN_glVertexAttrib1f>(&m_entryPoints, XJGL_glVertexAttrib1f))
        p(index, x);
}

// Reads a single float; the digit in the name, not the attribute's type in the shader, determines
// how many.
void XJOGLExtensions::glVertexAttrib1fv(GLuint index, const GLfloat* v)
{
    if (PFN_glVertexAttrib1fv p =
            Entry<PFN_glVertexAttrib1fv>(&m_entryPoints, XJGL_glVertexAttrib1fv))
        p(index, v);
}

// The short is converted without scaling, so 5 arrives in the shader as 5.0.
void XJOGLExtensions::glVertexAttrib1s(GLuint index, GLshort x)
{
    if (PFN_glVertexAttrib1s p = Entry<PFN_glVertexAttrib1s>(&m_entryPoints, XJGL_glVertexAttrib1s))
        p(index, x);
}

void XJOGLExtensions::glVertexAttrib1sv(GLuint index, const GLshort* v)
{
    if (PFN_glVertexAttrib1sv p =
            Entry<PFN_glVertexAttrib1sv>(&m_entryPoints, XJGL_glVertexAttrib1sv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib2d(GLuint index, GLdouble x, GLdouble y)
{
    if (PFN_glVertexAttrib2d p = Entry<PFN_glVertexAttrib2d>(&m_entryPoints, XJGL_glVertexAttrib2d))
        p(index, x, y);
}

void XJOGLExtensions::glVertexAttrib2dv(GLuint index, const GLdouble* v)
{
    if (PFN_glVertexAttrib2dv p =
            Entry<PFN_glVertexAttrib2dv>(&m_entryPoints, XJGL_glVertexAttrib2dv))
        p(index, v);
}

// Reaches the shader as (x, y, 0, 1), even if the attribute is declared with four components.
void XJOGLExtensions::glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y)
{
    if (PFN_glVertexAttrib2f p = Entry<PFN_glVertexAttrib2f>(&m_entryPoints, XJGL_glVertexAttrib2f))
        p(index, x, y);
}

void XJOGLExtensions::glVertexAttrib2fv(GLuint index, const GLfloat* v)
{
    if (PFN_glVertexAttrib2fv p =
            Entry<PFN_glVertexAttrib2fv>(&m_entryPoints, XJGL_glVertexAttrib2fv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib2s(GLuint index, GLshort x, GLshort y)
{
    if (PFN_glVertexAttrib2s p = Entry<PFN_glVertexAttrib2s>(&m_entryPoints, XJGL_glVertexAttrib2s))
        p(index, x, y);
}

void XJOGLExtensions::glVertexAttrib2sv(GLuint index, const GLshort* v)
{
    if (PFN_glVertexAttrib2sv p =
            Entry<PFN_glVertexAttrib2sv>(&m_entryPoints, XJGL_glVertexAttrib2sv))
        p(index, v);
}

// Doubles are accepted, but this form feeds ordinary floating-point attributes, so the additional
// precision is lost on the way.
void XJOGLExtensions::glVertexAttrib3d(GLuint index, GLdouble x, GLdouble y, GLdouble z)
{
    if (PFN_glVertexAttrib3d p = Entry<PFN_glVertexAttrib3d>(&m_entryPoints, XJGL_glVertexAttrib3d))
        p(index, x, y, z);
}

void XJOGLExtensions::glVertexAttrib3dv(GLuint index, const GLdouble* v)
{
    if (PFN_glVertexAttrib3dv p =
            Entry<PFN_glVertexAttrib3dv>(&m_entryPoints, XJGL_glVertexAttrib3dv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z)
{
    if (PFN_glVertexAttrib3f p = Entry<PFN_glVertexAttrib3f>(&m_entryPoints, XJGL_glVertexAttrib3f))
        p(index, x, y, z);
}

// Suits positions and normals, since the fourth component becomes 1.
void XJOGLExtensions::glVertexAttrib3fv(GLuint index, const GLfloat* v)
{
    if (PFN_glVertexAttrib3fv p =
            Entry<PFN_glVertexAttrib3fv>(&m_entryPoints, XJGL_glVertexAttrib3fv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib3s(GLuint index, GLshort x, GLshort y, GLshort z)
{
    if (PFN_glVertexAttrib3s p = Entry<PFN_glVertexAttrib3s>(&m_entryPoints, XJGL_glVertexAttrib3s))
        p(index, x, y, z);
}

void XJOGLExtensions::glVertexAttrib3sv(GLuint index, const GLshort* v)
{
    if (PFN_glVertexAttrib3sv p =
            Entry<PFN_glVertexAttrib3sv>(&m_entryPoints, XJGL_glVertexAttrib3sv))
        p(index, v);
}

// The normalised signed bytes map 127 to 1.0; a caller with plain integer values needs
// glVertexAttrib4bv instead.
void XJOGLExtensions::glVertexAttrib4Nbv(GLuint index, const GLbyte* v)
{
    if (PFN_glVertexAttrib4Nbv p =
            Entry<PFN_glVertexAttrib4Nbv>(&m_entryPoints, XJGL_glVertexAttrib4Nbv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4Niv(GLuint index, const GLint* v)
{
    if (PFN_glVertexAttrib4Niv p =
            Entry<PFN_glVertexAttrib4Niv>(&m_entryPoints, XJGL_glVertexAttrib4Niv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4Nsv(GLuint index, const GLshort* v)
{
    if (PFN_glVertexAttrib4Nsv p =
            Entry<PFN_glVertexAttrib4Nsv>(&m_entryPoints, XJGL_glVertexAttrib4Nsv))
        p(index, v);
}

// The natural choice for colours: (255, 0, 0, 255) arrives as (1.0, 0.0, 0.0, 1.0).
void XJOGLExtensions::glVertexAttrib4Nub(GLuint index, GLubyte x, GLubyte y, GLubyte z, GLubyte w)
{
    if (PFN_glVertexAttrib4Nub p =
            Entry<PFN_glVertexAttrib4Nub>(&m_entryPoints, XJGL_glVertexAttrib4Nub))
        p(index, x, y, z, w);
}

// Reads the four bytes from memory, so a packed RGBA colour can be passed by its address.
void XJOGLExtensions::glVertexAttrib4Nubv(GLuint index, const GLubyte* v)
{
    if (PFN_glVertexAttrib4Nubv p =
            Entry<PFN_glVertexAttrib4Nubv>(&m_entryPoints, XJGL_glVertexAttrib4Nubv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4Nuiv(GLuint index, const GLuint* v)
{
    if (PFN_glVertexAttrib4Nuiv p =
            Entry<PFN_glVertexAttrib4Nuiv>(&m_entryPoints, XJGL_glVertexAttrib4Nuiv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4Nusv(GLuint index, const GLushort* v)
{
    if (PFN_glVertexAttrib4Nusv p =
            Entry<PFN_glVertexAttrib4Nusv>(&m_entryPoints, XJGL_glVertexAttrib4Nusv))
        p(index, v);
}

// The counterpart without scaling: a byte of 127 arrives as 127.0, not as 1.0.
void XJOGLExtensions::glVertexAttrib4bv(GLuint index, const GLbyte* v)
{
    if (PFN_glVertexAttrib4bv p =
            Entry<PFN_glVertexAttrib4bv>(&m_entryPoints, XJGL_glVertexAttrib4bv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4d(GLuint index, GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    if (PFN_glVertexAttrib4d p = Entry<PFN_glVertexAttrib4d>(&m_entryPoints, XJGL_glVertexAttrib4d))
        p(index, x, y, z, w);
}

void XJOGLExtensions::glVertexAttrib4dv(GLuint index, const GLdouble* v)
{
    if (PFN_glVertexAttrib4dv p =
            Entry<PFN_glVertexAttrib4dv>(&m_entryPoints, XJGL_glVertexAttrib4dv))
        p(index, v);
}

// With all four components given, nothing is filled in, so w must be set deliberately; 0 would
// make a position a direction.
void XJOGLExtensions::glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    if (PFN_glVertexAttrib4f p = Entry<PFN_glVertexAttrib4f>(&m_entryPoints, XJGL_glVertexAttrib4f))
        p(index, x, y, z, w);
}

void XJOGLExtensions::glVertexAttrib4fv(GLuint index, const GLfloat* v)
{
    if (PFN_glVertexAttrib4fv p =
            Entry<PFN_glVertexAttrib4fv>(&m_entryPoints, XJGL_glVertexAttrib4fv))
        p(index, v);
}

// Very large integers lose precision, since the shader receives floats with 24 significant bits.
void XJOGLExtensions::glVertexAttrib4iv(GLuint index, const GLint* v)
{
    if (PFN_glVertexAttrib4iv p =
            Entry<PFN_glVertexAttrib4iv>(&m_entryPoints, XJGL_glVertexAttrib4iv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4s(GLuint index, GLshort x, GLshort y, GLshort z, GLshort w)
{
    if (PFN_glVertexAttrib4s p = Entry<PFN_glVertexAttrib4s>(&m_entryPoints, XJGL_glVertexAttrib4s))
        p(index, x, y, z, w);
}

void XJOGLExtensions::glVertexAttrib4sv(GLuint index, const GLshort* v)
{
    if (PFN_glVertexAttrib4sv p =
            Entry<PFN_glVertexAttrib4sv>(&m_entryPoints, XJGL_glVertexAttrib4sv))
        p(index, v);
}

// Unscaled bytes are useful for small indices, such as bone numbers, where 3 must remain 3.0.
void XJOGLExtensions::glVertexAttrib4ubv(GLuint index, const GLubyte* v)
{
    if (PFN_glVertexAttrib4ubv p =
            Entry<PFN_glVertexAttrib4ubv>(&m_entryPoints, XJGL_glVertexAttrib4ubv))
        p(index, v);
}

void XJOGLExtensions::glVertexAttrib4uiv(GLuint index, const GLuint* v)
{
    if (PFN_glVertexAttrib4uiv p =
            Entry<PFN_glVertexAttrib4uiv>(&m_entryPoints, XJGL_glVertexAttrib4uiv))
        p(index, v);
}

// Last of the constant attribute forms; their slots lie next to each other in the 2.0 group and
// are loaded together with the shader functions.
void XJOGLExtensions::glVertexAttrib4usv(GLuint index, const GLushort* v)
{
    if (PFN_glVertexAttrib4usv p =
            Entry<PFN_glVertexAttrib4usv>(&m_entryPoints, XJGL_glVertexAttrib4usv))
        p(index, v);
}

// Remembers the array buffer bound at the time of the call. With a buffer, pointer is a byte
// offset; without one, it is an address that must stay valid until drawing is done. The order is
// therefore bind, set the pointer, enable, draw.
void XJOGLExtensions::glVertexAttribPointer(GLuint index, GLint size, GLenum type,
                                            GLboolean normalized, GLsizei stride,
                                            const void* pointer)
{
    if (PFN_glVertexAttribPointer p =
            Entry<PFN_glVertexAttribPointer>(&m_entryPoints, XJGL_glVertexAttribPointer))
        p(index, size, type, normalized, stride, pointer);
}

// Guarded by the flag of its own extension, which forms a group with a single function. The
// arguments mean the same as in the core form: the indices used must lie between start and end,
// both included.
void XJOGLExtensions::glDrawRangeElementsEXT(GLenum mode, GLuint start, GLuint end, GLsizei count,
                                             GLenum type, const void* indices)
{
    if (PFN_glDrawRangeElementsEXT p =
            Entry<PFN_glDrawRangeElementsEXT>(&m_entryPoints, XJGL_glDrawRangeElementsEXT))
        p(mode, start, end, count, type, indices);
}

// Use this set when the ARB extension is loaded and version 1.5 is not; a query should be begun,
// ended and read through the same set.
void XJOGLExtensions::glBeginQueryARB(GLenum target, GLuint id)
{
    if (PFN_glBeginQueryARB p = Entry<PFN_glBeginQueryARB>(&m_entryPoints, XJGL_glBeginQueryARB))
        p(target, id);
}

void XJOGLExtensions::glDeleteQueriesARB(GLsizei n, const GLuint* ids)
{
    if (PFN_glDeleteQueriesARB p =
            Entry<PFN_glDeleteQueriesARB>(&m_entryPoints, XJGL_glDeleteQueriesARB))
        p(n, ids);
}

void XJOGLExtensions::glEndQueryARB(GLenum target)
{
    if (PFN_glEndQueryARB p = Entry<PFN_glEndQueryARB>(&m_entryPoints, XJGL_glEndQueryARB))
        p(target);
}

// As in the core form, ids is not written without the extension, so it should hold 0 beforehand.
void XJOGLExtensions::glGenQueriesARB(GLsizei n, GLuint* ids)
{
    if (PFN_glGenQueriesARB p = Entry<PFN_glGenQueriesARB>(&m_entryPoints, XJGL_glGenQueriesARB))
        p(n, ids);
}

// The warning about waiting loops applies here too, with the occlusion query flag as the one to
// check.
void XJOGLExtensions::glGetQueryObjectivARB(GLuint id, GLenum pname, GLint* params)
{
    if (PFN_glGetQueryObjectivARB p =
            Entry<PFN_glGetQueryObjectivARB>(&m_entryPoints, XJGL_glGetQueryObjectivARB))
        p(id, pname, params);
}

void XJOGLExtensions::glGetQueryObjectuivARB(GLuint id, GLenum pname, GLuint* params)
{
    if (PFN_glGetQueryObjectuivARB p =
            Entry<PFN_glGetQueryObjectuivARB>(&m_entryPoints, XJGL_glGetQueryObjectuivARB))
        p(id, pname, params);
}

void XJOGLExtensions::glGetQueryivARB(GLenum target, GLenum pname, GLint* params)
{
    if (PFN_glGetQueryivARB p = Entry<PFN_glGetQueryivARB>(&m_entryPoints, XJGL_glGetQueryivARB))
        p(target, pname, params);
}

// Answers 0 when the extension is not loaded, without asking the driver.
GLboolean XJOGLExtensions::glIsQueryARB(GLuint id)
{
    if (PFN_glIsQueryARB p = Entry<PFN_glIsQueryARB>(&m_entryPoints, XJGL_glIsQueryARB))
        return p(id);
    return 0;
}

// Independent of the 1.5 wrapper: a driver may have one set loaded and the other empty, so the
// buffer code has to stay with the set whose flag it checked.
void XJOGLExtensions::glBindBufferARB(GLenum target, GLuint buffer)
{
    if (PFN_glBindBufferARB p = Entry<PFN_glBindBufferARB>(&m_entryPoints, XJGL_glBindBufferARB))
        p(target, buffer);
}

void XJOGLExtensions::glDeleteBuffersARB(GLsizei n, const GLuint* buffers)
{
    if (PFN_glDeleteBuffersARB p =
            Entry<PFN_glDeleteBuffersARB>(&m_entryPoints, XJGL_glDeleteBuffersARB))
        p(n, buffers);
}

// Leaves buffers untouched if the extension is absent; a name of 0 then leads to drawing from
// ordinary memory.
void XJOGLExtensions::glGenBuffersARB(GLsizei n, GLuint* buffers)
{
    if (PFN_glGenBuffersARB p = Entry<PFN_glGenBuffersARB>(&m_entryPoints, XJGL_glGenBuffersARB))
        p(n, buffers);
}

GLboolean XJOGLExtensions::glIsBufferARB(GLuint buffer)
{
    if (PFN_glIsBufferARB p = Entry<PFN_glIsBufferARB>(&m_entryPoints, XJGL_glIsBufferARB))
        return p(buffer);
    return 0;
}

// Calling it again for the same buffer replaces the storage and its size, and former contents are
// lost.
void XJOGLExtensions::glBufferDataARB(GLenum target, GLsizeiptrARB size, const void* data,
                                      GLenum usage)
{
    if (PFN_glBufferDataARB p = Entry<PFN_glBufferDataARB>(&m_entryPoints, XJGL_glBufferDataARB))
        p(target, size, data, usage);
}

// Keeps the storage and overwrites a part, which is the cheaper way for small changes.
void XJOGLExtensions::glBufferSubDataARB(GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                                         const void* data)
{
    if (PFN_glBufferSubDataARB p =
            Entry<PFN_glBufferSubDataARB>(&m_entryPoints, XJGL_glBufferSubDataARB))
        p(target, offset, size, data);
}

void XJOGLExtensions::glGetBufferSubDataARB(GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                                            void* data)
{
    if (PFN_glGetBufferSubDataARB p =
            Entry<PFN_glGetBufferSubDataARB>(&m_entryPoints, XJGL_glGetBufferSubDataARB))
        p(target, offset, size, data);
}

// The mapping must be ended with the unmap call before the buffer is used for drawing.
void* XJOGLExtensions::glMapBufferARB(GLenum target, GLenum access)
{
    if (PFN_glMapBufferARB p = Entry<PFN_glMapBufferARB>(&m_entryPoints, XJGL_glMapBufferARB))
        return p(target, access);
    return nullptr;
}

// A result of 0 asks the caller to fill the buffer again, as in the core form.
GLboolean XJOGLExtensions::glUnmapBufferARB(GLenum target)
{
    if (PFN_glUnmapBufferARB p = Entry<PFN_glUnmapBufferARB>(&m_entryPoints, XJGL_glUnmapBufferARB))
        return p(target);
    return 0;
}

void XJOGLExtensions::glGetBufferParameterivARB(GLenum target, GLenum pname, GLint* params)
{
    if (PFN_glGetBufferParameterivARB p =
            Entry<PFN_glGetBufferParameterivARB>(&m_entryPoints, XJGL_glGetBufferParameterivARB))
        p(target, pname, params);
}

// Does not write params when the slot is empty, so the pointer should be null before the call.
void XJOGLExtensions::glGetBufferPointervARB(GLenum target, GLenum pname, void** params)
{
    if (PFN_glGetBufferPointervARB p =
            Entry<PFN_glGetBufferPointervARB>(&m_entryPoints, XJGL_glGetBufferPointervARB))
        p(target, pname, params);
}

// A generated name becomes a render buffer only when it is first bound, so 0 is also the answer
// right after generating.
GLboolean XJOGLExtensions::glIsRenderbufferEXT(GLuint renderbuffer)
{
    if (PFN_glIsRenderbufferEXT p =
            Entry<PFN_glIsRenderbufferEXT>(&m_entryPoints, XJGL_glIsRenderbufferEXT))
        return p(renderbuffer);
    return 0;
}

// XJRenderBufferObject::Create binds its name for the storage call and then 0, so that later
// storage calls cannot hit its buffer by mistake.
void XJOGLExtensions::glBindRenderbufferEXT(GLenum target, GLuint renderbuffer)
{
    if (PFN_glBindRenderbufferEXT p =
            Entry<PFN_glBindRenderbufferEXT>(&m_entryPoints, XJGL_glBindRenderbufferEXT))
        p(target, renderbuffer);
}

void XJOGLExtensions::glDeleteRenderbuffersEXT(GLsizei n, const GLuint* renderbuffers)
{
    if (PFN_glDeleteRenderbuffersEXT p =
            Entry<PFN_glDeleteRenderbuffersEXT>(&m_entryPoints, XJGL_glDeleteRenderbuffersEXT))
        p(n, renderbuffers);
}

// XJRenderBufferObject::Create relies on the output staying 0 when nothing was generated, and then
// answers false.
void XJOGLExtensions::glGenRenderbuffersEXT(GLsizei n, GLuint* renderbuffers)
{
    if (PFN_glGenRenderbuffersEXT p =
            Entry<PFN_glGenRenderbuffersEXT>(&m_entryPoints, XJGL_glGenRenderbuffersEXT))
        p(n, renderbuffers);
}

// Applies to the render buffer that is bound, not to one that is named, so the bind has to come
// first. Existing contents are lost.
void XJOGLExtensions::glRenderbufferStorageEXT(GLenum target, GLenum internalformat, GLsizei width,
                                               GLsizei height)
{
    if (PFN_glRenderbufferStorageEXT p =
            Entry<PFN_glRenderbufferStorageEXT>(&m_entryPoints, XJGL_glRenderbufferStorageEXT))
        p(target, internalformat, width, height);
}

void XJOGLExtensions::glGetRenderbufferParameterivEXT(GLenum target, GLenum pname, GLint* params)
{
    if (PFN_glGetRenderbufferParameterivEXT p = Entry<PFN_glGetRenderbufferParameterivEXT>(
            &m_entryPoints, XJGL_glGetRenderbufferParameterivEXT))
        p(target, pname, params);
}

GLboolean XJOGLExtensions::glIsFramebufferEXT(GLuint framebuffer)
{
    if (PFN_glIsFramebufferEXT p =
            Entry<PFN_glIsFramebufferEXT>(&m_entryPoints, XJGL_glIsFramebufferEXT))
        return p(framebuffer);
    return 0;
}

// Does not remember the former binding. XJFrameBufferObject::Bind reads it from GL beforehand, and
// drawing code should go through that class if it wants to return to the earlier target.
void XJOGLExtensions::glBindFramebufferEXT(GLenum target, GLuint framebuffer)
{
    if (PFN_glBindFramebufferEXT p =
            Entry<PFN_glBindFramebufferEXT>(&m_entryPoints, XJGL_glBindFramebufferEXT))
        p(target, framebuffer);
}

// If the frame buffer is bound, GL goes back to binding 0. The attached textures and render
// buffers are not deleted with it and need their own clean-up.
void XJOGLExtensions::glDeleteFramebuffersEXT(GLsizei n, const GLuint* framebuffers)
{
    if (PFN_glDeleteFramebuffersEXT p =
            Entry<PFN_glDeleteFramebuffersEXT>(&m_entryPoints, XJGL_glDeleteFramebuffersEXT))
        p(n, framebuffers);
}

void XJOGLExtensions::glGenFramebuffersEXT(GLsizei n, GLuint* framebuffers)
{
    if (PFN_glGenFramebuffersEXT p =
            Entry<PFN_glGenFramebuffersEXT>(&m_entryPoints, XJGL_glGenFramebuffersEXT))
        p(n, framebuffers);
}

// Without the function the answer is an error status and not 0, so that a comparison with
// GL_FRAMEBUFFER_COMPLETE_EXT fails and a caller that prints the status gets a meaningful code.
GLenum XJOGLExtensions::glCheckFramebufferStatusEXT(GLenum target)
{
    if (PFN_glCheckFramebufferStatusEXT p = Entry<PFN_glCheckFramebufferStatusEXT>(
            &m_entryPoints, XJGL_glCheckFramebufferStatusEXT))
        return p(target);
    return GL_FRAMEBUFFER_UNSUPPORTED_EXT;
}

void XJOGLExtensions::glFramebufferTexture1DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                                GLuint texture, GLint level)
{
    if (PFN_glFramebufferTexture1DEXT p =
            Entry<PFN_glFramebufferTexture1DEXT>(&m_entryPoints, XJGL_glFramebufferTexture1DEXT))
        p(target, attachment, textarget, texture, level);
}

// Works on the bound frame buffer, which is why AttachColorTexture binds first. It passes level 0,
// the full-size image of the texture; texture 0 would remove the attachment.
void XJOGLExtensions::glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                                GLuint texture, GLint level)
{
    if (PFN_glFramebufferTexture2DEXT p =
            Entry<PFN_glFramebufferTexture2DEXT>(&m_entryPoints, XJGL_glFramebufferTexture2DEXT))
        p(target, attachment, textarget, texture, level);
}

// Attaches a single layer, so drawing into a whole volume takes one attach call per layer.
void XJOGLExtensions::glFramebufferTexture3DEXT(GLenum target, GLenum attachment, GLenum textarget,
                                                GLuint texture, GLint level, GLint zoffset)
{
    if (PFN_glFramebufferTexture3DEXT p =
            Entry<PFN_glFramebufferTexture3DEXT>(&m_entryPoints, XJGL_glFramebufferTexture3DEXT))
        p(target, attachment, textarget, texture, level, zoffset);
}

// Used for the depth attachment. The render buffer is only referenced, so it must exist for as
// long as the frame buffer is drawn into.
void XJOGLExtensions::glFramebufferRenderbufferEXT(GLenum target, GLenum attachment,
                                                   GLenum renderbuffertarget, GLuint renderbuffer)
{
    if (PFN_glFramebufferRenderbufferEXT p = Entry<PFN_glFramebufferRenderbufferEXT>(
            &m_entryPoints, XJGL_glFramebufferRenderbufferEXT))
        p(target, attachment, renderbuffertarget, renderbuffer);
}

void XJOGLExtensions::glGetFramebufferAttachmentParameterivEXT(GLenum target, GLenum attachment,
                                                               GLenum pname, GLint* params)
{
    if (PFN_glGetFramebufferAttachmentParameterivEXT p =
            Entry<PFN_glGetFramebufferAttachmentParameterivEXT>(
                &m_entryPoints, XJGL_glGetFramebufferAttachmentParameterivEXT))
        p(target, attachment, pname, params);
}

// Builds the smaller levels from the base level of the bound texture. After drawing into a texture
// this has to be called again, because the levels do not follow the new image by themselves.
void XJOGLExtensions::glGenerateMipmapEXT(GLenum target)
{
    if (PFN_glGenerateMipmapEXT p =
            Entry<PFN_glGenerateMipmapEXT>(&m_entryPoints, XJGL_glGenerateMipmapEXT))
        p(target);
}
