#pragma once

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNScreenChrome.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/envelopes/EnvelopeTest.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <memory>
#include <vector>

namespace envelope_testing {

// The my-envelopes and my-coupons screens' fixture: the envelope server of EnvelopeTest, the
// app's pictures, and a key window whose navigation starts on a plain page, onto which the
// screen under test is pushed.
class MyListsScreenTest : public EnvelopeTest {
protected:
    static constexpr int pageTipTag = 22341122;

    void SetUp() override
    {
        EnvelopeTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        app::QNForwardSingleton::resetForTesting();
        testing_support::openNavigationWindow(window, navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        testing_support::closeNavigationWindow(window, navigation);
        app::QNForwardSingleton::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        EnvelopeTest::TearDown();
    }

    template<class T>
    std::shared_ptr<T> push()
    {
        auto page = T::create(base::Value::emptyDictionary());
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }

    // The cells of every row, laid out.
    template<class Cell>
    static std::vector<std::shared_ptr<Cell>> cells(ui::TableView& table)
    {
        table.layoutIfNeeded();
        std::vector<std::shared_ptr<Cell>> all;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({ 0, row }));
            if (cell)
                cell->layoutIfNeeded();
            all.push_back(cell);
        }
        return all;
    }

    static bool showsPageTip(kd::KDBaseViewCTL& page) { return page.view()->viewWithTag(pageTipTag) != nullptr; }

    // The text of the screen's navigation bar title.
    static std::string title(kd::KDBaseViewCTL& page)
    {
        auto label = std::dynamic_pointer_cast<ui::Label>(page.kdNavigatorView()->viewWithTag(app::qnchrome::titleLabelTag));
        return label ? label->text() : "<none>";
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

} // namespace envelope_testing
