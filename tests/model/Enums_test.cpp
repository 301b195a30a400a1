#include "model/Enums.h"

#include <gtest/gtest.h>

#include "ModelPrinters.h"

#include <limits>

namespace tb {
namespace {

template <typename E>
class EnumConversionTest : public ::testing::Test {};

using AllEnums =
    ::testing::Types<TileType, ColorTileType, RandomColorTileType, BlockerType, CollectibleType,
                     SlotType, BoosterType, PowerupType, GoalType, LimitType, MoveDirection>;
TYPED_TEST_SUITE(EnumConversionTest, AllEnums);

// Numbers read from files are checked before they become values: every number
// that names a value converts back to it, and nothing else converts at all.
TYPED_TEST(EnumConversionTest, AcceptsExactlyTheNumbersOfItsValues) {
    using E = TypeParam;
    for (int32_t number = 0; number < EnumCount<E>(); ++number) {
        auto value = EnumFromInt<E>(number);
        ASSERT_TRUE(value.has_value()) << number;
        EXPECT_EQ(ToInt(*value), number);
        EXPECT_NE(EnumName(*value), "?");
    }
    for (int64_t number : {int64_t{-1}, int64_t{EnumCount<E>()}, int64_t{1} << 32,
                           std::numeric_limits<int64_t>::min()}) {
        EXPECT_FALSE(EnumFromInt<E>(number).has_value()) << number;
    }
}

TEST(EnumNamesTest, NameValuesAsInCodeAndMarkUnknownNumbers) {
    EXPECT_EQ(EnumName(SlotType::Jelly), "Jelly");
    EXPECT_EQ(EnumName(GoalType::CollectCollectibles), "CollectCollectibles");
    EXPECT_EQ(EnumName(RandomColorTileType::RandomColor6), "RandomColor6");
    EXPECT_EQ(EnumName(static_cast<BlockerType>(3)), "?");
    EXPECT_EQ(EnumInfo<MoveDirection>::TypeName, "MoveDirection");
}

// The numbers are the file format; these are the ones level files and stored
// settings use.
TEST(EnumNamesTest, StoredNumbersOfValuesThatShareANameAcrossEnumerations) {
    EXPECT_EQ(ToInt(BoosterType::DiagonalRight), ToInt(MoveDirection::DiagonalRight));
    EXPECT_EQ(ToInt(TileType::Empty), 5);
    EXPECT_EQ(ToInt(BoosterType::Star), 5);
    EXPECT_EQ(ToInt(PowerupType::ColorBomb), 3);
    EXPECT_EQ(ToInt(LimitType::Time), 1);
}

}  // namespace
}  // namespace tb
