#pragma once

#include "framework/KDUI/KDModel.h"

#include <memory>

namespace app {

class VelmoAddressManageService;

// The address form's model: it only holds the form's address service. Owned by the form.
class VelmoAddressDetailModel : public kd::KDModel {
    BASE_CLASS(VelmoAddressDetailModel)
public:
    static std::shared_ptr<VelmoAddressDetailModel> create() { return make<VelmoAddressDetailModel>(); }

    void init() override;

    std::shared_ptr<VelmoAddressManageService> const& addressManageService() const { return m_addressManageService; }
    void setAddressManageService(std::shared_ptr<VelmoAddressManageService> service) { m_addressManageService = std::move(service); }

private:
    std::shared_ptr<VelmoAddressManageService> m_addressManageService;
};

} // namespace app
