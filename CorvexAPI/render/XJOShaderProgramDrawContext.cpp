// The draw-context form of the GLSL question, apart from the shader program
// itself: the draw context holds shader programs, so including its header
// there would tie the two into a cycle.
#include "XJODrawContext.h"
#include "XJOShaderProgram.h"

bool XJShaderProgram::IsGLSLSupported(XJDrawContext* drawContext)
{
    return drawContext && IsGLSLSupported(drawContext->GetRenderContext());
}
