#pragma once

#include "app/navigation/QNBaseVCL.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct VelmoDealVo;
class VelmoDealDetailWebModel;

// The deal page opened when only a deal id is known: it fetches the deal, then shows it in the
// page the configuration chooses (the local detail page for a configured detail URL, else the
// marketplace page) as its child. A deal that does not come back shows the no-data tip; a failed
// fetch the error tip. Main thread only.
class VelmoDealDetailVCL : public QNBaseVCL {
    BASE_CLASS(VelmoDealDetailVCL)
public:
    static constexpr char const* localPage = "VelmoDealDetailLocalWebVCL";
    static constexpr char const* marketplacePage = "VelmoDealDetailTaoBaoWebVCL";
    // The title of the page's bar while the deal loads and when none comes back.
    static constexpr char const* sceneTitle = "商品详情";

    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    ui::Rect getLoadingRect() override;
    void getDealDetailFinish();
    // The class of the page a fetched deal is shown in, under the current configuration.
    static std::string detailPageClass(VelmoDealVo const& deal);

    std::optional<std::string> const& dealId() const { return m_dealId; }
    std::shared_ptr<kd::KDBaseViewCTL> const& detailController() const { return m_detailController; }
    std::shared_ptr<VelmoDealDetailWebModel> dealModel() const;

private:
    void fetchDeal(base::Value const& params);

    std::optional<std::string> m_dealId;
    std::shared_ptr<kd::KDBaseViewCTL> m_detailController;
};

} // namespace app
