/*
 * Checks rotations of vectors, quaternions, matrices and orientation frames, in float and partly
 * in double. Many tests take the same turn along two routes, such as a vector call and a matrix,
 * and compare the results within a tolerance. Near compares vectors, and SameRotation compares
 * quaternions where the sign may differ. Angles are in radians, and a positive turn about z takes
 * x to y. Many of the calls change their object in place, so the tests copy or reset vectors
 * before using them again.
 */
#include "XJOQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_quaternion
{

namespace
{
// Rounded to float, so its half is not exactly a quarter turn and the cosine of that is a tiny
// number instead of 0. Results built from it need a tolerance.
const float kPiF = 3.1415927f;

::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    // The tolerance is absolute and applies to each component. A NaN component fails, because
    // every comparison with NaN is false.
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// q and -q are the same rotation.
template <class Q>::testing::AssertionResult SameRotation(const Q& a, const Q& b, double tol)
{
    // Takes the largest component difference to b and, below, to -b, and lets the smaller one
    // decide. For (0, 0, 1, 0) and (0, 0, -1, 0) these are 2 and 0, so the two match.
    const double plus = std::max(
        {std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
    const double minus = std::max(
        {std::fabs(a.x + b.x), std::fabs(a.y + b.y), std::fabs(a.z + b.z), std::fabs(a.w + b.w)});
    if (std::min(plus, minus) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ")";
}

// Takes the vector by value because TransformVector overwrites it, so the caller's vector stays as
// it was.
XJVector Apply(const XJMatrix4& M, XJVector v)
{
    v.TransformVector(M);
    return v;
}

TEST(GeoQuaternion, AxisRotationsTable)
{
    struct
    {
        // 0, 1 and 2 stand for x, y and z. Each row is a positive quarter turn, and the rows with
        // a negative result catch a swapped sign of the sine.
        int axis;
        XJVector in, out;
    } cases[] = {
        {2, {1, 0, 0}, {0, 1, 0}},  {2, {0, 1, 0}, {-1, 0, 0}}, {0, {0, 1, 0}, {0, 0, 1}},
        {0, {0, 0, 1}, {0, -1, 0}}, {1, {0, 0, 1}, {1, 0, 0}},  {1, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases)
    {
        XJVector v = c.in;
        XJVector w = c.in;
        // The free functions take cosine and sine instead of an angle, so 0 and 1 are an exact
        // quarter turn. The comma keeps both calls inside one branch.
        if (c.axis == 0)
            v.RotateX(kPiF / 2), XJRotateX(&w, 0.0f, 1.0f);
        else if (c.axis == 1)
            v.RotateY(kPiF / 2), XJRotateY(&w, 0.0f, 1.0f);
        else
            v.RotateZ(kPiF / 2), XJRotateZ(&w, 0.0f, 1.0f);
        EXPECT_TRUE(Near(v, c.out));
        EXPECT_TRUE(Near(w, c.out));

        // The same turn about the axis vector and through a quaternion.
        XJVector axis(c.axis == 0 ? 3.0f : 0.0f, c.axis == 1 ? 3.0f : 0.0f,
                      c.axis == 2 ? 3.0f : 0.0f);
        XJVector r = c.in;
        EXPECT_TRUE(r.RotateAboutAxis(axis, kPiF / 2));
        EXPECT_TRUE(Near(r, c.out));
        XJQuaternion q;
        // RotateAboutAxis has already scaled the axis from length 3 to 1 in place, so the
        // quaternion is built from the unit axis.
        q.SetFromAxisAngle(axis.x, axis.y, axis.z, kPiF / 2);
        XJVector viaQ = c.in;
        viaQ.Rotate(q);
        EXPECT_TRUE(Near(viaQ, c.out));
    }
    XJRotateX(nullptr, 1.0f, 0.0f); // must not crash

    XJVectorD d(1, 0, 0);
    d.RotateZ(3.141592653589793 / 2);
    EXPECT_NEAR(d.x, 0.0, 1e-15);
    EXPECT_NEAR(d.y, 1.0, 1e-15);
    // Half a turn about x takes (0, 1, 0) to (0, -1, 0). The turn about y after it must leave y
    // alone, whatever its angle.
    d.RotateX(3.141592653589793);
    EXPECT_NEAR(d.y, -1.0, 1e-15);
    d.RotateY(1.0);
    EXPECT_NEAR(d.y, -1.0, 1e-15);
}

TEST(GeoQuaternion, RotateAboutAxisNormalisesTheAxisAndRefusesZero)
{
    XJVector v(1, 0, 0), axis(0, 0, 5);
    EXPECT_TRUE(v.RotateAboutAxis(axis, kPiF / 2));
    EXPECT_TRUE(Near(v, XJVector(0, 1, 0)));
    // The axis is an in-out argument: the call leaves it at unit length, here (0, 0, 5) as (0, 0,
    // 1).
    EXPECT_EQ(axis, XJVector(0, 0, 1));

    XJVector zero(0, 0, 0), w(1, 2, 3);
    // A zero axis has no direction to turn about, so the call reports false and leaves the vector
    // untouched.
    EXPECT_FALSE(w.RotateAboutAxis(zero, 1.0f));
    EXPECT_EQ(w, XJVector(1, 2, 3));

    XJVectorD vd(0, 1, 0), axisD(2, 0, 0), zeroD(0, 0, 0);
    EXPECT_TRUE(vd.RotateAboutAxis(axisD, 3.141592653589793 / 2));
    EXPECT_NEAR(vd.z, 1.0, 1e-15);
    EXPECT_EQ(axisD, XJVectorD(1, 0, 0));
    EXPECT_FALSE(vd.RotateAboutAxis(zeroD, 1.0));

    // A general axis agrees with the matrix of the same rotation.
    XJVector a(1, 2, 3), p(0.3f, -1.0f, 2.0f);
    XJMatrix4 M;
    M.SetIdentity();
    M.Rotate(a, 0.7f);
    // Has to be computed before p is turned, since the next call overwrites p.
    XJVector expected = Apply(M, p);
    EXPECT_TRUE(p.RotateAboutAxis(a, 0.7f));
    EXPECT_TRUE(Near(p, expected));
}

TEST(GeoQuaternion, AxisAngle)
{
    XJQuaternion q;
    XJVector axis(0, 0, 2);
    EXPECT_TRUE(q.SetFromAxisAngle(axis, kPiF));
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.z, 1.0f);
    // The half angle goes into the quaternion: z is sin(pi/2) = 1, and w is the cosine of the
    // rounded constant, close to 0 but not exactly 0.
    EXPECT_NEAR(q.w, std::cos(kPiF / 2), 1e-7f);
    XJVector back;
    float angle = 0;
    q.GetAxisAngle(back, angle);
    EXPECT_TRUE(Near(back, XJVector(0, 0, 1)));
    EXPECT_NEAR(angle, kPiF, 1e-6f);

    const XJQuaternion identity;
    EXPECT_EQ(identity, XJQuaternion(0, 0, 0, 1));
    // No turn means no axis. The result is a zero vector with angle 0, so a caller cannot count on
    // a unit axis.
    identity.GetAxisAngle(back, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(back, XJVector(0, 0, 0));
    XJVector unchanged(4, 5, 6);
    unchanged.Rotate(identity);
    EXPECT_EQ(unchanged, XJVector(4, 5, 6));

    // A zero axis: false and a pure scalar quaternion.
    XJVector zero(0, 0, 0);
    // The quaternion is overwritten although the call fails: w becomes the cosine of half the
    // angle, cos(0.5), and the old half turn is gone.
    EXPECT_FALSE(q.SetFromAxisAngle(zero, 1.0f));
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_NEAR(q.w, std::cos(0.5), 1e-7);

    // A scalar part rounded just past 1 must not turn into NaN.
    const XJQuaternion over(0, 0, 0, 1.0000001f);
    over.GetAxisAngle(back, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_FALSE(std::isnan(back.x));
    // Just below -1 is the other end of the range. Held at -1, the angle is 2 * acos(-1), a full 2
    // pi, and the tiny x part must not be divided into NaN.
    const XJQuaternionD overD(1e-9, 0, 0, -1.0000000001);
    XJVectorD backD;
    double angleD = 0;
    overD.GetAxisAngle(backD, angleD);
    EXPECT_NEAR(angleD, 2 * 3.141592653589793, 1e-12);
    EXPECT_FALSE(std::isnan(backD.x));
}

TEST(GeoQuaternion, MatrixRoundTrips)
{
    const XJVector axes[] = {{0, 0, 1}, {1, 0, 0},     {0, 1, 0},
                             {1, 2, 3}, {-1, 0.5f, 2}, {0.3f, -0.7f, 0.1f}};
    // The angles include the hard ends. At 0 the vector part vanishes, and at 180 degrees w is
    // almost 0, so the matrix has to be read back without relying on w.
    for (const XJVector& axisIn : axes)
        for (float degrees : {0.0f, 90.0f, 179.0f, 180.0f})
        {
            XJVector axis = axisIn;
            XJQuaternion q;
            q.SetFromAxisAngle(axis, degrees * kPiF / 180.0f);

            XJMatrix4 M;
            M.SetRotation(q);
            // Filled with nines so that a getter that writes nothing cannot pass.
            XJQuaternion back(9, 9, 9, 9);
            M.GetRotation(back);
            EXPECT_TRUE(SameRotation(back, q, 1e-3)) << degrees << " deg";

            XJMatrix4 I;
            I.SetInverseRotation(q);
            XJQuaternion inv(9, 9, 9, 9);
            I.GetInverseRotation(inv);
            EXPECT_TRUE(SameRotation(inv, q, 1e-3)) << degrees << " deg, inverse";

            // The inverse rotation is the transpose.
            XJMatrix4 T;
            T.SetTransposed(M);
            // Compared exactly, without a tolerance, so both setters have to arrive at the same
            // rounded numbers. Reordering the arithmetic in one of them can break this.
            EXPECT_EQ(T, I);

            // The matrix turns the axis into itself and is a proper rotation.
            EXPECT_TRUE(Near(Apply(M, axis), axis));
            EXPECT_NEAR(M.GetDeterminant(), 1.0, 1e-5);

            // The float quaternion has unit length only to float precision. It is normalised again
            // in double, or the tolerance of 1e-9 would be too tight.
            XJQuaternionD qd(q.x, q.y, q.z, q.w);
            qd.Normalize();
            XJMatrix4D MD;
            MD.SetRotation(qd);
            XJQuaternionD backD;
            MD.GetRotation(backD);
            EXPECT_TRUE(SameRotation(backD, qd, 1e-9)) << degrees << " deg, double";
        }
}

TEST(GeoQuaternion, MatrixOfAnyQuaternionIsARotation)
{
    XJMatrix4 M(5.0f);
    // A zero quaternion has no length to divide by and gives the identity matrix, replacing
    // whatever the matrix held.
    M.SetRotation(XJQuaternion(0, 0, 0, 0));
    EXPECT_TRUE(M.IsIdentity());

    // Not of unit length: still a pure rotation.
    M.SetRotation(XJQuaternion(0, 0, 2, 2));
    EXPECT_TRUE(Near(Apply(M, XJVector(1, 0, 0)), XJVector(0, 1, 0)));
    EXPECT_NEAR(M.GetDeterminant(), 1.0, 1e-6);

    XJMatrix4 MT;
    MT.SetRotationTranslation(XJQuaternion(0, 0, 0, 1), XJVector(1, 2, 3));
    XJQuaternion q(9, 9, 9, 9);
    XJVector t;
    // Either output may be null, as the calls below show, so a caller can ask for one part only.
    MT.GetRotationTranslation(&q, &t);
    EXPECT_EQ(t, XJVector(1, 2, 3));
    EXPECT_EQ(q, XJQuaternion(0, 0, 0, 1));
    MT.GetRotationTranslation(nullptr, nullptr);
    // The inverse setter and getter belong together: the translation read back is the one passed
    // in.
    MT.SetInverseRotationTranslation(XJQuaternion(0, 0, 0, 1), XJVector(4, 5, 6));
    MT.GetInverseRotationTranslation(&q, &t);
    EXPECT_EQ(t, XJVector(4, 5, 6));

    XJMatrix4D MD;
    MD.SetRotationTranslation(XJQuaternionD(0, 0, 0, 1), XJVectorD(1, 2, 3));
    XJVectorD td;
    MD.GetRotationTranslation(nullptr, &td);
    EXPECT_EQ(td, XJVectorD(1, 2, 3));

    // Without a usable pivot the identity quaternion stays.
    XJMatrix4 Z;
    Z.SetIdentity();
    // NaN on the diagonal makes every comparison false, so no largest element can be picked. The
    // nines below must still be replaced by the identity.
    Z.m[0] = Z.m[5] = Z.m[10] = NAN;
    XJQuaternion fromZ(9, 9, 9, 9);
    Z.GetRotation(fromZ);
    EXPECT_EQ(fromZ, XJQuaternion(0, 0, 0, 1));
    Z.GetInverseRotation(fromZ);
    EXPECT_EQ(fromZ, XJQuaternion(0, 0, 0, 1));
}

TEST(GeoQuaternion, RotateMatrices)
{
    XJMatrix4 M;
    M.SetIdentity();
    M.Rotate(0, 0, 1, kPiF / 2);
    EXPECT_TRUE(Near(Apply(M, XJVector(1, 0, 0)), XJVector(0, 1, 0)));
    XJMatrix4 N;
    N.SetIdentity();
    N.RotateInverse(XJVector(0, 0, 1), kPiF / 2);
    EXPECT_TRUE(Near(Apply(N, XJVector(1, 0, 0)), XJVector(0, -1, 0)));

    // The rotation comes after what the matrix held: R x this.
    XJMatrix4 T;
    T.SetIdentity();
    T.Translate(1, 0, 0);
    T.Rotate(XJVector(0, 0, 2), kPiF / 2);
    // The origin moves to (1, 0, 0) first and then turns to (0, 1, 0). In the other order the turn
    // would have no effect on it and it would end at (1, 0, 0).
    XJVector o(0, 0, 0);
    o.TransformPoint(T);
    EXPECT_TRUE(Near(o, XJVector(0, 1, 0)));
    // Takes back only the turn, so the translation by 1 along x remains.
    T.RotateInverse(0, 0, 1, kPiF / 2);
    o.Set(0, 0, 0);
    o.TransformPoint(T);
    EXPECT_TRUE(Near(o, XJVector(1, 0, 0)));

    XJMatrix4D D;
    D.SetIdentity();
    D.Rotate(XJVectorD(0, 0, 1), 3.141592653589793 / 2);
    XJVectorD x(1, 0, 0);
    x.TransformVector(D);
    EXPECT_NEAR(x.y, 1.0, 1e-15);
    // Added after the turn about z already held: x goes to y and then to z. The vector is set anew
    // because the transform above changed it.
    D.Rotate(1, 0, 0, 3.141592653589793 / 2);
    x.Set(1, 0, 0);
    x.TransformVector(D);
    EXPECT_NEAR(x.z, 1.0, 1e-15);
}

TEST(GeoQuaternion, MultiplyComposesAndAliases)
{
    XJQuaternion a, b;
    a.SetFromAxisAngle(1, 2, 3, 0.8f);
    b.SetFromAxisAngle(-2, 0, 1, 1.3f);
    XJQuaternion ab;
    // a.Multiply(b) stands for the matrix product Ma * Mb, so b acts first on a vector. The
    // element-wise comparison below pins that order.
    a.Multiply(b, ab);
    XJMatrix4 Ma, Mb, Mab;
    Ma.SetRotation(a);
    Mb.SetRotation(b);
    Mab.SetRotation(ab);
    XJMatrix4 product = Ma * Mb;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(Mab.m[i], product.m[i], 1e-6f) << i;

    // The output may be either operand, so all components have to be read before the first one is
    // written. Both sides are tried, since a careless order could spoil just one of them.
    XJQuaternion left = a;
    left.Multiply(b, left);
    EXPECT_EQ(left, ab);
    XJQuaternion right = b;
    a.Multiply(right, right);
    EXPECT_EQ(right, ab);

    // The product is normalised.
    XJQuaternion big(0, 0, 0, 3), out;
    // The raw product is (0, 0, 12, 0), which comes out with length 1.
    big.Multiply(XJQuaternion(0, 0, 4, 0), out);
    EXPECT_EQ(out, XJQuaternion(0, 0, 1, 0));
    XJQuaternion n(0, 3, 0, 4);
    // Returns the length from before the division: 3 and 4 give 5.
    EXPECT_EQ(n.Normalize(), 5.0f);
    EXPECT_EQ(n, XJQuaternion(0, 0.6f, 0, 0.8f));
    XJQuaternion z(0, 0, 0, 0);
    // A zero quaternion returns 0 and stays as it is instead of being divided by its length.
    EXPECT_EQ(z.Normalize(), 0.0f);
    EXPECT_EQ(z, XJQuaternion(0, 0, 0, 0));
}

TEST(GeoQuaternion, SlerpEndpointsAndShortPath)
{
    XJQuaternion a, b;
    a.SetFromAxisAngle(0, 0, 1, 0.0f);
    b.SetFromAxisAngle(0, 0, 1, kPiF / 2);
    XJQuaternion out;
    a.Slerp(b, out, 0.0f);
    EXPECT_TRUE(SameRotation(out, a, 1e-6));
    // At 0 the start value has to come back exactly, not just closely.
    EXPECT_EQ(out.w, a.w);
    a.Slerp(b, out, 1.0f);
    EXPECT_NEAR(out.z, b.z, 1e-6f);
    EXPECT_NEAR(out.w, b.w, 1e-6f);
    a.Slerp(b, out, 0.5f);
    XJQuaternion half;
    half.SetFromAxisAngle(0, 0, 1, kPiF / 4);
    EXPECT_NEAR(out.z, half.z, 1e-6f);
    EXPECT_NEAR(out.w, half.w, 1e-6f);

    // The same rotation written with the opposite sign: the short path
    // ends at its negative and passes the same halfway rotation.
    const XJQuaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The components are compared directly, not through SameRotation, so the sign of the result is
    // fixed too: it ends at b and not at the negB that was passed in.
    a.Slerp(negB, out, 1.0f);
    EXPECT_NEAR(out.z, b.z, 1e-6f);
    EXPECT_NEAR(out.w, b.w, 1e-6f);
    a.Slerp(negB, out, 0.5f);
    EXPECT_NEAR(out.z, half.z, 1e-6f);
    EXPECT_NEAR(out.w, half.w, 1e-6f);

    // Nearly equal rotations interpolate linearly.
    const XJQuaternion p(0, 0, 0, 1), q(1e-5f, 0, 0, 1);
    // The angle between the two is almost 0, and dividing by its sine would lose all precision. A
    // quarter of 1e-5 is 0.25e-5.
    p.Slerp(q, out, 0.25f);
    EXPECT_FLOAT_EQ(out.x, 0.25e-5f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);

    // out may be this.
    XJQuaternion self = a;
    self.Slerp(b, self, 0.5f);
    EXPECT_NEAR(self.z, half.z, 1e-6f);

    XJQuaternionD ad(0, 0, 0, 1), bd(0, 0, std::sin(0.5), std::cos(0.5)), outD;
    // The target holds a half angle of 0.5, so halfway the z part is sin(0.25).
    ad.Slerp(bd, outD, 0.5);
    EXPECT_NEAR(outD.z, std::sin(0.25), 1e-15);
}

TEST(GeoQuaternion, AlignmentTable)
{
    struct
    {
        XJOrientation from, to;
    } cases[] = {
        {{{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}},
        {{{1, 0, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}}}, // opposite direction
        {{{0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {0, -1, 0}}}, // opposite up
        {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}}},
        {{{0.6f, 0.8f, 0}, {0, 0, 1}}, {{0, 0.6f, 0.8f}, {1, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        XJMatrix4 M;
        // Null for both points asks for the rotation alone, which is why m[12] must be 0 below.
        EXPECT_TRUE(c.from.GetAlignmentMatrix(c.to, nullptr, nullptr, M));
        EXPECT_TRUE(Near(Apply(M, c.from.direction), c.to.direction));
        EXPECT_TRUE(Near(Apply(M, c.from.up), c.to.up));
        // A mirrored matrix could carry direction and up to the right places as well, and only the
        // handedness tells it from a rotation.
        EXPECT_TRUE(M.IsRightHanded());
        EXPECT_EQ(M.m[12], 0.0f);
    }

    // Onto a direction a quarter turn about z.
    const XJOrientation src{{1, 0, 0}, {0, 0, 1}}, dst{{0, 1, 0}, {0, 0, 1}};
    XJMatrix4 M, R;
    // The reference is built by Rotate, so all sixteen elements are compared and not just where
    // two vectors land.
    src.GetAlignmentMatrix(dst, nullptr, nullptr, M);
    R.SetIdentity();
    R.Rotate(0, 0, 1, kPiF / 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(M.m[i], R.m[i], 1e-6f) << i;

    // Onto the opposite direction: a half turn about the target's up.
    const XJOrientation back{{-1, 0, 0}, {0, 0, 1}};
    src.GetAlignmentMatrix(back, nullptr, nullptr, M);
    EXPECT_TRUE(Near(Apply(M, XJVector(0, 1, 0)), XJVector(0, -1, 0)));
    EXPECT_TRUE(Near(Apply(M, XJVector(0, 0, 1)), XJVector(0, 0, 1)));

    // The points: fromPoint lands on toPoint.
    const XJVector from(1, 2, 3), to(-4, 0, 7);
    // With points given the matrix also carries a translation. The point follows it, while the
    // direction further down sees only the turn.
    src.GetAlignmentMatrix(dst, &from, &to, M);
    XJVector p = from;
    p.TransformPoint(M);
    EXPECT_TRUE(Near(p, to));
    XJVector d = src.direction;
    d.TransformVector(M);
    EXPECT_TRUE(Near(d, dst.direction));
}

TEST(GeoQuaternion, AlignmentOfRandomFrames)
{
    // The fixed seed gives the same frames on each run with the same standard library, so the
    // index printed on a failure leads back to its frame.
    std::mt19937 gen(17);
    std::uniform_real_distribution<float> u(-1, 1);
    auto frame = [&]()
    {
        XJVector d(u(gen), u(gen), u(gen));
        d.Normalize();
        // Direction and up must be perpendicular unit vectors. Turning up about the direction by
        // -3 to 3 radians keeps that true and varies the roll, which a fixed choice of
        // perpendicular would not.
        XJVector up = d.GetAnyPerpendicular();
        up.Normalize();
        up.RotateAboutAxis(d, u(gen) * 3.0f);
        return XJOrientation{d, up};
    };
    for (int i = 0; i < 100; ++i)
    {
        const XJOrientation a = frame(), b = frame();
        XJMatrix4 M;
        a.GetAlignmentMatrix(b, nullptr, nullptr, M);
        // The tolerance is ten times the default one, as the rounding of building both frames adds
        // to that of the alignment.
        EXPECT_TRUE(Near(Apply(M, a.direction), b.direction, 1e-4f)) << i;
        EXPECT_TRUE(Near(Apply(M, a.up), b.up, 1e-4f)) << i;
    }
}
} // namespace

} // namespace test_quaternion
