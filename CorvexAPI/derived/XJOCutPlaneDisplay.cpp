// Where a display cut plane's slice sits and the sum of its mapped vectors:
// what its resultant arrow is drawn from.
#include "XJOBoundingBox.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJOPart.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorArrays.h"

// Gives the resultant arrow its place and its value, each from its own pass over the parts of the
// cut plane: the mean of the part box centres, and the sum of the defined vectors of one result.
// The two methods share no state.
void XJDisplayCutPlane::ComputeCenter()
{
    XJVector sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (int p = 0; p < GetNumParts(); ++p)
    {
        const XJPart* part = GetPart(p);
        XJBoundingBox box;
        if (!part || !part->GetTransformedBoundingBox(box, 0, false, false) || !box.IsValid())
            continue;
        sum += box.GetCenter();
        ++count;
    }
    const float undefined = 3.4028235e38f;
    // Every part with a valid box counts the same whatever its size: centres at z 0 and 4 give 2.
    // With no such part the centre is marked undefined, which also avoids dividing by zero.
    m_center = count > 0 ? sum * (1.0f / float(count)) : XJVector(undefined, undefined, undefined);
}

void XJDisplayCutPlane::ComputeResultantVector(const XJResultID& vectorResult)
{
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int p = 0; p < GetNumParts(); ++p)
    {
        const XJPart* part = GetPart(p);
        const XJPartVectorResult* result = part ? part->FindVectorResult(vectorResult) : nullptr;
        const XJDataPartVectorResult* data = result ? result->GetDataPartResult() : nullptr;
        const XJVectorArray* vectors = data ? data->GetVectors() : nullptr;
        if (!vectors)
            continue;
        for (int k = 0; k < vectors->GetNumItems(); ++k)
        {
            const XJVector& v = (*vectors)[k];
            // Undefined vectors carry the largest float.
            if (v.x > 2.99e38f || v.y > 2.99e38f || v.z > 2.99e38f)
                continue;
            sum += v;
        }
    }
    // Without any usable vector this is the zero vector, not an undefined one.
    m_resultant = sum;
}
