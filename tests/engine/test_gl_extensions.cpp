/*
 * Checks how a GL version text and an extension list become capability flags and a table of
 * function pointers, with no real driver involved. A test installs a name resolver, hands two
 * strings to InitFromStrings and then reads the Has queries, counts null slots per group, or calls
 * a wrapper to see what comes back. The resolver has to be in place before InitFromStrings, since
 * that call fills the slots. Resolvers are plain functions without state of their own, so they
 * talk to the tests through namespace-level variables, two of which the fixture clears before each
 * of its tests.
 */
#include "XJOGLExtensions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_extensions
{

// A driver played by the test: every name resolves except those listed as
// missing; each look-up is recorded.
std::set<std::string> g_missing;
std::set<std::string> g_asked;

void Dummy() {}

XJGLProc FakeResolver(const char* name)
{
    // Recorded before the check below, so a refused name also counts as asked for.
    g_asked.insert(name);
    if (g_missing.count(name))
        return nullptr;
    // A non-null address is enough to mean "present". Dummy does not have the signature of the
    // real functions, so tests on this resolver call only wrappers whose group has been left
    // empty.
    return &Dummy;
}

// Entry points with recognisable results, to see that a wrapper reaches
// its own slot and passes its arguments on.
GLuint g_lastProgram = 0;
std::string g_lastUniform;
GLint APIENTRY FakeGetUniformLocation(GLuint program, const GLchar* name)
{
    g_lastProgram = program;
    g_lastUniform = name;
    // Differs from -1, the wrapper's answer for an empty slot, so a 42 proves that the call
    // arrived here.
    return 42;
}
GLenum APIENTRY FakeCheckFramebufferStatus(GLenum target)
{
    // Another target gives 0, so a wrapper that passed the wrong argument on would not get the
    // complete status.
    return target == GL_FRAMEBUFFER_EXT ? GL_FRAMEBUFFER_COMPLETE_EXT : 0;
}

XJGLProc RoutingResolver(const char* name)
{
    // The table keeps one generic pointer type. The cast is harmless only because the wrapper
    // calls through the function's true signature again.
    if (std::string(name) == "glGetUniformLocation")
        return reinterpret_cast<XJGLProc>(&FakeGetUniformLocation);
    if (std::string(name) == "glCheckFramebufferStatusEXT")
        return reinterpret_cast<XJGLProc>(&FakeCheckFramebufferStatus);
    return &Dummy;
}

// Together with a version of 2.0 or more this text asks for every group in the table, which lets a
// test remove one function and watch the other groups stay intact.
const char* const kAllExtensions =
    "GL_EXT_draw_range_elements GL_ARB_occlusion_query GL_ARB_vertex_buffer_object "
    "GL_ARB_texture_cube_map GL_ARB_texture_float GL_EXT_framebuffer_object";

class GlExtensions : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_missing.clear();
        g_asked.clear();
        // The resolver setting outlives the fixture, so the old one is kept and put back in
        // TearDown, which gtest runs even after a failed ASSERT in the test body.
        m_previous = XJSetGLNameResolver(FakeResolver);
    }
    void TearDown() override { XJSetGLNameResolver(m_previous); }

    // Returns the number of empty slots in a group and writes the group's size to count. Comparing
    // both tells a fully cleared group (17 of 17) from one with a few gaps.
    static int GroupNulls(const XJOGLExtensions& e, XJGLEntryPoints::Group group, int* count)
    {
        int first = 0;
        XJGLEntryPoints::GetGroupRange(group, &first, count);
        int nulls = 0;
        // The range is half open, from first up to but not including first + count; each
        // comparison adds 0 or 1.
        for (int i = first; i < first + *count; ++i)
            nulls += e.GetEntryPoints()->GetSlot(i) == nullptr;
        return nulls;
    }

    XJGLNameResolver m_previous = nullptr;
};

// Only the characters next to the first point matter: "12.6" reads as 2 and 6. Without a character
// on both sides the text is refused and 1.0 is reported. "x.y" has both neighbours, so it counts
// as parsed, yet they are no digits and the numbers are still 1 and 0.
TEST(GlVersionText, OneDigitEachSideOfTheFirstPoint)
{
    struct Case
    {
        const char* text;
        bool parsed;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"2.1.2 NVIDIA 169.12", true, 2, 1},
        {"1.4 Vendor build 7", true, 1, 4},
        {"3.0", true, 3, 0},
        {"  4.5 (Compatibility Profile) Mesa 22.3.6\n", true, 4, 5},
        {"10", false, 1, 0},
        {".5", false, 1, 0},
        {"2.", false, 1, 0},
        {"", false, 1, 0},
        {"x.y", true, 1, 0},
        {"12.6", true, 2, 6},
    };
    for (const Case& c : cases)
    {
        // No row expects -7, so the refused rows also prove that both outputs are written when the
        // function returns false.
        int major = -7;
        int minor = -7;
        EXPECT_EQ(c.parsed, XJParseGLVersion(XJString(c.text), &major, &minor)) << c.text;
        EXPECT_EQ(c.major, major) << c.text;
        EXPECT_EQ(c.minor, minor) << c.text;
    }
}

// The flags are cumulative: 1.4 turns on 1.2, 1.3 and 1.4 but not 1.5, and 3.0 turns on all five.
// Texts that can't be parsed, such as "10", act as version 1.0 and turn on none.
TEST_F(GlExtensions, VersionTextSetsVersionFlags)
{
    struct Case
    {
        const char* text;
        bool v12, v13, v14, v15, v20;
    };
    const Case cases[] = {
        {"1.1 Mesa", false, false, false, false, false}, {"1.2", true, false, false, false, false},
        {"1.4 Vendor", true, true, true, false, false},  {"1.5.0", true, true, true, true, false},
        {"2.1.2 Driver", true, true, true, true, true},  {"3.0", true, true, true, true, true},
        {"0.9", false, false, false, false, false},      {"10", false, false, false, false, false},
        {".5", false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        XJOGLExtensions e;
        e.InitFromStrings(XJString(c.text), XJString(""));
        EXPECT_TRUE(e.IsInitialized());
        EXPECT_EQ(c.v12, XJOGLExtensions::HasOpenGL12(&e)) << c.text;
        EXPECT_EQ(c.v13, XJOGLExtensions::HasOpenGL13(&e)) << c.text;
        EXPECT_EQ(c.v14, XJOGLExtensions::HasOpenGL14(&e)) << c.text;
        EXPECT_EQ(c.v15, XJOGLExtensions::HasOpenGL15(&e)) << c.text;
        EXPECT_EQ(c.v20, XJOGLExtensions::HasOpenGL20(&e)) << c.text;
    }
}

TEST_F(GlExtensions, VersionOnePointOneLeavesWrappersInert)
{
    XJOGLExtensions e;
    e.InitFromStrings(XJString("1.1"), XJString(""));
    int count = 0;
    EXPECT_EQ(4, GroupNulls(e, XJGLEntryPoints::kOpenGL12, &count));
    e.glDrawRangeElements(GL_TRIANGLES, 0, 3, 3, GL_UNSIGNED_INT, nullptr);
    // No version group and no extension was announced, so the resolver is not consulted at all,
    // and the wrapper call above does not trigger a late look-up either.
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(GlExtensions, ExtensionNamesIgnoreCaseAndSeparators)
{
    XJOGLExtensions e;
    // The list mixes letter case, a leading space, a comma, a tab and a double space. The cube map
    // extension appears with its EXT name here and with its ARB name in kAllExtensions.
    e.InitFromStrings(XJString("2.0"),
                      XJString(" gl_ext_framebuffer_object,GL_arb_vertex_buffer_object\t"
                               "GL_EXT_texture_cube_map  GL_ARB_texture_float"));
    EXPECT_TRUE(XJOGLExtensions::HasFramebufferObjects(&e));
    EXPECT_TRUE(XJOGLExtensions::HasVertexBufferObjects(&e));
    EXPECT_TRUE(XJOGLExtensions::HasTextureCubeMap(&e));
    EXPECT_TRUE(XJOGLExtensions::HasTextureFloat(&e));
    EXPECT_FALSE(XJOGLExtensions::HasOcclusionQuery(&e));
    EXPECT_FALSE(XJOGLExtensions::HasDrawRangeElementsEXT(&e));
    EXPECT_FALSE(XJOGLExtensions::HasReservedCapability(&e));
    int count = 0;
    EXPECT_EQ(0, GroupNulls(e, XJGLEntryPoints::kFramebufferObject, &count));
    // Version 2.0 does not stand in for an extension that is not listed: all eight slots of the
    // group stay null.
    EXPECT_EQ(8, GroupNulls(e, XJGLEntryPoints::kOcclusionQuery, &count));
}

TEST_F(GlExtensions, MissingEntryPointClearsOnlyItsGroup)
{
    // One name out of the 93 in the 2.0 group is enough to lose the whole group, so a true flag
    // guarantees that each slot behind it can be called.
    g_missing = {"glUniform3f"};
    XJOGLExtensions e;
    e.InitFromStrings(XJString("2.1.2 Driver"), XJString(kAllExtensions));
    EXPECT_FALSE(XJOGLExtensions::HasOpenGL20(&e));
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL12(&e));
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL13(&e));
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL14(&e));
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL15(&e));
    int count = 0;
    EXPECT_EQ(93, GroupNulls(e, XJGLEntryPoints::kOpenGL20, &count));
    EXPECT_EQ(93, count);
    EXPECT_EQ(0, GroupNulls(e, XJGLEntryPoints::kOpenGL15, &count));
    EXPECT_EQ(0, GroupNulls(e, XJGLEntryPoints::kOpenGL13, &count));
    // With the group cleared, the wrappers fall back.
    EXPECT_EQ(0u, e.glCreateProgram());
    // GL itself answers -1 for an unknown uniform, so callers can treat both cases alike.
    EXPECT_EQ(-1, e.glGetUniformLocation(1, "u"));
    EXPECT_TRUE(XJOGLExtensions::HasFramebufferObjects(&e));
}

TEST_F(GlExtensions, ListedExtensionWithoutAllItsFunctionsIsOff)
{
    g_missing = {"glGenerateMipmapEXT"};
    XJOGLExtensions e;
    e.InitFromStrings(XJString("2.1"), XJString(kAllExtensions));
    EXPECT_FALSE(XJOGLExtensions::HasFramebufferObjects(&e));
    int count = 0;
    EXPECT_EQ(17, GroupNulls(e, XJGLEntryPoints::kFramebufferObject, &count));
    EXPECT_EQ(17, count);
    // The fallback is a failure status, so code that compares with the complete status sees a
    // frame buffer it cannot use.
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_UNSUPPORTED_EXT),
              e.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));
    EXPECT_TRUE(XJOGLExtensions::HasVertexBufferObjects(&e));
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL20(&e));
}

TEST_F(GlExtensions, EveryNameIsLookedUpOnceByItsExactName)
{
    XJOGLExtensions e;
    e.InitFromStrings(XJString("2.1"), XJString(kAllExtensions));
    // Equal size together with the membership check below means that the names asked for are
    // exactly those of the table, with no misspelled extra one.
    EXPECT_EQ(static_cast<size_t>(XJGLEntryPoints::kNumEntryPoints), g_asked.size());
    for (int i = 0; i < XJGLEntryPoints::kNumEntryPoints; ++i)
    {
        ASSERT_TRUE(g_asked.count(XJGLEntryPoints::GetName(i))) << i;
        EXPECT_NE(nullptr, e.GetEntryPoints()->GetSlot(i)) << XJGLEntryPoints::GetName(i);
    }
    // A second Init on a poorer driver starts from nothing.
    e.InitFromStrings(XJString("1.3"), XJString(""));
    EXPECT_FALSE(XJOGLExtensions::HasOpenGL14(&e));
    EXPECT_FALSE(XJOGLExtensions::HasFramebufferObjects(&e));
    int count = 0;
    // The slots filled by the first call are null again, not just the flags.
    EXPECT_EQ(93, GroupNulls(e, XJGLEntryPoints::kOpenGL20, &count));
}

TEST(GlEntryPointTable, GroupsInOrder)
{
    // Group sizes in enum order; they add up to 244. The groups lie back to back, so they start at
    // 0, 4, 50, 95, 114, 207, 208, 216 and 227.
    const int expected[XJGLEntryPoints::kNumGroups] = {4, 46, 45, 19, 93, 1, 8, 11, 17};
    int next = 0;
    for (int g = 0; g < XJGLEntryPoints::kNumGroups; ++g)
    {
        int first = -1;
        int count = -1;
        XJGLEntryPoints::GetGroupRange(static_cast<XJGLEntryPoints::Group>(g), &first, &count);
        // A gap or an overlap between two groups shows up here, because each one must start where
        // the last one ended.
        EXPECT_EQ(next, first) << g;
        EXPECT_EQ(expected[g], count) << g;
        next = first + count;
    }
    EXPECT_EQ(XJGLEntryPoints::kNumEntryPoints, next);
    std::set<std::string> names;
    for (int i = 0; i < XJGLEntryPoints::kNumEntryPoints; ++i)
        names.insert(XJGLEntryPoints::GetName(i));
    // A name entered twice would make the set smaller than the table.
    EXPECT_EQ(244u, names.size());
    struct Where
    {
        const char* name;
        XJGLEntryPoints::Group group;
    };
    const Where where[] = {
        {"glTexImage3D", XJGLEntryPoints::kOpenGL12},
        {"glMultiTexCoord4sv", XJGLEntryPoints::kOpenGL13},
        {"glWindowPos3sv", XJGLEntryPoints::kOpenGL14},
        {"glGetBufferPointerv", XJGLEntryPoints::kOpenGL15},
        {"glVertexAttribPointer", XJGLEntryPoints::kOpenGL20},
        {"glIsQueryARB", XJGLEntryPoints::kOcclusionQuery},
        {"glGenerateMipmapEXT", XJGLEntryPoints::kFramebufferObject},
    };
    for (const Where& w : where)
    {
        int first = 0;
        int count = 0;
        XJGLEntryPoints::GetGroupRange(w.group, &first, &count);
        const int index = XJGLEntryPoints::FindIndex(w.name);
        EXPECT_GE(index, first) << w.name;
        EXPECT_LT(index, first + count) << w.name;
    }
    // A function outside the table gives -1, which is no valid slot index, so callers must test
    // for it before using the result.
    EXPECT_EQ(-1, XJGLEntryPoints::FindIndex("glBegin"));
}

TEST(GlExtensionsNull, QueriesOnNullAndFreshRecordsAreFalse)
{
    // The queries are static and take the record as an argument, which makes null an input they
    // must answer.
    bool (*const queries[])(const XJOGLExtensions*) = {
        XJOGLExtensions::HasOpenGL12,           XJOGLExtensions::HasOpenGL13,
        XJOGLExtensions::HasOpenGL14,           XJOGLExtensions::HasOpenGL15,
        XJOGLExtensions::HasOpenGL20,           XJOGLExtensions::HasDrawRangeElementsEXT,
        XJOGLExtensions::HasOcclusionQuery,     XJOGLExtensions::HasVertexBufferObjects,
        XJOGLExtensions::HasTextureCubeMap,     XJOGLExtensions::HasTextureFloat,
        XJOGLExtensions::HasFramebufferObjects, XJOGLExtensions::HasReservedCapability,
    };
    XJOGLExtensions fresh;
    EXPECT_FALSE(fresh.IsInitialized());
    for (auto query : queries)
    {
        EXPECT_FALSE(query(nullptr));
        EXPECT_FALSE(query(&fresh));
    }
}

TEST(GlExtensionsNull, WrappersWithoutEntryPointsReturnTheirFixedValues)
{
    XJOGLExtensions e;
    EXPECT_EQ(-1, e.glGetUniformLocation(3, "colour"));
    EXPECT_EQ(-1, e.glGetAttribLocation(3, "position"));
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_UNSUPPORTED_EXT),
              e.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));
    EXPECT_EQ(0u, e.glCreateProgram());
    EXPECT_EQ(0u, e.glCreateShader(GL_VERTEX_SHADER));
    EXPECT_EQ(GL_FALSE, e.glIsShader(1));
    EXPECT_EQ(GL_FALSE, e.glIsFramebufferEXT(1));
    EXPECT_EQ(GL_FALSE, e.glUnmapBufferARB(GL_ARRAY_BUFFER));
    EXPECT_EQ(nullptr, e.glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY));
    // Entry points without a result simply do nothing.
    GLuint name = 77;
    // The output argument keeps its old value when the slot is empty, so a caller that needs a
    // defined result has to initialise it first.
    e.glGenFramebuffersEXT(1, &name);
    EXPECT_EQ(77u, name);
    e.glUseProgram(5);
    e.glActiveTexture(GL_TEXTURE1);
}

TEST(GlExtensionsRouting, WrappersCallTheirOwnEntryPoint)
{
    XJGLNameResolver previous = XJSetGLNameResolver(RoutingResolver);
    XJOGLExtensions e;
    e.InitFromStrings(XJString("2.0"), XJString("GL_EXT_framebuffer_object"));
    // This test has no fixture to restore the resolver, so it does so before the first ASSERT
    // could leave the function. The slots are filled by then, and the wrappers below work without
    // the resolver.
    XJSetGLNameResolver(previous);
    ASSERT_TRUE(XJOGLExtensions::HasOpenGL20(&e));
    EXPECT_EQ(42, e.glGetUniformLocation(9, "lightDir"));
    EXPECT_EQ(9u, g_lastProgram);
    EXPECT_EQ("lightDir", g_lastUniform);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT),
              e.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));
    e.Reset();
    // The same call gave 42 before Reset, so the slot itself must have been emptied.
    EXPECT_EQ(-1, e.glGetUniformLocation(9, "lightDir"));
}

} // namespace test_gl_extensions
