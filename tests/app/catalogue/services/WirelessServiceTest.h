#pragma once

#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "tests/app/catalogue/services/CatalogueTest.h"

#include <cstddef>
#include <memory>
#include <string>

namespace catalogue_testing {

// The wireless service's tests: a service of their own, on the 568-point phone.
class WirelessServiceTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568));
    }

    std::shared_ptr<app::VelmoWirelessService> service = std::make_shared<app::VelmoWirelessService>();

    static base::Value json(std::string const& text) { return *base::parseJson(text); }

    template<typename Record>
    static std::shared_ptr<Record> itemAt(base::Value const& result, std::size_t index)
    {
        return result["items"].at(index).objectAs<Record>();
    }

    // The configuration read from a reply holding only the given tips.
    static std::shared_ptr<app::VelmoConfigBVO> configOfTips(std::string const& tips)
    {
        return app::VelmoWirelessService::wrapperConfigBVO(json(R"({"tips": )" + tips + "}"));
    }
};

} // namespace catalogue_testing
