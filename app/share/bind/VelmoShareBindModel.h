#pragma once

#include "framework/KDUI/KDModel.h"

#include <memory>

namespace kd {
class KDShareQQModel;
class KDShareSinaModel;
}

namespace app {

class VelmoShareBindItem;
class VelmoShareBindQQItem;

// The account binding page's model: the QQ and Sina Weibo channels, made with the app's ids and
// set to bind only (a sign-in sends nothing), and the page's two rows built from the token
// store's current state. Main thread only.
class VelmoShareBindModel : public kd::KDModel {
    BASE_CLASS(VelmoShareBindModel)
public:
    static constexpr char const* unboundText = "未绑定";

    static std::shared_ptr<VelmoShareBindModel> create() { return make<VelmoShareBindModel>(); }
    void init() override;

    using kd::KDModel::loadItems;
    // Empties the rows and appends the Sina row, then the QQ row.
    void loadItems();
    std::shared_ptr<VelmoShareBindItem> getSinaItem() const;
    std::shared_ptr<VelmoShareBindQQItem> getQQItem() const;

    std::shared_ptr<kd::KDShareQQModel> const& qqModel() const { return m_qqModel; }
    void setQqModel(std::shared_ptr<kd::KDShareQQModel> model) { m_qqModel = std::move(model); }
    std::shared_ptr<kd::KDShareSinaModel> const& sinaModel() const { return m_sinaModel; }
    void setSinaModel(std::shared_ptr<kd::KDShareSinaModel> model) { m_sinaModel = std::move(model); }

private:
    std::shared_ptr<kd::KDShareQQModel> m_qqModel;
    std::shared_ptr<kd::KDShareSinaModel> m_sinaModel;
};

} // namespace app
