#include "XJORef.h"

#include <gtest/gtest.h>

#include <utility>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ref
{

namespace
{
class Counted : public XJRefCountClass
{
  public:
    explicit Counted(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~Counted() override { ++*m_pDeleted; }

  private:
    int* m_pDeleted;
};

TEST(Ref, HoldsOneReferenceAndLetsGoOnce)
{
    int deleted = 0;
    {
        XJRef<Counted> a(new Counted(&deleted));
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 1);
        XJRef<Counted> b(a);
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
        XJRef<Counted> c(std::move(b));
        EXPECT_FALSE(b);
        EXPECT_EQ(c.Get(), a.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(Ref, AssignmentReleasesTheOldObject)
{
    int deletedFirst = 0;
    int deletedSecond = 0;
    XJRef<Counted> a(new Counted(&deletedFirst));
    XJRef<Counted> b(new Counted(&deletedSecond));
    a = b;
    EXPECT_EQ(deletedFirst, 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 2);
    a = a;
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 2);
    a.Reset();
    b.Reset();
    EXPECT_EQ(deletedSecond, 1);
}

// An object whose last reference is held by the object being replaced
// survives long enough to be taken.
TEST(Ref, ResetToAnObjectTheOldOneKeepsAlive)
{
    int deleted = 0;
    Counted* inner = new Counted(&deleted);
    XJRef<Counted> holder(inner);
    holder.Reset(inner);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(inner), 1);
}

TEST(Ref, DetachHandsTheReferenceOver)
{
    int deleted = 0;
    Counted* raw = nullptr;
    {
        XJRef<Counted> a(new Counted(&deleted));
        raw = a.Detach();
        EXPECT_FALSE(a);
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(raw), 1);
    XJRefCountClass::Release(raw);
    EXPECT_EQ(deleted, 1);
}
// A holder of a const object counts like any other: the object lives while
// either holder does.
TEST(Ref, AConstObjectIsHeldAndLetGoLikeAnyOther)
{
    int deleted = 0;
    XJRef<Counted> owner(new Counted(&deleted));
    {
        const XJRef<const Counted> reader(owner.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(owner.Get()), 2);
        owner.Reset();
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(XJRefCountClass::GetRefCount(reader.Get()), 1);
    }
    EXPECT_EQ(deleted, 1);
}

} // namespace

} // namespace test_ref
