#pragma once

#include "framework/KDUI/KDModel.h"

namespace app {

// The categories of the brand sale page: one title, "全部", for the one category the servers
// know. No request; main thread only.
class QNBrandMainModel : public kd::KDModel {
    BASE_CLASS(QNBrandMainModel)
public:
    static std::shared_ptr<QNBrandMainModel> create() { return make<QNBrandMainModel>(); }
    void init() override
    {
        kd::KDModel::init();
        wrapperItem();
    }
    void wrapperItem() { items() = base::Array { "全部" }; }
};

} // namespace app
