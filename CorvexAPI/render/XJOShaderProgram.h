// GLSL programs: the text of one vertex or fragment shader with its define
// lines, a named program that joins the two and is assembled (compiled and
// linked) on one render context, and the list of programs a draw context
// keeps. Programs need OpenGL 2.0; every failure is a message, never an
// exception.
#ifndef XJOSHADERPROGRAM_H
#define XJOSHADERPROGRAM_H

#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

class XJDrawContext;
class XJOGLExtensions;
class XJRenderContext;

class XJShaderSource : public XJRefCountClass
{
  public:
    enum
    {
        kVertex = 0,
        kFragment = 1
    };

    XJShaderSource(int type, const XJString& source);
    XJShaderSource(int type, const XJString& name, const XJString& source);
    ~XJShaderSource() override;

    int GetType() const { return m_type; }
    void SetName(const XJString& name) { m_name = name; }
    const XJString& GetName() const { return m_name; }
    void SetSource(const XJString& source) { m_source = source; }
    const XJString& GetSource() const { return m_source; }
    void AppendSourceLine(const XJString& line);
    bool LoadFromFile(const XJString& path);

    // The line "#define <macro>" goes in front of the text.
    void AddDefine(const XJString& macro);
    bool HasDefine(const XJString& macro) const;
    // Type, name and text; not the defines.
    void CopyFrom(const XJShaderSource& other);

    // The GL shader handle, or 0 with the reason in the message.
    unsigned int CompileShader(XJRenderContext* renderContext, XJString* message);

    // A developer's aid: the file as a C string constant to paste into code.
    static bool MakeSourceConstant(const XJString& path, XJString& output);

  private:
    int m_type;
    XJString m_name;
    XJString m_source;
    XJStringArray m_defines;
};

class XJShaderProgram
{
  public:
    XJShaderProgram(int id, const XJString& name);
    // No GL call: GL objects of a program not disbanded stay in the context.
    virtual ~XJShaderProgram();
    virtual int GetClassValue();

    XJShaderProgram(const XJShaderProgram&) = delete;
    XJShaderProgram& operator=(const XJShaderProgram&) = delete;

    int GetID() const { return m_id; }
    const XJString& GetName() const { return m_name; }

    bool SetVertexShader(XJShaderSource* source);
    bool SetFragmentShader(XJShaderSource* source);
    bool SetVertexShader(const XJShaderSource& source);
    bool SetFragmentShader(const XJShaderSource& source);

    int Assemble(XJRenderContext* renderContext);
    int Disband(XJRenderContext* renderContext);
    bool IsAssembled() const;
    int BeginUse(XJRenderContext* renderContext);
    int EndUse(XJRenderContext* renderContext);
    bool IsInUseOn(XJRenderContext* renderContext) const;

    unsigned int GetProgramHandle() const { return m_program; }
    const XJString& GetLastMessage() const { return m_lastMessage; }

    // Works only between BeginUse and EndUse.
    int GetUniformLocation(const XJString& name, XJOGLExtensions** extensions = nullptr);
    bool SetUniform1f(const XJString& name, float v0);
    bool SetUniform2f(const XJString& name, float v0, float v1);
    bool SetUniform3f(const XJString& name, float v0, float v1, float v2);
    bool SetUniform4f(const XJString& name, float v0, float v1, float v2, float v3);
    bool SetUniform1i(const XJString& name, int v0);

    // Reads every pending GL error; true when there was one.
    bool CheckGLErrors();
    void DumpInfoLogs(XJRenderContext* renderContext);

    // The extensions of a current context with OpenGL 2.0, else null with
    // the reason in the message.
    static XJOGLExtensions* GetGLSLExtensions(XJRenderContext* renderContext, XJString* message);
    static XJString GetShaderInfoLog(XJRenderContext* renderContext, unsigned int handle);
    static XJString GetProgramInfoLog(XJRenderContext* renderContext, unsigned int handle);
    static bool IsGLSLSupported(XJRenderContext* renderContext);
    // The same for the draw context's render context; false without one.
    static bool IsGLSLSupported(XJDrawContext* drawContext);
    static void DumpImplementationLimits();

  private:
    bool SetSource(XJRef<XJShaderSource>& slot, XJShaderSource* source, int type,
                   const char* refusal);
    bool Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int m_id;
    XJString m_name;
    XJRef<XJShaderSource> m_vertexSource;
    XJRef<XJShaderSource> m_fragmentSource;
    unsigned int m_vertexShader;
    unsigned int m_fragmentShader;
    unsigned int m_program;
    XJRenderContext* m_pAssembledOn;
    XJRenderContext* m_pInUseOn;
    XJString m_lastMessage;
};

// Owns its programs; GL objects are released by DisbandAll, not here.
class XJShaderProgramINPArray : public XJTemplateINPArray_NRP<XJShaderProgram*>
{
  public:
    XJShaderProgramINPArray() {}

    bool Add(XJShaderProgram* program);
    int IndexOfID(int id) const { return FindIndexByID(id); }
    // Every program is disbanded, failures or not; true when all succeeded.
    bool DisbandAll(XJRenderContext* renderContext);
};

#endif
