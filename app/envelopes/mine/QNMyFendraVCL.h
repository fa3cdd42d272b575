#pragma once

#include "app/navigation/QNTableVCL.h"

#include <memory>

namespace ui {
class Button;
class Label;
}

namespace app {

class QNMyFendraMdoel;

// "我的红包": the user's envelope balance over the list of every envelope won, with its days,
// amount and state. Loads when its view loads; an empty list shows the no-data tip below the
// balance, which stays in sight. Opened as the initial scene of the storyboard "MyFendra". Main
// thread only.
class QNMyFendraVCL : public QNTableVCL {
    BASE_CLASS(QNMyFendraVCL)
public:
    static constexpr char const* titleText = "我的红包";
    static constexpr double balanceHeight = 100;
    static constexpr long headerLineHex = 0xD3D3D3;

    static std::shared_ptr<QNMyFendraVCL> create(base::Value const& params = {}) { return makeWithParams<QNMyFendraVCL>(params); }

    void initWithParams(base::Value const& params) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    void loadItems() override;
    void reloadTableAfterLoadItems();
    ui::Rect getLoadingRect() override;

    std::shared_ptr<QNMyFendraMdoel> fendraModel() const;
    std::shared_ptr<ui::Label> totalCashLabel() const { return m_totalCashLabel.lock(); }
    std::shared_ptr<ui::Button> cashBackgroundButton() const { return m_cashBackgroundButton.lock(); }

private:
    // The scene's views: the table with the balance area as its header.
    void buildSceneViews();

    std::weak_ptr<ui::Label> m_totalCashLabel;
    std::weak_ptr<ui::Button> m_cashBackgroundButton;
};

} // namespace app
