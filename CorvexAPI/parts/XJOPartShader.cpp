// The program that mixes the part colour and the fringe texture by the
// texture's alpha, so that transparent legend levels show the part instead
// of thinning the whole part.
#include "XJOPart.h"

#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORenderContext.h"
#include "XJOShaderProgram.h"

#include <GL/gl.h>
#include <cctype>
#include <new>

namespace XJPartShaderImpl
{

// Key under which the program sits in the draw context's array. FindProgram looks it up and a
// failed assembly removes it by the same number, so no other program in that array may use it.
const int kProgramID = 10001;

// The vertex colour arrives lit. Its largest channel drop against the part colour is taken as the
// shading and applied to the mixed colour: part (0.8, 0.4, 0.2) lit to (0.6, 0.3, 0.15) gives a
// loss of 0.2, so the mix is scaled by 0.8. Texture alpha 0 shows the part colour, alpha 1 the
// fringe. The output alpha is that of the lit colour, so a transparent legend level does not thin
// the part.
const char* const kFragmentSource =
    "uniform vec4 g_partColor;\n"
    "uniform sampler2D u_s2DFringeTexture;\n"
    "void main()\n"
    "{\n"
    "    vec4 lit = gl_Color;\n"
    "    float loss = max(max(g_partColor.r - lit.r, g_partColor.g - lit.g),\n"
    "                     g_partColor.b - lit.b);\n"
    "    vec4 fringe = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    "    vec3 c = mix(g_partColor.rgb, fringe.rgb, fringe.a) * (1.0 - loss);\n"
    "    gl_FragColor = vec4(c, lit.a);\n"
    "}\n";

// Lights from a fixed direction along the eye's z axis and reads no GL light. The two max terms
// add up to the absolute value of d, so a face turned away (d = -0.5) is lit like one turned
// toward the eye (0.5). Texture coordinate 0 must be passed on, because the fragment shader looks
// up the fringe with it.
const char* const kVertexSource = "void main()\n"
                                  "{\n"
                                  "    vec3 n = normalize(gl_NormalMatrix * gl_Normal);\n"
                                  "    float d = dot(n, vec3(0.0, 0.0, 1.0));\n"
                                  "    float lambert = max(d, 0.0) + max(-d, 0.0);\n"
                                  "    vec4 globalAmbient = vec4(0.3, 0.3, 0.3, 1.0);\n"
                                  "    vec4 sourceAmbient = vec4(0.0, 0.0, 0.0, 0.0);\n"
                                  "    gl_FrontColor = lambert * gl_FrontMaterial.diffuse\n"
                                  "                  + globalAmbient * gl_FrontMaterial.ambient\n"
                                  "                  + sourceAmbient * gl_FrontMaterial.ambient;\n"
                                  "    gl_Position = ftransform();\n"
                                  "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                  "}\n";

XJShaderProgram* FindProgram(XJShaderProgramINPArray* programs)
{
    const int i = programs ? programs->IndexOfID(kProgramID) : -1;
    return i >= 0 ? programs->GetAt(i) : nullptr;
}

} // namespace XJPartShaderImpl

// True when the three letters stand in the vendor string as a word of their own, in either case.
// "Corporation" holds them too, but between r and o, so it does not match.
bool XJPart::NeedsLegendVertexShader(const char* vendor)
{
    if (!vendor)
        return false;
    // Stops when fewer than three characters are left, so p[3] below is at worst the terminating
    // null, which counts as the end of a word.
    for (const char* p = vendor; p[0] && p[1] && p[2]; ++p)
    {
        if (std::toupper(static_cast<unsigned char>(p[0])) != 'A' ||
            std::toupper(static_cast<unsigned char>(p[1])) != 'T' ||
            std::toupper(static_cast<unsigned char>(p[2])) != 'I')
            continue;
        const bool startsWord = p == vendor || !std::isalnum(static_cast<unsigned char>(p[-1]));
        const bool endsWord = !std::isalnum(static_cast<unsigned char>(p[3]));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// True means the program is in use with its uniforms set; on false it is not in use. The program
// is created on the first call and found in the array afterwards.
bool XJPart::BeginTransparentLegendShader(XJDrawContext* dc,
                                          const XJFrameSetPartAttributes* attributes)
{
    using namespace XJPartShaderImpl;
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    XJShaderProgramINPArray* programs = dc ? dc->GetShaderPrograms() : nullptr;
    if (!rc || !programs || !attributes)
        return false;
    XJShaderProgram* program = FindProgram(programs);
    if (!program)
    {
        if (!XJShaderProgram::IsGLSLSupported(rc))
            return false;
        program = new (std::nothrow)
            XJShaderProgram(kProgramID, XJString("TransparentLegendShaderProgram"));
        if (!program)
            return false;
        program->SetFragmentShader(XJShaderSource(XJShaderSource::kFragment,
                                                  XJString("TransparentLegendFragmentShader"),
                                                  XJString(kFragmentSource)));
        // Needs a current GL context; without one the string is null and no vertex shader is
        // added. It is asked only when the program is created.
        const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        if (NeedsLegendVertexShader(vendor))
            program->SetVertexShader(XJShaderSource(XJShaderSource::kVertex,
                                                    XJString("TransparentLegendVertexShader"),
                                                    XJString(kVertexSource)));
        // A refused program still belongs to this function; an accepted one is left to the array.
        if (!programs->Add(program))
        {
            delete program;
            return false;
        }
    }
    if (!program->IsAssembled() && program->Assemble(rc) != 1)
    {
        // A program that does not assemble is dropped for good.
        program->Disband(rc);
        programs->RemoveByID(kProgramID);
        return false;
    }
    if (program->BeginUse(rc) != 1)
        return false;
    // Set after BeginUse, since GL uniforms go to the program in use, and on each call, so one
    // program serves parts of different colours.
    const XJColorF& d = attributes->m_material.m_aDiffuse[0];
    program->SetUniform4f(XJString("g_partColor"), d.r, d.g, d.b,
                          attributes->m_material.m_aAlpha[0] / 255.0f);
    program->SetUniform1i(XJString("u_s2DFringeTexture"), 0);
    return true;
}

// Looks the program up again and does nothing unless it is in use on this context, so a call after
// a failed begin has no effect.
void XJPart::EndTransparentLegendShader(XJDrawContext* dc)
{
    using namespace XJPartShaderImpl;
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    XJShaderProgram* program = FindProgram(dc ? dc->GetShaderPrograms() : nullptr);
    if (rc && program && program->IsAssembled() && program->IsInUseOn(rc))
        program->EndUse(rc);
}
