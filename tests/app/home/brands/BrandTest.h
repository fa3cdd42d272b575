#pragma once

#include "app/home/areas/QNBrandItem.h"
#include "platform/net/Url.h"
#include "tests/app/deallists/DealListTest.h"

#include <string>
#include <vector>

namespace home_testing {

// The brand pages' fixture: the deal lists' one, with replies of the brand sale sections.
class BrandTest : public DealListTest {
protected:
    void SetUp() override
    {
        DealListTest::SetUp();
        // The cards' and tiles' pictures are not there.
        net::FakeTransport::Answer missing;
        missing.status = 404;
        transport().autoAnswer(
            [](net::TransportRequest const& request) {
                return request.url && request.url->absoluteString().find("//static.test/") != std::string::npos;
            },
            missing);
    }

    // The requests to the envelope host so far.
    std::size_t apiRequests() { return envelopeRequests().size(); }
    std::vector<std::string> envelopeRequests()
    {
        std::vector<std::string> urls;
        for (auto const& request : transport().requests()) {
            if (request.urlText().starts_with(host))
                urls.push_back(request.urlText());
        }
        return urls;
    }
    // One brand section with `deals` deals of its own (ids id*10+1 ...).
    static std::string sectionJson(int id, int deals = 2)
    {
        std::vector<int> ids;
        for (int index = 1; index <= deals; ++index)
            ids.push_back(id * 10 + index);
        std::string objects;
        for (auto deal : ids)
            objects += (objects.empty() ? "" : ",") + dealJson(deal);
        return base::format(R"({"id":%d,"name":"品牌%d","discount":3.5,"logo_image":"http://static.test/brand/%d.png",)"
                            R"("today":1,"deal_counts":%d,"end_time":"2014-05-30 23:59:59","deals":[%@]})",
            id, id, id, deals, objects);
    }
    // One page of brand sections; hasNext < 0 leaves "meta" out.
    static std::string brandsJson(std::vector<int> const& ids, int hasNext)
    {
        std::string objects;
        for (auto id : ids)
            objects += (objects.empty() ? "" : ",") + sectionJson(id);
        auto meta = hasNext < 0 ? std::string() : base::format(R"("meta":{"has_next":%d},)", hasNext);
        return "{" + meta + R"("objects":[)" + objects + "]}";
    }
    // The brand ids of a list's rows, "more" for the load-more row.
    static std::string brandRows(kd::KDModel const& model)
    {
        std::string text;
        for (auto const& row : model.items()) {
            if (!text.empty())
                text += " ";
            if (auto brand = row.objectAs<app::QNBrandItem>())
                text += brand->brandID.value_or("-");
            else if (row.objectAs<app::VelmoLoadMoreItem>())
                text += "more";
        }
        return text;
    }
    // The value of a query parameter of the last request to the envelope host, "<none>" when
    // absent.
    std::string lastParameter(std::string const& name)
    {
        auto const urls = envelopeRequests();
        if (urls.empty())
            return "<none>";
        auto const& url = urls.back();
        for (auto const& pair : base::split(url.substr(url.find('?') + 1), "&")) {
            if (pair.starts_with(name + "="))
                return pair.substr(name.size() + 1);
        }
        return "<none>";
    }
};

} // namespace home_testing
