/*
 * Runs the my-envelopes page: a plain table with a balance header built in code, backed by a
 * QNMyFendraMdoel that loads when the view loads. After each load the page sets a
 * QNMyFendraDataSource of the model's rows and writes the balance into the header. buildSceneViews
 * makes the table and header before the base viewDidLoad runs; the header's bottom line is added
 * afterwards, once both exist. The loading rect leaves out the header.
 */
#include "app/envelopes/mine/QNMyFendraVCL.h"

#include "app/envelopes/mine/QNMyFendraDataSource.h"
#include "app/envelopes/mine/QNMyFendraMdoel.h"
#include "app/navigation/QNScreenChrome.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace app {

void QNMyFendraVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setModel(QNMyFendraMdoel::create());
}

void QNMyFendraVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNTableVCL::initWithCoder(coder);
    setModel(QNMyFendraMdoel::create());
}

std::shared_ptr<QNMyFendraMdoel> QNMyFendraVCL::fendraModel() const
{
    return std::dynamic_pointer_cast<QNMyFendraMdoel>(model());
}

void QNMyFendraVCL::buildSceneViews()
{
    auto root = view();
    auto const bounds = root->bounds();
    // Stops when a table already exists, so a second call does not stack another table and header.
    if (tableView())
        return;
    auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    root->addSubview(table);
    setTableView(table);
    auto self = std::static_pointer_cast<QNMyFendraVCL>(shared_from_this());
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));

    auto header = ui::View::create({ 0, 0, bounds.width(), balanceHeight });
    // A custom button fills the header as its background; viewDidLoad gives it the background
    // image, and it stretches with the header's width.
    auto background = ui::Button::create(ui::ButtonType::Custom, header->bounds());
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    header->addSubview(background);
    m_cashBackgroundButton = background;
    // The caption and the amount are inset 15 points from each side of the header.
    auto caption = ui::Label::create({ 15, 20, bounds.width() - 30, 20 });
    caption->setText("红包余额");
    caption->setFont(ui::Font::systemFont(14));
    caption->setTextColor(ui::Color::whiteColor());
    caption->setBackgroundColor(ui::Color::clear());
    header->addSubview(caption);
    auto cash = ui::Label::create({ 15, 45, bounds.width() - 30, 36 });
    cash->setFont(ui::Font::boldSystemFont(30));
    cash->setTextColor(ui::Color::whiteColor());
    cash->setBackgroundColor(ui::Color::clear());
    header->addSubview(cash);
    m_totalCashLabel = cash;
    table->setTableHeaderView(header);
}

void QNMyFendraVCL::viewDidLoad()
{
    // Runs first, so the table and header already exist when the base viewDidLoad runs.
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    if (auto button = cashBackgroundButton())
        button->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://personal_cash_background_icon.png"),
            ui::ControlState::Normal);
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    qnchrome::placeBelowNavigator(*this, *tableView());
    loadItems();
    if (auto header = tableView()->tableHeaderView()) {
        auto const frame = header->frame();
        auto line = ui::Layer::create();
        // The 0.5-point line sits at y equal to the header's height. With a 100-point header it
        // spans y 100 to 100.5, just past the header's own bounds.
        line->setFrame({ frame.x(), frame.height(), frame.width(), 0.5 });
        line->setBackgroundColor(kd::colorWithHex(headerLineHex));
        header->layer()->addSublayer(line);
    }
}

ui::Rect QNMyFendraVCL::getLoadingRect()
{
    // The table below its balance header: a tip for no envelopes (or a failed load) leaves the
    // balance in sight.
    auto const frame = tableFrame();
    auto table = tableView();
    auto header = table ? table->tableHeaderView() : nullptr;
    // The header height is clamped to the table's height, so the rect never gets a negative
    // height. For example, a 500-high table under a 120-high header gives a rect starting 120
    // lower and 380 high.
    double const headerHeight = header ? std::min(header->frame().height(), frame.height()) : 0;
    return { frame.x(), frame.y() + headerHeight, frame.width(), frame.height() - headerHeight };
}

void QNMyFendraVCL::loadItems()
{
    // Held weakly, so a load that ends after the page is gone does nothing.
    std::weak_ptr<QNMyFendraVCL> weak = std::static_pointer_cast<QNMyFendraVCL>(shared_from_this());
    loadModel(base::Value::emptyDictionary(), base::bindWeak(weak, [](auto const& self) {
        self->reloadTableAfterLoadItems();
    }));
}

void QNMyFendraVCL::reloadTableAfterLoadItems()
{
    auto model = fendraModel();
    finishModelLoad();
    setDataSource(QNMyFendraDataSource::create(model->items()));
    if (auto label = totalCashLabel())
        label->setText("¥" + model->acountbalance());
}

} // namespace app
