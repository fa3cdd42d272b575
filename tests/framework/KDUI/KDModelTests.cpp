/*
 * Tests KDModel's starting paging state and its empty base loadItems. It also checks that a
 * subclass's init override runs once through make, that items grow freely, and that the delegate
 * is held weakly.
 */
#include "framework/KDUI/KDModel.h"
#include "framework/Network/KDErrorDescription.h"
#include "tests/support/TestFixture.h"

using namespace kd;

namespace {

class KDModelTest : public testing_support::MirelleTest { };

// A screen that listens to its model.
class ListScreen : public base::Object
    , public KDModelDelegate { };

// A concrete model adds its own set-up in init.
class ServiceModel : public KDModel {
public:
    int initCalls = 0;
    // Calls the base init first, then counts, so initCalls shows how many times make ran the
    // override.
    void init() override
    {
        KDModel::init();
        ++initCalls;
    }
};

TEST_F(KDModelTest, StartsOnTheFirstEmptyPageAndTheBaseLoadsNothing)
{
    auto model = KDModel::create();
    EXPECT_EQ(model->pageNumber(), 1);
    EXPECT_EQ(model->pageSize(), 20);
    EXPECT_FALSE(model->hasNext());
    EXPECT_FALSE(model->loading());
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(model->delegate(), nullptr);

    int calls = 0;
    // The base loadItems calls neither callback.
    model->loadItems(
        {}, [&](base::Value const&) { ++calls; }, [&](KDErrorDescription const&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(KDModelTest, SubclassInitRunsAndItemsGrowPastTheCapacityHint)
{
    auto model = KDModel::make<ServiceModel>();
    EXPECT_EQ(model->initCalls, 1);
    for (int i = 0; i < 250; ++i)
        model->items().push_back(base::Value(i));
    EXPECT_EQ(model->items().size(), 250u);
    EXPECT_EQ(model->items().back().toInt(), 249);
}

TEST_F(KDModelTest, DelegateIsWeak)
{
    auto model = KDModel::create();
    auto screen = std::make_shared<ListScreen>();
    model->setDelegate(screen);
    EXPECT_EQ(model->delegate(), screen);
    screen.reset();
    // Once the only strong owner is gone, the delegate reads as null, so the model does not keep
    // it alive.
    EXPECT_EQ(model->delegate(), nullptr);
}

} // namespace
