/*
 * Compiles GLSL text into GL shader objects, links them into a program and runs that program on
 * one render context. A source object carries define lines and text; Assemble has the sources
 * compiled, attaches the results and links them, BeginUse makes the program current, the uniform
 * setters then write values, and EndUse and Disband undo the two steps in reverse order. Two
 * context pointers hold the state: m_pAssembledOn tells where the GL handles live, m_pInUseOn
 * where the program is current. GL failures are worded through Emit, which feeds the trace and,
 * where a string is passed, that message too.
 */
#include "XJOShaderProgram.h"

#include "XJOAllocation.h"
#include "XJOFile.h"
#include "XJOGLExtensions.h"
#include "XJOPath.h"
#include "XJORenderContext.h"
#include "XJOTrace.h"

#include <GL/glu.h>

#include <cstdarg>
#include <memory>
#include <new>

namespace XJShaderProgramImpl
{

// Every message goes to the trace and, when asked, into the string. The
// text is written through "%s": it may carry an info log from the driver.
void Emit(const XJString& text, XJString* message)
{
    XJTracePrintf("%s", ~text);
    if (message)
        *message = text;
}

// The word is used inside error texts. An unknown type gives an empty word, so callers can format
// it without a null test.
const char* KindWord(int type)
{
    switch (type)
    {
    case XJShaderSource::kVertex:
        return "vertex";
    case XJShaderSource::kFragment:
        return "fragment";
    default:
        return "";
    }
}

// Returns 0 for an unknown type, which is no GL shader kind; CompileShader then skips
// glCreateShader and reports that no handle could be made.
GLenum KindEnum(int type)
{
    switch (type)
    {
    case XJShaderSource::kVertex:
        return GL_VERTEX_SHADER;
    case XJShaderSource::kFragment:
        return GL_FRAGMENT_SHADER;
    default:
        return 0;
    }
}

const char* const kRule72 =
    "========================================================================";
const char* const kRule39 = "---------------------------------------";

const char* const kVertexRefusal =
    "Trying to set vertex shader source form fragment shader source object";
const char* const kFragmentRefusal =
    "Trying to set fragment shader source form vertex shader source object";

// A dump section for one shader object or the program.
void DumpLog(const XJString& log, const char* title, const char* emptyLine)
{
    // An empty log is one line in the dump, with no title or rule around it.
    if (log.IsBlank())
    {
        XJTracePrintf("%s", emptyLine);
        return;
    }
    XJTracePrintf("\n");
    XJTracePrintf("%s", title);
    XJTracePrintf("%s", kRule39);
    XJTracePrintf("%s", ~log);
    XJTracePrintf("\n");
}

// A driver log of length characters, read by read into a buffer; a log
// that finds no room is left out, noted.
template <class Read> XJString ReadLog(GLint length, Read read)
{
    // GL reports a length of 0 when there is no log. Otherwise the length includes the terminating
    // null: a log of "bad" is reported as 4, and the buffer below gets 5 characters.
    if (length < 1)
        return XJString("");
    // The trailing () zeroes the buffer, so the string is terminated even if the read writes
    // nothing into it.
    std::unique_ptr<GLchar[]> buffer(new (std::nothrow) GLchar[static_cast<size_t>(length) + 1]());
    if (!buffer)
    {
        XJNoteAllocationFailure();
        return XJString("");
    }
    read(buffer.get());
    return XJString(buffer.get());
}

} // namespace XJShaderProgramImpl

// ------------------------------------------------------------- source

XJShaderSource::XJShaderSource(int type, const XJString& source)
    : XJRefCountClass("XJShaderSource"), m_type(type), m_name(""), m_source(source)
{
}

XJShaderSource::XJShaderSource(int type, const XJString& name, const XJString& source)
    : XJRefCountClass("XJShaderSource"), m_type(type), m_name(name), m_source(source)
{
}

XJShaderSource::~XJShaderSource() {}

// The newline is added here, so the caller passes the line without one.
void XJShaderSource::AppendSourceLine(const XJString& line)
{
    m_source += line;
    m_source += "\n";
}

// Gathers the file in a local string first, so a file that cannot be opened or is blank leaves the
// present source untouched. Type and defines stay as they are in either case.
bool XJShaderSource::LoadFromFile(const XJString& path)
{
    XJASCIIFile file(path, XJ_FILE_READ);
    if (!file.Open())
        return false;
    XJString text("");
    XJString line;
    while (file.ReadLine(line, -1))
        text += line;
    if (text.IsBlank())
        return false;
    m_source = text;
    // A name given earlier is kept; the file name only fills in for a blank one, so that compile
    // errors can say which shader failed.
    if (m_name.IsBlank())
        m_name = XJFileGetFileName(path, true);
    return true;
}

void XJShaderSource::AddDefine(const XJString& macro)
{
    // The newline is part of the stored item: GL joins the strings of a shader without a
    // separator, so the next define or the first source line would otherwise run into this one.
    m_defines.Add(XJString("#define ") + macro + "\n");
}

bool XJShaderSource::HasDefine(const XJString& macro) const
{
    // Builds the same whole line as AddDefine, value included. After AddDefine("SIZE 4") the
    // stored item is "#define SIZE 4" plus newline, while asking for "SIZE" looks for "#define
    // SIZE" plus newline. The two spellings must change together.
    return m_defines.Find(XJString("#define ") + macro + "\n", 0, true) >= 0;
}

void XJShaderSource::CopyFrom(const XJShaderSource& other)
{
    m_type = other.m_type;
    m_name = other.m_name;
    m_source = other.m_source;
}

// The context must be current, as GetGLSLExtensions demands. On success the caller owns the
// returned handle and has to delete it; every failure after glCreateShader deletes the shader here
// before returning 0.
unsigned int XJShaderSource::CompileShader(XJRenderContext* renderContext, XJString* message)
{
    XJOGLExtensions* ext = XJShaderProgram::GetGLSLExtensions(renderContext, message);
    if (!ext)
        return 0;
    const char* word = XJShaderProgramImpl::KindWord(m_type);
    const GLenum kind = XJShaderProgramImpl::KindEnum(m_type);
    if (m_source.IsBlank())
    {
        XJShaderProgramImpl::Emit(
            XJString::Format("Cannot compile %s shader, no source code has been set.", word),
            message);
        return 0;
    }
    // A kind of 0 never reaches GL, so an unknown type ends in the same message as a failed
    // glCreateShader.
    const GLuint shader = kind ? ext->glCreateShader(kind) : 0;
    if (!shader)
    {
        XJShaderProgramImpl::Emit(XJString::Format("Error creating %s shader object handle.", word),
                                  message);
        return 0;
    }

    // The define lines first, in the order they were added, then the text.
    const int numDefines = m_defines.GetNumItems();
    // One slot per define and one for the text: with 2 defines there are 3 strings, the text at
    // index 2. With no defines the text is the single entry.
    std::unique_ptr<const GLchar*[]> strings(new (std::nothrow) const GLchar*[numDefines + 1]);
    if (!strings)
    {
        XJAllocationError("XJShaderSource::CompileShader()", "XJOShaderProgram", __LINE__);
        XJShaderProgramImpl::Emit(XJString::Format("Out of memory compiling %s shader.", word),
                                  message);
        ext->glDeleteShader(shader);
        return 0;
    }
    // The array borrows the characters of m_defines and m_source, so neither may change before
    // glShaderSource returns. GL copies the text in that call, and the array can go afterwards.
    for (int i = 0; i < numDefines; ++i)
        strings[i] = ~m_defines[i];
    strings[numDefines] = ~m_source;
    // The software driver's compiler is C++ and lets a failed allocation
    // out of its calls as std::bad_alloc: short of memory as our own is.
    try
    {
        // The null length array tells GL that the strings are null-terminated.
        ext->glShaderSource(shader, static_cast<GLsizei>(numDefines + 1), strings.get(), nullptr);
        ext->glCompileShader(shader);
    }
    catch (const std::bad_alloc&)
    {
        XJAllocationError("XJShaderSource::CompileShader()", "XJOShaderProgram", __LINE__);
        XJShaderProgramImpl::Emit(XJString::Format("Out of memory compiling %s shader.", word),
                                  message);
        ext->glDeleteShader(shader);
        return 0;
    }
    // glCompileShader returns nothing, so the outcome has to be asked for. Starting from 0 makes a
    // query that writes nothing count as a failure.
    GLint status = 0;
    ext->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status)
    {
        XJString text = XJString::Format("Error compiling %s shader: '%s'", word, ~m_name);
        // The log belongs to the shader object and must be read before glDeleteShader below.
        const XJString log = XJShaderProgram::GetShaderInfoLog(renderContext, shader);
        if (!log.IsEmpty())
        {
            text += "\n  ";
            text += log;
        }
        XJShaderProgramImpl::Emit(text, message);
        ext->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Turns the file into adjacent C string literals, one per line, which a C compiler joins into one.
// A line holding void main() comes out as "void main()\n" in quotes, with the backslash and n as
// two characters. The output is left alone if the file cannot be loaded.
bool XJShaderSource::MakeSourceConstant(const XJString& path, XJString& output)
{
    XJShaderSource source(kVertex, XJString(""));
    if (!source.LoadFromFile(path))
        return false;
    XJStringArray lines;
    lines.AddTokens(source.GetSource(), XJString("\n"), false, true);
    for (int i = 0; i < lines.GetNumItems(); ++i)
    {
        XJString line = lines[i];
        line += "\\n";
        line.EncloseIn('"');
        lines.SetGrow(i, line);
    }
    XJString identifier = XJString("sg_sz") + XJFileGetFileName(path, true);
    // A dot cannot stand in a C identifier: the name a.vert gives sg_sza_vert.
    identifier.ReplaceChar('.', '_');
    output.SetFormat("static const char* %s = \n", ~identifier);
    output += lines.Join(XJString("\n"));
    output += ";";
    return true;
}

// ------------------------------------------------------------- program

XJShaderProgram::XJShaderProgram(int id, const XJString& name)
    : m_id(id), m_name(name), m_vertexShader(0), m_fragmentShader(0), m_program(0),
      m_pAssembledOn(nullptr), m_pInUseOn(nullptr), m_lastMessage("")
{
}

XJShaderProgram::~XJShaderProgram() = default;

int XJShaderProgram::GetClassValue()
{
    static const int classValue = 1;
    return classValue;
}

// Formats the text in full before m_lastMessage is replaced. The constant false lets callers fail
// and report in one return statement; in methods returning int it becomes 0.
bool XJShaderProgram::Report(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJShaderProgramImpl::Emit(text, &m_lastMessage);
    return false;
}

// Refuses a source of the wrong type and keeps the one in the slot. A null source is accepted and
// empties the slot, so Assemble skips that stage. GL objects are not touched: an assembled program
// runs with its old shaders until the next Assemble.
bool XJShaderProgram::SetSource(XJRef<XJShaderSource>& slot, XJShaderSource* source, int type,
                                const char* refusal)
{
    if (source && source->GetType() != type)
        return Report("%s", refusal);
    slot.Reset(source);
    return true;
}

// Shares the source object with the caller, so later edits to it are seen by the next Assemble.
// The reference overload below stores a copy instead.
bool XJShaderProgram::SetVertexShader(XJShaderSource* source)
{
    return SetSource(m_vertexSource, source, XJShaderSource::kVertex,
                     XJShaderProgramImpl::kVertexRefusal);
}

bool XJShaderProgram::SetFragmentShader(XJShaderSource* source)
{
    return SetSource(m_fragmentSource, source, XJShaderSource::kFragment,
                     XJShaderProgramImpl::kFragmentRefusal);
}

// The program gets its own copy, so later edits to the caller's source do not reach it. CopyFrom
// takes type, name and text, so defines have to be added to a source that is passed by pointer.
bool XJShaderProgram::SetVertexShader(const XJShaderSource& source)
{
    // Checked before the allocation, since the copy would otherwise be made for a source that has
    // to be refused.
    if (source.GetType() != XJShaderSource::kVertex)
        return Report("%s", XJShaderProgramImpl::kVertexRefusal);
    XJShaderSource* copy = new (std::nothrow) XJShaderSource(XJShaderSource::kVertex, XJString(""));
    if (!copy)
        return XJAllocationError("XJShaderProgram::SetVertexShader", "XJOShaderProgram", __LINE__);
    copy->CopyFrom(source);
    return SetVertexShader(copy);
}

// Works like the vertex form: type check, private copy, then the pointer overload stores it.
bool XJShaderProgram::SetFragmentShader(const XJShaderSource& source)
{
    if (source.GetType() != XJShaderSource::kFragment)
        return Report("%s", XJShaderProgramImpl::kFragmentRefusal);
    XJShaderSource* copy =
        new (std::nothrow) XJShaderSource(XJShaderSource::kFragment, XJString(""));
    if (!copy)
        return XJAllocationError("XJShaderProgram::SetFragmentShader", "XJOShaderProgram",
                                 __LINE__);
    copy->CopyFrom(source);
    return SetFragmentShader(copy);
}

// The gate for the GL work of this class: the tests run from null context to current context to
// OpenGL 2.0, and the first that fails names the reason. With a null message the reason still goes
// to the trace. GL calls act on the current context, hence the second test.
XJOGLExtensions* XJShaderProgram::GetGLSLExtensions(XJRenderContext* renderContext,
                                                    XJString* message)
{
    if (!renderContext)
    {
        XJShaderProgramImpl::Emit(XJString("RenderContext is NULL."), message);
        return nullptr;
    }
    if (!renderContext->IsCurrent())
    {
        XJShaderProgramImpl::Emit(XJString("RenderContext is not current."), message);
        return nullptr;
    }
    XJOGLExtensions* ext = renderContext->GetGLExtensions();
    if (!XJOGLExtensions::HasOpenGL20(ext))
    {
        XJShaderProgramImpl::Emit(XJString("GLSL not supported (requires OpenGL 2.0)."), message);
        return nullptr;
    }
    return ext;
}

// Quieter than GetGLSLExtensions: it writes no message and does not ask for the context to be
// current, so it can be called at any time to choose a path.
bool XJShaderProgram::IsGLSLSupported(XJRenderContext* renderContext)
{
    return renderContext && XJOGLExtensions::HasOpenGL20(renderContext->GetGLExtensions());
}

// The result is the driver's log or, if the context or handle is unfit, a sentence saying so. A
// non-empty string is therefore no proof that the driver wrote something.
XJString XJShaderProgram::GetShaderInfoLog(XJRenderContext* renderContext, unsigned int handle)
{
    XJString message;
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, &message);
    if (!ext)
        return message;
    // Querying a handle that is no shader would raise a GL error, which a later CheckGLErrors
    // would blame on another call.
    if (!ext->glIsShader(handle))
        return XJString::Format("The referenced shader object handle (%d) is not a shader!",
                                static_cast<int>(handle));
    GLint length = 0;
    ext->glGetShaderiv(handle, GL_INFO_LOG_LENGTH, &length);
    return XJShaderProgramImpl::ReadLog(
        length, [&](GLchar* buffer) { ext->glGetShaderInfoLog(handle, length, nullptr, buffer); });
}

// The program twin of GetShaderInfoLog, with the same mix of log and refusal text in its result.
XJString XJShaderProgram::GetProgramInfoLog(XJRenderContext* renderContext, unsigned int handle)
{
    XJString message;
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, &message);
    if (!ext)
        return message;
    if (!ext->glIsProgram(handle))
        return XJString::Format("The referenced shader program handle (%d) is not a program!",
                                static_cast<int>(handle));
    GLint length = 0;
    ext->glGetProgramiv(handle, GL_INFO_LOG_LENGTH, &length);
    return XJShaderProgramImpl::ReadLog(
        length, [&](GLchar* buffer) { ext->glGetProgramInfoLog(handle, length, nullptr, buffer); });
}

// Both are needed: m_program is set as soon as Assemble creates the object, but m_pAssembledOn
// only once the link has succeeded.
bool XJShaderProgram::IsAssembled() const
{
    return m_pAssembledOn && m_program;
}

bool XJShaderProgram::IsInUseOn(XJRenderContext* renderContext) const
{
    // The null test matters because m_pInUseOn is null while the program is idle; without it a
    // null context would compare equal and count as in use.
    return renderContext && renderContext == m_pInUseOn;
}

// Returns 1 when the program is linked and no GL error is pending, else 0 with the reason in
// m_lastMessage. Calling it again on the same context rebuilds the program from the current
// sources. Either stage may be absent.
int XJShaderProgram::Assemble(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, &m_lastMessage);
    if (!ext)
        return 0;
    if (m_pInUseOn)
        return Report("Cannot assemble program '%s', program is currently in use", ~m_name);
    // Handles belong to the context they were made on, so the program must be disbanded there
    // before it can move to another.
    if (m_pAssembledOn && m_pAssembledOn != renderContext)
        return Report("Cannot assemble program '%s', program is already assembled using "
                      "another RenderContext",
                      ~m_name);
    // The old GL objects go first, since the handles below are overwritten.
    if (IsAssembled() && !Disband(renderContext))
        return 0;

    m_program = ext->glCreateProgram();
    if (!m_program)
        return Report("Error creating program object handle for program '%s'.", ~m_name);

    if (m_vertexSource)
    {
        XJString message;
        m_vertexShader = m_vertexSource->CompileShader(renderContext, &message);
        if (!m_vertexShader)
        {
            // m_pAssembledOn is still null here, so Disband would not release anything. Each
            // failure path must delete what was created so far and zero the handles itself.
            ext->glDeleteProgram(m_program);
            m_program = 0;
            return Report("Error compiling vertex shader for program '%s'\n%s", ~m_name, ~message);
        }
    }
    if (m_fragmentSource)
    {
        XJString message;
        m_fragmentShader = m_fragmentSource->CompileShader(renderContext, &message);
        if (!m_fragmentShader)
        {
            ext->glDeleteProgram(m_program);
            m_program = 0;
            // The vertex shader compiled before this one is not attached yet, so deleting the
            // program does not take it along.
            if (m_vertexShader)
                ext->glDeleteShader(m_vertexShader);
            m_vertexShader = 0;
            return Report("Error compiling fragment shader for program '%s'\n%s", ~m_name,
                          ~message);
        }
    }

    if (m_vertexShader)
    {
        ext->glAttachShader(m_program, m_vertexShader);
        CheckGLErrors();
    }
    if (m_fragmentShader)
    {
        ext->glAttachShader(m_program, m_fragmentShader);
        CheckGLErrors();
    }

    ext->glLinkProgram(m_program);
    GLint status = 0;
    ext->glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status)
    {
        // Recorded before the error check, so that Disband can find and release the handles even
        // if that check makes this call return 0.
        m_pAssembledOn = renderContext;
        return CheckGLErrors() ? 0 : 1;
    }

    XJString text = XJString::Format("Error linking program '%s':", ~m_name);
    // Read before glDeleteProgram, because the log goes with the program object.
    const XJString log = GetProgramInfoLog(renderContext, m_program);
    if (!log.IsEmpty())
    {
        text += "\n  ";
        text += log;
    }
    XJShaderProgramImpl::Emit(text, &m_lastMessage);
    const GLuint shaders[2] = {m_vertexShader, m_fragmentShader};
    // A stage without a source has handle 0 and is skipped.
    for (GLuint shader : shaders)
    {
        if (shader)
        {
            ext->glDetachShader(m_program, shader);
            ext->glDeleteShader(shader);
        }
    }
    ext->glDeleteProgram(m_program);
    m_vertexShader = 0;
    m_fragmentShader = 0;
    m_program = 0;
    return 0;
}

// Succeeds at once for a program that is not assembled, so it may be called twice. The program
// object stays usable: its sources are kept and it can be assembled again.
int XJShaderProgram::Disband(XJRenderContext* renderContext)
{
    if (m_pInUseOn)
        return Report("Cannot disband program '%s', program is currently in use", ~m_name);
    if (!IsAssembled())
        return 1;
    if (m_pAssembledOn != renderContext)
        return Report("Cannot disband program '%s', program was assembled using another "
                      "RenderContext",
                      ~m_name);
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, nullptr);
    if (!ext)
        return 0;
    if (m_vertexShader)
    {
        // The shader is still attached, so GL only marks it for deletion here; it goes when
        // glDeleteProgram below detaches it.
        ext->glDeleteShader(m_vertexShader);
        m_vertexShader = 0;
    }
    if (m_fragmentShader)
    {
        ext->glDeleteShader(m_fragmentShader);
        m_fragmentShader = 0;
    }
    ext->glDeleteProgram(m_program);
    m_program = 0;
    m_pAssembledOn = nullptr;
    return CheckGLErrors() ? 0 : 1;
}

// Allows one use at a time, on the context the program was assembled on. While it lasts, Assemble
// and Disband refuse to work.
int XJShaderProgram::BeginUse(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, nullptr);
    if (!ext)
        return 0;
    if (!IsAssembled())
        return Report("Program '%s' must be assembled before calling BeginUse", ~m_name);
    if (renderContext != m_pAssembledOn)
        return Report("Called BeginUse on program '%s' with wrong RenderContext", ~m_name);
    if (m_pInUseOn)
        return Report("Trying to call BeginUse on program '%s' while it is in use.", ~m_name);
    ext->glUseProgram(m_program);
    if (CheckGLErrors())
        return 0;
    // Set after the GL call has passed its check, because the uniform setters take this pointer as
    // proof that the program is current.
    m_pInUseOn = renderContext;
    return 1;
}

// Must match a successful BeginUse on the same context. Program 0 takes GL back to the
// fixed-function pipeline rather than to a program that was current earlier.
int XJShaderProgram::EndUse(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetGLSLExtensions(renderContext, nullptr);
    if (!ext)
        return 0;
    if (!IsAssembled())
        return Report("Program '%s' must be assembled before calling EndUse", ~m_name);
    if (renderContext != m_pAssembledOn)
        return Report("Called EndUse on program '%s' with wrong RenderContext", ~m_name);
    if (!m_pInUseOn)
        return Report("Trying to call EndUse, but the program '%s' is not currently in use.",
                      ~m_name);
    ext->glUseProgram(0);
    if (CheckGLErrors())
        return 0;
    m_pInUseOn = nullptr;
    return 1;
}

// Takes the context from m_pInUseOn, so outside BeginUse and EndUse it is null and the call ends
// with -1 and "RenderContext is NULL.". GL also answers -1 for a uniform that is declared but has
// no effect on the output, since the linker may drop it.
int XJShaderProgram::GetUniformLocation(const XJString& name, XJOGLExtensions** extensions)
{
    XJOGLExtensions* ext = GetGLSLExtensions(m_pInUseOn, &m_lastMessage);
    // Handed out before the null test, so the caller's pointer is written on failure too.
    if (extensions)
        *extensions = ext;
    if (!ext)
        return -1;
    const GLint location = ext->glGetUniformLocation(m_program, ~name);
    if (location < 0)
    {
        Report("Could not get location for uniform '%s' in program '%s'", ~name, ~m_name);
        return -1;
    }
    return location;
}

// The pattern of the setters below: look up the location by name, write the value, turn GL errors
// into false. A location other than -1 guarantees that ext is set. glUniform writes to the current
// program, which is why the program has to be in use.
bool XJShaderProgram::SetUniform1f(const XJString& name, float v0)
{
    XJOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, &ext);
    if (location == -1)
        return false;
    ext->glUniform1f(location, v0);
    return !CheckGLErrors();
}

bool XJShaderProgram::SetUniform2f(const XJString& name, float v0, float v1)
{
    XJOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, &ext);
    if (location == -1)
        return false;
    ext->glUniform2f(location, v0, v1);
    return !CheckGLErrors();
}

bool XJShaderProgram::SetUniform3f(const XJString& name, float v0, float v1, float v2)
{
    XJOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, &ext);
    if (location == -1)
        return false;
    ext->glUniform3f(location, v0, v1, v2);
    return !CheckGLErrors();
}

bool XJShaderProgram::SetUniform4f(const XJString& name, float v0, float v1, float v2, float v3)
{
    XJOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, &ext);
    if (location == -1)
        return false;
    ext->glUniform4f(location, v0, v1, v2, v3);
    return !CheckGLErrors();
}

// Samplers need this integer form, and their value is the index of the texture unit, not the
// texture name. The float setters raise a GL error on a sampler or int uniform, which they report
// as false.
bool XJShaderProgram::SetUniform1i(const XJString& name, int v0)
{
    XJOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, &ext);
    if (location == -1)
        return false;
    ext->glUniform1i(location, v0);
    return !CheckGLErrors();
}

// Errors left by earlier GL calls are picked up as well and count against the caller. If there are
// any, m_lastMessage is replaced. Must not run between glBegin and glEnd, where glGetError is
// itself an error.
bool XJShaderProgram::CheckGLErrors()
{
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    XJStringArray texts;
    // GL can hold several error flags, and glGetError returns and clears one at a time. Two
    // pending errors give "OpenGL errors (2):" followed by both texts on their own lines.
    while (error != GL_NO_ERROR)
    {
        texts.Add(XJString(reinterpret_cast<const char*>(gluErrorString(error))));
        error = glGetError();
    }
    const XJString joined = texts.Join(XJString("\n"));
    if (texts.GetNumItems() == 1)
        Report("OpenGL error: %s", ~joined);
    else
        Report("OpenGL errors (%d):\n%s", texts.GetNumItems(), ~joined);
    return true;
}

// Needs the context that holds the handles to be current; otherwise the sections show the refusal
// text instead of a log. Before Assemble both shader sections are skipped and the program section
// says that handle 0 is not a program.
void XJShaderProgram::DumpInfoLogs(XJRenderContext* renderContext)
{
    XJTracePrintf("\n");
    XJTracePrintf("Info logs for shader program '%s'", ~m_name);
    XJTracePrintf("%s", XJShaderProgramImpl::kRule72);
    if (m_vertexShader)
        XJShaderProgramImpl::DumpLog(GetShaderInfoLog(renderContext, m_vertexShader),
                                     "Vertex shader:", "Vertex shader:   <log empty>");
    if (m_fragmentShader)
        XJShaderProgramImpl::DumpLog(GetShaderInfoLog(renderContext, m_fragmentShader),
                                     "Fragment shader:", "Fragment shader: <log empty>");
    XJShaderProgramImpl::DumpLog(GetProgramInfoLog(renderContext, m_program),
                                 "Shader program:", "Shader program:  <log empty>");
    XJTracePrintf("===");
}

// Asks GL directly, with no context argument, so a context must be current.
void XJShaderProgram::DumpImplementationLimits()
{
    struct Limit
    {
        GLenum name;
        // Used as the format of the trace call itself, so it must hold exactly one %d.
        const char* format;
    };
    const Limit limits[] = {
        {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS %d"},
        {GL_MAX_DRAW_BUFFERS, "GL_MAX_DRAW_BUFFERS                 %d"},
        {GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS  %d"},
        {GL_MAX_TEXTURE_COORDS, "GL_MAX_TEXTURE_COORDS               %d"},
        {GL_MAX_TEXTURE_IMAGE_UNITS, "GL_MAX_TEXTURE_IMAGE_UNITS          %d"},
        {GL_MAX_VARYING_FLOATS, "GL_MAX_VARYING_FLOATS               %d"},
        {GL_MAX_VERTEX_ATTRIBS, "GL_MAX_VERTEX_ATTRIBS               %d"},
        {GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS   %d"},
        {GL_MAX_VERTEX_UNIFORM_COMPONENTS, "GL_MAX_VERTEX_UNIFORM_COMPONENTS    %d"},
    };
    XJTracePrintf("\n");
    XJTracePrintf("Implementation dependent constants/limits");
    XJTracePrintf("%s", XJShaderProgramImpl::kRule72);
    for (const Limit& limit : limits)
    {
        // Stays 0 if GL does not know the name, since a failed query writes nothing.
        GLint value = 0;
        glGetIntegerv(limit.name, &value);
        XJTracePrintf(limit.format, static_cast<int>(value));
    }
}

// --------------------------------------------------------- program list

bool XJShaderProgramINPArray::Add(XJShaderProgram* program)
{
    // Null is turned away before the base class is called, and the base class's index becomes a
    // plain yes or no.
    if (!program)
        return false;
    return XJTemplateINPArray_NRP<XJShaderProgram*>::Add(program) >= 0;
}

bool XJShaderProgramINPArray::DisbandAll(XJRenderContext* renderContext)
{
    bool all = true;
    for (int i = 0; i < GetNumItems(); ++i)
    {
        XJShaderProgram* program = GetAt(i);
        // A program that is not assembled counts as a success. One that is in use or belongs to
        // another context keeps its GL objects and makes the result false. The programs themselves
        // stay in the list.
        if (program && !program->Disband(renderContext))
            all = false;
    }
    return all;
}
