#include "platform/base/BindWeak.h"
#include "platform/base/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Owner : public base::Object {
public:
    void heard(std::string const& what, int count) { log.push_back(what + std::to_string(count)); }
    int doubled(int value) const { return value * 2; }

    std::vector<std::string> log;
};

TEST(BindWeakTest, RunsWhileTheOwnerLivesAndNotAfter)
{
    auto owner = std::make_shared<Owner>();
    std::function<void(std::string const&, int)> byLambda = base::bindWeak(owner.get(),
        [](std::shared_ptr<Owner> const& self, std::string const& what, int count) { self->heard("lambda " + what, count); });
    std::function<void(std::string const&, int)> byMember = base::bindWeak(owner, &Owner::heard);
    std::function<int(int)> withResult = base::bindWeak(std::weak_ptr<Owner>(owner), &Owner::doubled);

    byLambda("a", 1);
    byMember("b", 2);
    EXPECT_EQ(withResult(21), 42);
    EXPECT_EQ(owner->log, (std::vector<std::string> { "lambda a1", "b2" }));

    std::weak_ptr<Owner> watch = owner;
    owner.reset();
    ASSERT_TRUE(watch.expired());
    // Nothing runs, nothing is touched, and a result is the type's default.
    byLambda("c", 3);
    byMember("d", 4);
    EXPECT_EQ(withResult(21), 0);
}

TEST(BindWeakTest, ForwardsArgumentsAsTheyCame)
{
    auto owner = std::make_shared<Owner>();
    // A move-only argument reaches the function moved, and the function's own state persists
    // from call to call.
    auto bound = base::bindWeak(owner.get(), [calls = 0](auto const& self, std::unique_ptr<int> value) mutable {
        self->heard("value ", *value + ++calls);
    });
    bound(std::make_unique<int>(10));
    bound(std::make_unique<int>(10));
    EXPECT_EQ(owner->log, (std::vector<std::string> { "value 11", "value 12" }));

    // The owner is kept alive for the length of a call that drops the last outside reference.
    std::shared_ptr<Owner> holder = owner;
    owner.reset();
    auto dropsItsOwner = base::bindWeak(holder, [&holder](std::shared_ptr<Owner> const& self) {
        holder.reset();
        self->heard("still here ", 1);
        return self->log.size();
    });
    EXPECT_EQ(dropsItsOwner(), 3u);
    EXPECT_EQ(dropsItsOwner(), 0u);
}

TEST(BindWeakTest, TellsOverloadsApartByTheirArguments)
{
    // A bound callable is only as callable as its function, so an overload set of callback
    // types picks the one the function fits.
    struct Api {
        static std::string take(std::function<void(int)> const&) { return "int"; }
        static std::string take(std::function<void(std::string const&)> const&) { return "text"; }
    };
    auto owner = std::make_shared<Owner>();
    EXPECT_EQ(Api::take(base::bindWeak(owner, [](auto const&, int) {})), "int");
    EXPECT_EQ(Api::take(base::bindWeak(owner, [](auto const&, std::string const&) {})), "text");
}

} // namespace
