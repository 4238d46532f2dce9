#include "core/List.h"

#include "tests/support/Support.h"

#include <memory>

using testing::ElementsAre;

namespace {

TEST(List, DoublesItsCapacityAndShrinksOnlyWhenCleared)
{
    TTList<int> list;
    std::vector<int> capacities;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Add(i), i);
        capacities.push_back(list.Capacity());
    }
    EXPECT_THAT(capacities, ElementsAre(1, 2, 4, 4, 8));
    list.Delete(4);
    EXPECT_EQ(list.Capacity(), 8);
    list.Clear();
    EXPECT_EQ(list.Add(0), 0);
    EXPECT_EQ(list.Capacity(), 1);
}

TEST(List, RefusesIndicesOutsideIt)
{
    TTList<int> list;
    EXPECT_FALSE(list.Insert(0, 9));
    list.Add(1);
    list.Add(2);
    for (const int index : {-1, 2}) {
        EXPECT_FALSE(list.Insert(index, 9));
        EXPECT_FALSE(list.Delete(index));
        list.Exchange(0, index);
        EXPECT_THAT(ErrorText<BoundsError>([&] { list.At(index); }), testing::HasSubstr("0xC000008C"));
    }
    EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(1, 2));
}

TEST(List, MovesAndDestroysElementsProperly)
{
    // Short strings point into themselves, so moving their bytes would break them.
    TTList<std::string> texts;
    texts.Add("a");
    texts.Add("b");
    EXPECT_TRUE(texts.Insert(0, texts.At(1))); // its own element, while it grows
    texts.Add("c");
    texts.Exchange(0, 3);
    EXPECT_TRUE(texts.Delete(2));
    EXPECT_THAT(std::vector(texts.begin(), texts.end()), ElementsAre("c", "a", "b"));

    const auto shared = std::make_shared<int>();
    TTList<std::shared_ptr<int>> owners;
    owners.Add(shared);
    owners.Add(shared);
    owners.Delete(0);
    EXPECT_EQ(shared.use_count(), 2);
    owners.Clear();
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
