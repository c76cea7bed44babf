/*
 * Checks shader sources, shader programs and the list of programs as far as they work without a GL
 * context. A source holds type, name, text and defines; a program takes sources either by pointer,
 * which it shares through the reference count, or by reference, which it copies. Operations that
 * need GL must fail and leave a readable message instead of crashing. Files for the loading tests
 * are written to a folder under gtest's temporary directory.
 */
#include "XJORef.h"
#include "XJOShaderProgram.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <sys/stat.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_shader_source
{

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string dir = ::testing::TempDir() + "corvex_shader_source";
    // The result is not looked at because the folder may exist from an earlier call.
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(GlShaderSource, DefinesAreWholeLinesMatchedExactly)
{
    XJShaderSource source(XJShaderSource::kFragment, XJString("void main() {}\n"));
    EXPECT_EQ(XJShaderSource::kFragment, source.GetType());
    EXPECT_STREQ("", ~source.GetName());
    source.AddDefine(XJString("HALO"));
    // A define is stored as one line of text and not split into name and value, so "N 3" is found
    // while "N" alone is not.
    source.AddDefine(XJString("N 3"));
    EXPECT_TRUE(source.HasDefine(XJString("HALO")));
    EXPECT_TRUE(source.HasDefine(XJString("N 3")));
    EXPECT_FALSE(source.HasDefine(XJString("halo")));
    EXPECT_FALSE(source.HasDefine(XJString("N")));
    source.AppendSourceLine(XJString("// end"));
    // AppendSourceLine supplies the line end itself, and the defines do not show up in the source
    // text.
    EXPECT_STREQ("void main() {}\n// end\n", ~source.GetSource());

    // Starts with another type and text, so the checks below prove that CopyFrom overwrites them.
    XJShaderSource copy(XJShaderSource::kVertex, XJString("x"));
    source.SetName(XJString("halo.frag"));
    copy.CopyFrom(source);
    EXPECT_EQ(XJShaderSource::kFragment, copy.GetType());
    EXPECT_STREQ("halo.frag", ~copy.GetName());
    EXPECT_STREQ(~source.GetSource(), ~copy.GetSource());
    // CopyFrom takes over type, name and text but not the defines; a caller that needs them must
    // add them again.
    EXPECT_FALSE(copy.HasDefine(XJString("HALO")));
    EXPECT_STREQ("XJShaderSource", copy.GetClassName());
}

TEST(GlShaderSource, LoadFromFileNamesTheSourceOnlyWhenItHasNoName)
{
    const std::string path = WriteFile("c.frag", "void main()\n{\n}\n");
    XJShaderSource unnamed(XJShaderSource::kFragment, XJString(""));
    ASSERT_TRUE(unnamed.LoadFromFile(XJString(path.c_str())));
    // The name is the last part of the path, without the folder.
    EXPECT_STREQ("c.frag", ~unnamed.GetName());
    EXPECT_STREQ("void main()\n{\n}\n", ~unnamed.GetSource());

    // With three arguments the second is the name and the third the text; with two, as above, the
    // second is the text.
    XJShaderSource named(XJShaderSource::kFragment, XJString("mine"), XJString("old"));
    ASSERT_TRUE(named.LoadFromFile(XJString(path.c_str())));
    EXPECT_STREQ("mine", ~named.GetName());

    // A blank file or a missing one changes nothing.
    const std::string blank = WriteFile("blank.frag", " \n\t\n");
    EXPECT_FALSE(named.LoadFromFile(XJString(blank.c_str())));
    EXPECT_FALSE(named.LoadFromFile(XJString((path + ".missing").c_str())));
    EXPECT_STREQ("void main()\n{\n}\n", ~named.GetSource());
}

TEST(GlShaderSource, MakeSourceConstantQuotesEveryLine)
{
    const std::string path = WriteFile("x.y.frag", "void main()\n\n  {}\n");
    XJString output;
    ASSERT_TRUE(XJShaderSource::MakeSourceConstant(XJString(path.c_str()), output));
    // The variable name is a fixed prefix plus the file name with each point turned into an
    // underscore. The empty second line still yields a quoted string, so the line count is kept,
    // and only the last string is followed by a semicolon.
    EXPECT_STREQ("static const char* sg_szx_y_frag = \n"
                 "\"void main()\\n\"\n"
                 "\"\\n\"\n"
                 "\"  {}\\n\";",
                 ~output);
    EXPECT_FALSE(XJShaderSource::MakeSourceConstant(XJString((path + ".no").c_str()), output));
}

TEST(GlShaderProgramNoContext, SourcesOfTheWrongKindAreRefused)
{
    XJShaderProgram program(3, XJString("halo"));
    EXPECT_EQ(1, program.GetClassValue());
    XJRef<XJShaderSource> vertex(new XJShaderSource(XJShaderSource::kVertex, XJString("v")));
    XJRef<XJShaderSource> fragment(new XJShaderSource(XJShaderSource::kFragment, XJString("f")));

    EXPECT_FALSE(program.SetVertexShader(fragment.Get()));
    EXPECT_STREQ("Trying to set vertex shader source form fragment shader source object",
                 ~program.GetLastMessage());
    EXPECT_FALSE(program.SetFragmentShader(vertex.Get()));
    EXPECT_STREQ("Trying to set fragment shader source form vertex shader source object",
                 ~program.GetLastMessage());
    // The overload that takes a reference applies the same check of the kind as the one that takes
    // a pointer.
    EXPECT_FALSE(program.SetFragmentShader(*vertex));
    EXPECT_TRUE(program.SetVertexShader(vertex.Get()));
    EXPECT_TRUE(program.SetFragmentShader(*fragment));
    // One count belongs to the local XJRef and one to the program, which shares the object it was
    // given by pointer.
    EXPECT_EQ(2, XJRefCountClass::GetRefCount(vertex.Get()));
    EXPECT_EQ(1, XJRefCountClass::GetRefCount(fragment.Get())); // the program holds a copy
    EXPECT_TRUE(program.SetVertexShader(nullptr));
    // Setting null drops the program's share, leaving only the local one.
    EXPECT_EQ(1, XJRefCountClass::GetRefCount(vertex.Get()));
}

// The program keeps its own copy of a source given by reference: with each
// allocation of that copy refused in turn, nothing throws and the refusal
// is an answer of false; with memory back the same copy is taken.
TEST(GlShaderProgramNoContext, ACopyThatCannotBeMadeIsRefused)
{
    XJShaderProgram program(3, XJString("halo"));
    const XJShaderSource vertex(XJShaderSource::kVertex, XJString("void main() {}"));
    long total = 0;
    {
        // The probe lives only in this block, so that allocations made by the test itself stay out
        // of the count.
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(program.SetVertexShader(vertex));
        total = probe.Count();
    }
    ASSERT_GE(total, 1);
    // Allocations are numbered from 1, so the loop reaches each one that the successful call made.
    for (long n = 1; n <= total; ++n)
    {
        // Built before the probe below is armed; otherwise the trace text's own allocations could
        // be the ones refused.
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        bool threw = false;
        bool set = false;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                set = program.SetVertexShader(vertex);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Makes sure that the refusal really took place, since a run without one would prove
            // nothing.
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        EXPECT_FALSE(set && n == 1);
        // The program must still be usable after a refusal, and this also gives the next round a
        // complete copy to start from.
        EXPECT_TRUE(program.SetVertexShader(vertex));
    }
}

TEST(GlShaderProgramNoContext, EveryGLOperationNeedsAContext)
{
    XJShaderProgram program(1, XJString("p"));
    // A bare nullptr would fit both overloads, so the casts pick one each.
    EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(static_cast<XJRenderContext*>(nullptr)));
    EXPECT_FALSE(XJShaderProgram::IsGLSLSupported(static_cast<XJDrawContext*>(nullptr)));
    XJString message;
    EXPECT_EQ(nullptr, XJShaderProgram::GetGLSLExtensions(nullptr, &message));
    EXPECT_STREQ("RenderContext is NULL.", ~message);
    EXPECT_EQ(0, program.Assemble(nullptr));
    EXPECT_STREQ("RenderContext is NULL.", ~program.GetLastMessage());
    // SetUniform3f has no context parameter; the program has no context of its own here and
    // reports the same message.
    EXPECT_FALSE(program.SetUniform3f(XJString("u"), 1.0f, 2.0f, 3.0f));
    EXPECT_STREQ("RenderContext is NULL.", ~program.GetLastMessage());
    EXPECT_EQ(-1, program.GetUniformLocation(XJString("u")));
    EXPECT_EQ(0, program.BeginUse(nullptr));
    EXPECT_EQ(0, program.EndUse(nullptr));
    // Nothing assembled: nothing to disband.
    EXPECT_EQ(1, program.Disband(nullptr));
    EXPECT_FALSE(program.IsAssembled());
    XJShaderSource source(XJShaderSource::kVertex, XJString("void main() {}"));
    XJString compileMessage;
    // 0 is never the name of a GL shader object, so it can mark the failure.
    EXPECT_EQ(0u, source.CompileShader(nullptr, &compileMessage));
    EXPECT_STREQ("RenderContext is NULL.", ~compileMessage);
    EXPECT_STREQ("RenderContext is NULL.", ~XJShaderProgram::GetShaderInfoLog(nullptr, 1));
}

TEST(GlShaderProgramList, LookupsRemovalAndOwnership)
{
    XJShaderProgramINPArray list;
    EXPECT_FALSE(list.Add(nullptr));
    // The list is handed raw pointers that the test never deletes. The id 20 comes twice, at index
    // 1 and 3, to show which one the look-ups choose.
    for (int id : {10, 20, 30, 20})
        ASSERT_TRUE(list.Add(new XJShaderProgram(id, XJString::Format("p%d", id))));
    EXPECT_EQ(4, list.GetNumItems());
    EXPECT_EQ(1, list.IndexOfID(20));
    EXPECT_EQ(list.GetAt(1), list.FindByID(20));
    EXPECT_EQ(-1, list.IndexOfID(40));
    EXPECT_EQ(nullptr, list.FindByID(40));
    EXPECT_FALSE(list.RemoveByID(40));
    EXPECT_EQ(4, list.GetNumItems());
    EXPECT_TRUE(list.RemoveByID(20));
    ASSERT_EQ(3, list.GetNumItems());
    EXPECT_EQ(30, list.GetAt(1)->GetID());
    // RemoveByID took out only the first 20. The items behind it moved down by one, so 30 is now
    // at index 1 and the second 20 went from index 3 to 2.
    EXPECT_EQ(2, list.IndexOfID(20));
    // Nothing is assembled: disbanding succeeds without a context.
    EXPECT_TRUE(list.DisbandAll(nullptr));
}

} // namespace test_gl_shader_source
