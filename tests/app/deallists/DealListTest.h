#pragma once

#include "app/catalogue/services/QNDealService.h"
#include "app/deallists/VelmoDealListDataSource.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/deallists/VelmoDealListVCL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace home_testing {

// A deal list as the app's lists build one on the base page: the envelope area's deals from the
// envelope host, page 1 starting the list afresh, the base model's row building, and a load-more
// row that loads when it comes into view.
class SampleDealListModel : public app::VelmoDealListModel {
    BASE_CLASS(SampleDealListModel)
public:
    void loadItems(base::Value const&, Completion completion, Failure failure) override
    {
        std::weak_ptr<SampleDealListModel> weak = std::static_pointer_cast<SampleDealListModel>(shared_from_this());
        service->getFendraDeals(
            base::Dictionary { { "page", pageNumber() }, { "per_page", pageSize() } },
            [weak, completion](base::Value const& reply) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (self->pageNumber() == 1) {
                    self->items().clear();
                    self->setDeals({});
                }
                self->wrapperItems(reply);
                completion(reply);
            },
            failure);
    }

    std::shared_ptr<app::QNDealService> service = std::make_shared<app::QNDealService>();
};

class SampleDealListVCL : public app::VelmoDealListVCL {
    BASE_CLASS(SampleDealListVCL)
public:
    void initWithParams(base::Value const& params) override
    {
        VelmoDealListVCL::initWithParams(params);
        setModel(kd::KDModel::make<SampleDealListModel>());
    }
    void initWithCoder(ui::SceneCoder const& coder) override
    {
        VelmoDealListVCL::initWithCoder(coder);
        setModel(kd::KDModel::make<SampleDealListModel>());
    }
    void viewDidLoad() override
    {
        VelmoDealListVCL::viewDidLoad();
        addHeaderRefreshView();
        loadItems();
    }
    void loadItems() override
    {
        std::weak_ptr<SampleDealListVCL> weak = std::static_pointer_cast<SampleDealListVCL>(shared_from_this());
        loadModel(base::Value::emptyDictionary(), [weak] {
            if (auto self = weak.lock())
                self->reloadTableData();
        });
    }
    void reloadTableData() override
    {
        finishModelLoad();
        for (auto const& row : model()->items()) {
            if (auto loadMore = row.objectAs<app::VelmoLoadMoreItem>())
                loadMore->loading = false;
        }
        setDataSource(app::VelmoDealListDataSource::create(model()->items()));
    }
    void openDealPage(std::shared_ptr<app::VelmoDealVo> const& deal, int sortId) override { opened.emplace_back(deal, sortId); }

    std::vector<std::pair<std::shared_ptr<app::VelmoDealVo>, int>> opened;
};

// The deal-list tests' fixture: the envelope host, the app's pictures, the device clock at
// 2014-05-20 12:00 (Asia/Shanghai), and a key window whose navigation starts on a plain page.
class DealListTest : public testing_support::MirelleTest {
protected:
    static constexpr char const* host = "http://envelope.test";

    void SetUp() override
    {
        MirelleTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{"envelope":"http://envelope.test/"}})"));
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        clock().setNow(at("2014-05-20 12:00:00").seconds);
        app::VelmoDealListVCL::resetHelpMaskForTesting();
        testing_support::openNavigationWindow(window, navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        testing_support::closeNavigationWindow(window, navigation);
        app::QNForwardSingleton::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    // A local time of the device zone.
    static base::Date at(char const* text)
    {
        auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text);
        EXPECT_TRUE(date) << text;
        return date.value_or(base::Date {});
    }

    // A deal of the envelope host's lists, without pictures; `extra` adds members ("\"oos\":1,").
    static std::string dealJson(int id, std::string const& extra = {})
    {
        return base::format(R"({%@"id":%d,"title":"好物%d","short_title":"短标题%d","price":1990,"list_price":3990})", extra, id, id, id);
    }
    // One page of deals; hasNext < 0 leaves "meta" out.
    static std::string pageJson(std::vector<int> const& ids, int hasNext)
    {
        std::string objects;
        for (auto id : ids)
            objects += (objects.empty() ? "" : ",") + dealJson(id);
        auto meta = hasNext < 0 ? std::string() : base::format(R"("meta":{"has_next":%d},)", hasNext);
        return "{" + meta + R"("objects":[)" + objects + "]}";
    }
    static std::vector<int> range(int first, int count)
    {
        std::vector<int> ids;
        for (int id = first; id < first + count; ++id)
            ids.push_back(id);
        return ids;
    }

    // Answers the oldest pending request and lets its callbacks run.
    void answer(int status, std::string body)
    {
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }
    // The "page" of the last request.
    std::string lastPage()
    {
        auto url = transport().last().urlText();
        for (auto const& pair : base::split(url.substr(url.find('?') + 1), "&")) {
            if (pair.starts_with("page="))
                return pair.substr(5);
        }
        return "<none>";
    }

    // Answers every request with `status` and `body` as it comes, for `seconds` of the clock in
    // steps of 0.1 s (`eachStep`, when given, runs at every step: a finger on the list). Answers
    // the times the requests were asked, counted from the start.
    std::vector<double> serveFor(double seconds, int status, std::string const& body, std::function<void()> const& eachStep = {})
    {
        std::vector<double> asked;
        double const start = base::Clock::nowSeconds();
        for (int step = 0; step < static_cast<int>(seconds * 10); ++step) {
            while (!transport().pending().empty()) {
                asked.push_back(base::Clock::nowSeconds() - start);
                answer(status, body);
            }
            if (eachStep)
                eachStep();
            clock().advance(0.1);
        }
        return asked;
    }

    static void scrollToEnd(ui::TableView& table)
    {
        table.layoutIfNeeded();
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        table.layoutIfNeeded();
    }
    // The rows as text: "[sortId:id,id]" per pair of kind Pair (0 for the empty filler), "more"
    // for the load-more row.
    template<class Pair>
    static std::string pairRows(kd::KDModel const& model)
    {
        std::string text;
        for (auto const& row : model.items()) {
            if (!text.empty())
                text += " ";
            if (auto pair = row.template objectAs<Pair>()) {
                text += "[" + std::to_string(pair->sortId) + ":";
                for (std::size_t index = 0; index < pair->items.size(); ++index)
                    text += (index ? "," : "") + std::to_string(pair->items[index].template objectAs<app::VelmoDealVo>()->dealId);
                text += "]";
            } else if (row.template objectAs<app::VelmoLoadMoreItem>()) {
                text += "more";
            }
        }
        return text;
    }

    std::shared_ptr<SampleDealListVCL> push()
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<SampleDealListVCL>(base::Value::emptyDictionary());
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

// One deal on sale: begun, not sold out, not ended, on neither the mobile-only nor today's list.
inline std::shared_ptr<app::VelmoDealVo> sampleDeal()
{
    auto deal = std::make_shared<app::VelmoDealVo>();
    deal->dealId = 880101;
    deal->title = "韩版修身雪纺连衣裙";
    deal->shortTitle = "雪纺连衣裙";
    deal->price = 1990;
    deal->listPrice = 3990;
    deal->beginTime = "2014-05-10 10:00:00";
    deal->expireTime = "2014-06-10 10:00:00";
    deal->soldCount = 11007;
    return deal;
}

} // namespace home_testing
