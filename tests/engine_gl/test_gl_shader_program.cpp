// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODrawContext.h"
#include "XJOGLExtensions.h"
#include "XJOShaderProgram.h"

#include "common/corvex_alloc_probe.h"
#include "gl_test_util.h"

#include <new>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_shader_program
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// The position passes through untransformed, so vertices given to glBegin are already in clip
// space, where -1 to 1 spans the viewport.
const char* const kVertex = "void main() { gl_Position = gl_Vertex; }\n";
// The uniform has to contribute to the output. A compiler may drop an unused one, and it would
// then have no location to set.
const char* const kFragment = "uniform vec3 colour;\n"
                              "void main() { gl_FragColor = vec4(colour, 1.0); }\n";

// Gives each test a 32 by 32 window whose context is current and supports GLSL. Programs made
// through MakeProgram are collected and torn down while that context still exists, so a test may
// stop at a failed ASSERT without cleaning up.
class GlShader : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(32, 32));
        m_rc = m_window.Context();
        ASSERT_TRUE(m_rc->MakeCurrent());
        ASSERT_TRUE(XJShaderProgram::IsGLSLSupported(m_rc));
        m_ext = m_rc->GetGLExtensions();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, and m_rc is still null if the
        // window did not open.
        if (m_rc)
        {
            // A test may have left another context current. Disband refuses a context that is not
            // current, so this one is bound again first.
            m_rc->MakeCurrent();
            for (XJShaderProgram* program : m_programs)
            {
                // Disband also refuses a program in use. That happens when a test stops between
                // BeginUse and EndUse.
                if (program->IsInUseOn(m_rc))
                    program->EndUse(m_rc);
                program->Disband(m_rc);
                delete program;
            }
            m_rc->ReleaseCurrent();
        }
    }

    // A program on this test's context, deleted by the fixture.
    XJShaderProgram* MakeProgram(const char* name, const char* vertex, const char* fragment)
    {
        // The program is registered before its sources are set, so the fixture has it from the
        // start. A null vertex or fragment text leaves that stage out, which the link tests need.
        XJShaderProgram* program = new XJShaderProgram(1, XJString(name));
        m_programs.push_back(program);
        if (vertex)
            program->SetVertexShader(
                XJShaderSource(XJShaderSource::kVertex, XJString("plain.vert"), XJString(vertex)));
        if (fragment)
            program->SetFragmentShader(XJShaderSource(XJShaderSource::kFragment,
                                                      XJString("colour.frag"), XJString(fragment)));
        return program;
    }

    GLWindow m_window;
    // Both pointers are borrowed: the context comes from m_window and the extensions from the
    // context. They are valid only as long as the window is open.
    XJRenderContextUnix* m_rc = nullptr;
    XJOGLExtensions* m_ext = nullptr;
    std::vector<XJShaderProgram*> m_programs;
};

// A draw context answers for its render context.
TEST_F(GlShader, GLSLSupportOfADrawContextIsThatOfItsRenderContext)
{
    XJDrawContext dc;
    EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(&dc));
    // The cast picks the draw context overload; a bare nullptr would fit the one for a render
    // context just as well.
    EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(static_cast<XJDrawContext*>(nullptr)));
    m_rc->SetFlag(false);
    dc.SetRenderContext(m_rc);
    ASSERT_EQ(dc.GetRenderContext(), m_rc);
    EXPECT_TRUE(XJShaderProgram::IsGLSLSupported(&dc));
    // The draw context is about to go out of scope while m_rc is still needed by m_window and
    // TearDown, so the tie is cut here.
    dc.DetachRenderContext();
    EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(&dc));
}

// Each define becomes a line of its own in front of the text, in the order added: "B 2" turns into
// "#define B 2". Order matters, since a define may build on an earlier one.
TEST_F(GlShader, DefinesReachOpenGLInOrderBeforeTheText)
{
    XJShaderSource source(XJShaderSource::kFragment, XJString("void main() {}\n"));
    source.AddDefine(XJString("A"));
    source.AddDefine(XJString("B 2"));
    XJString message;
    const GLuint shader = source.CompileShader(m_rc, &message);
    ASSERT_NE(0u, shader) << ~message;
    // The expected text has 10 + 12 + 15 = 37 characters, so 256 holds it with its terminator.
    // glGetShaderSource returns the source as OpenGL stored it, joined if it was passed in several
    // strings.
    char text[256] = {};
    m_ext->glGetShaderSource(shader, sizeof(text), nullptr, text);
    EXPECT_STREQ("#define A\n#define B 2\nvoid main() {}\n", text);
    m_ext->glDeleteShader(shader);
}

// Short of memory at any single allocation, compiling gives the whole
// shader or none, and throws nothing.
TEST_F(GlShader, CompilingShortOfMemoryGivesTheWholeShaderOrNone)
{
    // Works in two passes: one successful compile is counted, then the compile is repeated once
    // per counted allocation with that allocation failing. With a count of 5, rounds 1 to 5 each
    // break a different one.
    XJShaderSource source(XJShaderSource::kFragment, XJString("void main() {}\n"));
    source.AddDefine(XJString("A"));
    source.AddDefine(XJString("B 2"));
    const char* const whole = "#define A\n#define B 2\nvoid main() {}\n";
    long total = 0;
    {
        // The driver sets itself up on the first compile in a process; count a
        // compile that allocates as every later one does.
        XJString message;
        const GLuint warm = source.CompileShader(m_rc, &message);
        ASSERT_NE(0u, warm) << ~message;
        m_ext->glDeleteShader(warm);
    }
    {
        XJString message;
        // The probe starts after the message is built and is read right after the compile, so the
        // count does not include what the assertions allocate.
        corvex_test::AllocationProbe probe;
        const GLuint shader = source.CompileShader(m_rc, &message);
        total = probe.Count();
        ASSERT_NE(0u, shader) << ~message;
        m_ext->glDeleteShader(shader);
    }
    // With a count of 0 the loop would not run and the test would pass without having tried
    // anything.
    ASSERT_GT(total, 0);
    for (long n = 1; n <= total; ++n)
    {
        // The trace text and the message are made before the probe is armed; otherwise building
        // them could use up the allocation that is meant to fail.
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJString message;
        GLuint shader = 0;
        bool threw = false;
        {
            // The probe lives only in this block. The assertions and GL queries further down
            // allocate too and must run with memory available again.
            corvex_test::AllocationProbe probe(n);
            try
            {
                shader = source.CompileShader(m_rc, &message);
            }
            catch (const std::bad_alloc&)
            {
                // An escaping bad_alloc is only noted here and judged once the probe is gone, so
                // that reporting it does not run under the probe.
                threw = true;
            }
            // Checked inside the block because the probe ends with it. If the n-th allocation was
            // never reached, the round proved nothing and must count as a failure.
            EXPECT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        // A handle of 0 is an acceptable outcome. A shader that does exist must carry both defines
        // and the text, because one compiled with a define lost would go unnoticed by its caller.
        if (shader)
        {
            char text[256] = {};
            m_ext->glGetShaderSource(shader, sizeof(text), nullptr, text);
            EXPECT_STREQ(whole, text);
            m_ext->glDeleteShader(shader);
        }
        // A compile cut short must not leave a GL error pending, where the next unrelated check
        // would pick it up.
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        // Stops at the first failing allocation, since one fault would otherwise be repeated for
        // many values of n.
        if (::testing::Test::HasFailure())
            break;
    }
}

// A text of only spaces, tabs and newlines counts as no source at all. A kind that is neither
// vertex nor fragment gets as far as creating the shader object and fails there.
TEST_F(GlShader, BlankOrKindlessSourceIsNotCompiled)
{
    XJShaderSource blank(XJShaderSource::kVertex, XJString(" \n\t\n"));
    XJString message;
    EXPECT_EQ(0u, blank.CompileShader(m_rc, &message));
    EXPECT_STREQ("Cannot compile vertex shader, no source code has been set.", ~message);
    XJShaderSource kindless(7, XJString("void main() {}"));
    EXPECT_EQ(0u, kindless.CompileShader(m_rc, &message));
    // The two spaces are expected: the kind's name stands between them and is empty for an unknown
    // kind.
    EXPECT_STREQ("Error creating  shader object handle.", ~message);
    // glCreateShader raises GL_INVALID_ENUM for a bad kind, so this makes sure that no such error
    // is left pending.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// The driver's log goes into the message as text: a '%' in it is not
// read as a format.
TEST_F(GlShader, CompileErrorNamesTheSourceAndCarriesTheLog)
{
    // The #error line forces the compile to fail and puts printf-like sequences into the driver's
    // log. Read as a format, "%s" and "%n" would access arguments that do not exist.
    XJShaderProgram* program =
        MakeProgram("halo", kVertex, "#error 100%s%n%d percent\nvoid main() {}\n");
    EXPECT_EQ(0, program->Assemble(m_rc));
    const std::string message = ~program->GetLastMessage();
    // The message is built in layers: the program's line, the line naming the source, then the log
    // indented by two spaces. Only this head is compared exactly, as the rest is the driver's
    // wording.
    const std::string head = "Error compiling fragment shader for program 'halo'\n"
                             "Error compiling fragment shader: 'colour.frag'\n  ";
    EXPECT_EQ(head, message.substr(0, head.size())) << message;
    EXPECT_NE(std::string::npos, message.find("100%s%n%d percent")) << message;
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_EQ(0u, program->GetProgramHandle());
}

TEST_F(GlShader, LinkErrorCarriesTheProgramLog)
{
    // Without a main function the shader still compiles, so the failure comes at the link step and
    // not before.
    XJShaderProgram* program = MakeProgram("nomain", "void helper() {}\n", nullptr);
    EXPECT_EQ(0, program->Assemble(m_rc));
    const std::string message = ~program->GetLastMessage();
    const std::string head = "Error linking program 'nomain':\n  ";
    EXPECT_EQ(head, message.substr(0, head.size())) << message;
    // More text than the head means that the driver's log was really appended.
    EXPECT_GT(message.size(), head.size());
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_EQ(0u, program->GetProgramHandle());
}

TEST_F(GlShader, UniformColourReachesThePixels)
{
    XJShaderProgram* program = MakeProgram("flat", kVertex, kFragment);
    ASSERT_EQ(1, program->Assemble(m_rc)) << ~program->GetLastMessage();
    EXPECT_TRUE(program->IsAssembled());
    ASSERT_EQ(1, program->BeginUse(m_rc)) << ~program->GetLastMessage();
    EXPECT_TRUE(program->IsInUseOn(m_rc));
    // Uniforms are set between BeginUse and EndUse. An unknown name gives false and a message but
    // does not end the use, so drawing goes on with the colour set before.
    EXPECT_TRUE(program->SetUniform3f(XJString("colour"), 0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(program->SetUniform1f(XJString("nope"), 1.0f));
    EXPECT_STREQ("Could not get location for uniform 'nope' in program 'flat'",
                 ~program->GetLastMessage());

    glViewport(0, 0, 32, 32);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The corners at -1 and 1 fill the whole viewport, so pixel (16, 16) lies inside the quad. The
    // clear was black, so green can only come from the shader.
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glReadBuffer(GL_BACK);
    EXPECT_TRUE(NearColour(ReadPixel(16, 16), 0, 255, 0));
    ASSERT_EQ(1, program->EndUse(m_rc));
    EXPECT_FALSE(program->IsInUseOn(m_rc));
    // Starts at -1 so that the 0 must have been written by OpenGL. It shows that EndUse really
    // unbound the program.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(0, current);
}

// Walks a program through its states: not assembled, assembled, in use. Each call made in the
// wrong state returns 0, says why in the last message and leaves the state alone.
TEST_F(GlShader, UseStateIsEnforced)
{
    XJShaderProgram* program = MakeProgram("flat", kVertex, kFragment);
    EXPECT_EQ(0, program->BeginUse(m_rc));
    EXPECT_STREQ("Program 'flat' must be assembled before calling BeginUse",
                 ~program->GetLastMessage());
    EXPECT_EQ(0, program->EndUse(m_rc));
    EXPECT_STREQ("Program 'flat' must be assembled before calling EndUse",
                 ~program->GetLastMessage());
    ASSERT_EQ(1, program->Assemble(m_rc));
    EXPECT_EQ(0, program->EndUse(m_rc));
    EXPECT_STREQ("Trying to call EndUse, but the program 'flat' is not currently in use.",
                 ~program->GetLastMessage());
    ASSERT_EQ(1, program->BeginUse(m_rc));
    EXPECT_EQ(0, program->BeginUse(m_rc));
    EXPECT_STREQ("Trying to call BeginUse on program 'flat' while it is in use.",
                 ~program->GetLastMessage());
    // The refused second BeginUse must not have ended the first use; the next two refusals depend
    // on the program still being in use.
    EXPECT_TRUE(program->IsInUseOn(m_rc));
    EXPECT_EQ(0, program->Assemble(m_rc));
    EXPECT_STREQ("Cannot assemble program 'flat', program is currently in use",
                 ~program->GetLastMessage());
    EXPECT_EQ(0, program->Disband(m_rc));
    EXPECT_STREQ("Cannot disband program 'flat', program is currently in use",
                 ~program->GetLastMessage());
    ASSERT_EQ(1, program->EndUse(m_rc));

    // Assembling again on the same context rebuilds the program.
    ASSERT_EQ(1, program->Assemble(m_rc));
    EXPECT_TRUE(program->IsAssembled());
    // The handle is kept in a local so that OpenGL can be asked about it after Disband. As the
    // program is not in use, deleting it takes effect at once and glIsProgram turns false.
    const GLuint handle = program->GetProgramHandle();
    EXPECT_TRUE(m_ext->glIsProgram(handle));
    ASSERT_EQ(1, program->Disband(m_rc));
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_FALSE(m_ext->glIsProgram(handle));
    // A failed use leaves success messages untouched: the last failure stays.
    EXPECT_STREQ("Cannot disband program 'flat', program is currently in use",
                 ~program->GetLastMessage());
}

TEST_F(GlShader, AProgramBelongsToTheContextItWasAssembledOn)
{
    XJShaderProgram* program = MakeProgram("flat", kVertex, kFragment);
    ASSERT_EQ(1, program->Assemble(m_rc));
    const GLuint handle = program->GetProgramHandle();

    GLWindow other;
    ASSERT_TRUE(other.Open(16, 16));
    XJRenderContext* second = other.Context();
    // The second context has to be current here, since otherwise each call would be refused for
    // that reason and not for belonging to another context.
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_EQ(0, program->Assemble(second));
    EXPECT_STREQ("Cannot assemble program 'flat', program is already assembled using another "
                 "RenderContext",
                 ~program->GetLastMessage());
    EXPECT_EQ(0, program->BeginUse(second));
    EXPECT_STREQ("Called BeginUse on program 'flat' with wrong RenderContext",
                 ~program->GetLastMessage());
    EXPECT_EQ(0, program->Disband(second));
    EXPECT_STREQ("Cannot disband program 'flat', program was assembled using another "
                 "RenderContext",
                 ~program->GetLastMessage());

    // Not current: refused before anything else.
    EXPECT_EQ(0, program->Assemble(m_rc));
    EXPECT_STREQ("RenderContext is not current.", ~program->GetLastMessage());

    ASSERT_TRUE(m_rc->MakeCurrent());
    EXPECT_TRUE(program->IsAssembled());
    // The refusals have changed nothing: back on its own context the program has the same handle
    // and can be used without assembling it again.
    EXPECT_EQ(handle, program->GetProgramHandle());
    EXPECT_EQ(1, program->BeginUse(m_rc));
    EXPECT_EQ(1, program->EndUse(m_rc));
}

TEST_F(GlShader, DisbandAllPassesAProgramInUse)
{
    XJShaderProgramINPArray list;
    for (int id = 1; id <= 3; ++id)
    {
        XJShaderProgram* program = new XJShaderProgram(id, XJString::Format("p%d", id));
        program->SetVertexShader(XJShaderSource(XJShaderSource::kVertex, XJString(kVertex)));
        program->SetFragmentShader(XJShaderSource(XJShaderSource::kFragment, XJString(kFragment)));
        ASSERT_TRUE(list.Add(program));
        ASSERT_EQ(1, program->Assemble(m_rc));
    }
    // The busy program sits in the middle on purpose. Programs 1 and 3 both being disbanded shows
    // that DisbandAll goes on after a refusal, and its false result tells that one was left.
    XJShaderProgram* busy = list.FindByID(2);
    ASSERT_EQ(1, busy->BeginUse(m_rc));
    EXPECT_FALSE(list.DisbandAll(m_rc));
    EXPECT_FALSE(list.FindByID(1)->IsAssembled());
    EXPECT_TRUE(busy->IsAssembled());
    EXPECT_FALSE(list.FindByID(3)->IsAssembled());
    ASSERT_EQ(1, busy->EndUse(m_rc));
    // Programs 1 and 3 are no longer assembled by now, and that does not count as a failure.
    EXPECT_TRUE(list.DisbandAll(m_rc));
    EXPECT_FALSE(busy->IsAssembled());
}

TEST_F(GlShader, PendingGLErrorIsReportedOnce)
{
    XJShaderProgram* program = MakeProgram("p", nullptr, nullptr);
    // An enum that glEnable rejects sets the GL error flag. Reading the flag clears it, so the
    // second CheckGLErrors finds nothing.
    glEnable(0x7FFF);
    EXPECT_TRUE(program->CheckGLErrors());
    EXPECT_STREQ("OpenGL error: invalid enumerant", ~program->GetLastMessage());
    EXPECT_FALSE(program->CheckGLErrors());
    // A program without sources still links.
    EXPECT_EQ(1, program->Assemble(m_rc));
    EXPECT_NE(0u, program->GetProgramHandle());
}

TEST_F(GlShader, InfoLogsOfForeignHandlesSaySo)
{
    // The handle is a number for which this test created no object. Both functions are static, so
    // no program object is needed to ask.
    EXPECT_STREQ("The referenced shader object handle (12345) is not a shader!",
                 ~XJShaderProgram::GetShaderInfoLog(m_rc, 12345));
    EXPECT_STREQ("The referenced shader program handle (12345) is not a program!",
                 ~XJShaderProgram::GetProgramInfoLog(m_rc, 12345));
    XJShaderProgram* program = MakeProgram("flat", kVertex, kFragment);
    ASSERT_EQ(1, program->Assemble(m_rc));
    program->DumpInfoLogs(m_rc);
    XJShaderProgram::DumpImplementationLimits();
    // Covers the lookups and the dumps together. Querying parameters of an unknown handle would
    // raise a GL error, so the handle has to be checked beforehand.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// Stands outside the fixture, which insists on GLSL support. An off-screen context reads no GL
// information, so it is refused even if the driver itself offers OpenGL 2.0.
TEST(GlShaderOffscreen, ContextWithoutOpenGL20IsRefused)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = gl_test_util::TestDisplay();
    ASSERT_NE(nullptr, display);
    XVisualInfo* visual = XJChooseOffscreenVisual(display, DefaultScreen(display), nullptr);
    ASSERT_NE(nullptr, visual);
    Pixmap pixmap =
        XCreatePixmap(display, RootWindow(display, visual->screen), 8, 8, visual->depth);
    GLXPixmap glxPixmap = glXCreateGLXPixmap(display, visual, pixmap);
    {
        XJRenderContextUnix context;
        ASSERT_TRUE(context.CreateOffscreen(display, glxPixmap, visual));
        // Made current so that Assemble gets past its first check and the refusal is about GLSL.
        ASSERT_TRUE(context.MakeCurrent());
        EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(&context));
        // Declared after the context, so it is destroyed before it. It was never assembled and
        // therefore needs no Disband.
        XJShaderProgram program(1, XJString("p"));
        EXPECT_EQ(0, program.Assemble(&context));
        EXPECT_STREQ("GLSL not supported (requires OpenGL 2.0).", ~program.GetLastMessage());
        context.ReleaseCurrent();
    }
    glXDestroyGLXPixmap(display, glxPixmap);
    XFreePixmap(display, pixmap);
    XFree(visual);
}

} // namespace test_gl_shader_program
