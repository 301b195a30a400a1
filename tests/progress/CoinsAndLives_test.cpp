/*
 * Checks the arithmetic and the notifications of the coin balance, and the bounds of the life
 * count, both kept in Prefs. A coin operation takes the stored balance, or the configured initial
 * one if none is stored, writes the result and tells the subscribers the new balance. The life
 * operations are handed the configuration with each call and keep the stored count between zero
 * and its maximum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProgressFixture.h"
#include "progress/CoinsSystem.h"
#include "progress/EconomyKeys.h"
#include "progress/LivesSystem.h"
#include "progress/ProgressKeys.h"

namespace tb {
namespace {

class CoinsTest : public test::ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        coins_.GameConfig = config_;
        coins_.Subscribe([this](int32_t balance) { told_.push_back(balance); });
    }
    CoinsSystem coins_;
    std::vector<int32_t> told_;
};

TEST_F(CoinsTest, TheFirstOperationStoresTheInitialCoinsBeforeApplyingItself) {
    struct Case {
        const char* name;
        bool buy;
        int32_t amount;
        int32_t expected;
    };
    // The missing balance first becomes 500, so buying 100 gives 600 and spending 900 stops at 0.
    // Listeners hear one number, the result, and not the 500 in between.
    const Case cases[] = {
        {"buy", true, 100, 600},
        {"spend", false, 200, 300},
        {"spend more than the initial coins", false, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteKey(EconomyKeys::Coins);
        told_.clear();
        c.buy ? coins_.BuyCoins(c.amount) : coins_.SpendCoins(c.amount);
        EXPECT_EQ(Prefs::GetInt(EconomyKeys::Coins, -1), c.expected);
        EXPECT_EQ(told_, std::vector<int32_t>{c.expected});
    }
}

TEST_F(CoinsTest, TheBalanceNeverGoesBelowZeroNorWrapsAround) {
    // Spending a negative amount adds it, so 100 less -20 gives 120; a sum past INT32_MAX stays at
    // that value.
    const struct {
        int32_t stored;
        bool buy;
        int32_t amount;
        int32_t expected;
    } cases[] = {
        {30, false, 50, 0},
        {0, false, 1, 0},
        {-40, true, 10, 10},  // a damaged negative balance counts as 0
        {INT32_MAX - 5, true, 100, INT32_MAX},
        {100, false, -20, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << (c.buy ? " + " : " - ") << c.amount);
        Prefs::SetInt(EconomyKeys::Coins, c.stored);
        c.buy ? coins_.BuyCoins(c.amount) : coins_.SpendCoins(c.amount);
        EXPECT_EQ(Prefs::GetInt(EconomyKeys::Coins, -1), c.expected);
        EXPECT_EQ(told_.back(), c.expected);
    }
}

TEST_F(CoinsTest, ListenersAreToldOnlyAfterSubscribingAndUntilUnsubscribing) {
    std::vector<int32_t> late;
    const CoinsSystem::SubscriptionId id =
        coins_.Subscribe([&late](int32_t balance) { late.push_back(balance); });
    // Subscribing alone reports nothing; the first number comes with the next change.
    EXPECT_TRUE(late.empty());
    coins_.BuyCoins(5);
    coins_.Unsubscribe(id);
    coins_.BuyCoins(5);
    EXPECT_EQ(late, std::vector<int32_t>{505});
    EXPECT_EQ(told_, (std::vector<int32_t>{505, 510}));
}

TEST_F(CoinsTest, AListenerMayUnsubscribeWhileBeingTold) {
    int calls = 0;
    CoinsSystem::SubscriptionId id = 0;
    // The listener takes id by reference, because Subscribe returns it only after the lambda is
    // made.
    id = coins_.Subscribe([&](int32_t) {
        ++calls;
        coins_.Unsubscribe(id);  // a popup closing on the news
    });
    coins_.BuyCoins(1);
    coins_.BuyCoins(1);
    EXPECT_EQ(calls, 1);
    // A removal in the middle of telling must not cost the other listener its news: it hears both
    // purchases.
    EXPECT_EQ(told_.size(), 2u);
}

TEST_F(CoinsTest, ReadingTheBalanceCreatesItOnce) {
    EXPECT_EQ(coins_.Coins(), 500);
    // The initial coins count only while nothing is stored; a stored 7 is returned as it is.
    Prefs::SetInt(EconomyKeys::Coins, 7);
    EXPECT_EQ(coins_.Coins(), 7);
    EXPECT_TRUE(told_.empty());
}

TEST_F(CoinsTest, ABalanceWhoseConfigurationWasNeverSetStartsFromTheShippedCoins) {
    CoinsSystem fresh;
    EXPECT_EQ(fresh.Coins(), GameConfiguration::BuiltInDefaults().InitialCoins);
}

using LivesSystemTest = test::ProgressTest;

TEST_F(LivesSystemTest, LivesStayBetweenZeroAndMaxLives) {
    LivesSystem lives;
    // An out-of-range count is pulled in before the operation: 9 becomes 5 and then loses one for
    // 4, and -3 becomes 0 and then gains one.
    const struct {
        int32_t stored;
        int op;  // 0 add, 1 remove, 2 refill
        int32_t expected;
    } cases[] = {
        {4, 0, 5}, {5, 0, 5}, {0, 1, 0}, {3, 1, 2}, {1, 2, 5}, {9, 1, 4}, {-3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", operation " << c.op);
        Prefs::SetInt(EconomyKeys::Lives, c.stored);
        if (c.op == 0) {
            lives.AddLife(config_);
        } else if (c.op == 1) {
            lives.RemoveLife(config_);
        } else {
            lives.Refill(config_);
        }
        EXPECT_EQ(Prefs::GetInt(EconomyKeys::Lives, -1), c.expected);
    }
    Prefs::SetInt(EconomyKeys::Lives, 2);
    // The amount does not fit in 32 bits; the sum must still stop at the maximum.
    lives.AddLives(config_, 1'000'000'000'000LL);
    EXPECT_EQ(Prefs::GetInt(EconomyKeys::Lives, -1), 5);
}

}  // namespace
}  // namespace tb
