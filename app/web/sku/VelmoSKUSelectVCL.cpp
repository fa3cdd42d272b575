/*
 * Runs the variant-chooser screen. setParameters takes the product and its variant dictionary and
 * builds a VelmoSKUManager; viewDidLoad lays out a header with title and price, a scroll view
 * holding one VelmoSKUCell per dimension, and a confirm button. Each chip tap comes back through
 * propertyDidSelected, which updates the manager and then lays out the cells and the price again.
 * On confirm, the full choice is looked up again in the raw dictionary, built into a
 * VelmoPaymentProductVo and forwarded on the order route; an incomplete or sold-out choice only
 * shows a tip.
 */
#include "app/web/sku/VelmoSKUSelectVCL.h"

#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoSKURecords.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "app/web/sku/VelmoSKUCell.h"
#include "app/web/sku/VelmoSKUManager.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableCell.h"

namespace app {

namespace {

constexpr double headerTop = 64;
constexpr double headerHeight = 56;
constexpr double buttonHeight = 44;
constexpr std::uint32_t buyRed = 0xE63955;

// Prices arrive as integer fen; dividing by 100 and printing with %g drops trailing zeros, so 1990
// gives "19.9" and 2000 gives "20".
std::string yuanText(base::Value const& fen)
{
    return base::format("%g", static_cast<double>(fen.toInt64()) / 100.0);
}

std::string skuSelectTextOf(base::Value const& value)
{
    return value.isNilOrNull() ? std::string() : value.toText();
}

} // namespace

void VelmoSKUSelectVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    // A product that is not a dictionary is replaced by an empty one, so later lookups read nil. A
    // skuInfo that is not a non-empty dictionary gives a manager with no dimensions.
    m_product = params["product"].isDictionary() ? params["product"] : base::Value::emptyDictionary();
    m_skuInfo = params["skuInfo"];
    m_manager = VelmoSKUManager::initWithSKUInfo(m_skuInfo);
}

void VelmoSKUSelectVCL::viewDidLoad()
{
    QNBaseVCL::viewDidLoad();
    // Covers a controller whose setParameters never ran; the screen then has no dimensions.
    if (!m_manager)
        m_manager = VelmoSKUManager::create();
    qnAddBackButton();
    qnNaviTitleTextLabel("选择规格");
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    double const width = root->bounds().width();
    double const height = root->bounds().height();
    // The header starts 64 pt down, and title and price each take half of its 56 pt.
    auto title = ui::Label::create({ 20, headerTop, width - 40, headerHeight / 2 });
    title->setFont(ui::Font::systemFont(15));
    title->setText(skuSelectTextOf(m_product["title"]));
    auto price = ui::Label::create({ 20, headerTop + headerHeight / 2, width - 40, headerHeight / 2 });
    price->setFont(ui::Font::systemFont(15));
    price->setTextColor(ui::Color::hex(buyRed));
    // The scroll view fills the space between the header and the confirm button pinned to the
    // bottom.
    auto scroll = ui::ScrollView::create({ 0, headerTop + headerHeight, width, height - headerTop - headerHeight - buttonHeight });
    auto confirm = ui::Button::create(ui::ButtonType::Custom, { 0, height - buttonHeight, width, buttonHeight });
    confirm->setTitle(std::string(confirmTitle), ui::ControlState::Normal);
    confirm->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    confirm->setBackgroundColor(ui::Color::hex(buyRed));
    confirm->addTarget(std::static_pointer_cast<VelmoSKUSelectVCL>(shared_from_this()), &VelmoSKUSelectVCL::confirmAction,
        ui::ControlEvent::TouchUpInside);
    for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { title, price, scroll, confirm })
        root->addSubview(part);
    m_titleLabel = title;
    m_priceLabel = price;
    m_scrollView = scroll;
    m_confirmButton = confirm;

    auto self = std::static_pointer_cast<VelmoSKUSelectVCL>(shared_from_this());
    for (std::int32_t d = 0; d < m_manager->queryDimensionCount(); ++d) {
        // Cells go straight into the scroll view, not a table, so reloadCells places them by hand.
        auto cell = ui::TableCell::make<VelmoSKUCell>(ui::TableCellStyle::Default, std::string(VelmoSKUCell::nibName));
        auto item = std::make_shared<VelmoSKUItem>();
        item->dimensionIndex = d;
        // The item copies the list of shared pointers, so the cell shows the very value objects
        // whose states the manager rewrites on each tap; a new layout is enough to show the
        // change.
        item->propertyList = *m_manager->queryPropertyList(d);
        // Only the last dimension's cell gets the separator.
        item->lastSKU = d + 1 == m_manager->queryDimensionCount();
        cell->setObject(base::Value(std::static_pointer_cast<base::Object>(item)));
        cell->setDelegate(std::static_pointer_cast<VelmoSKUCellDelegate>(self));
        scroll->addSubview(cell);
        m_cells.push_back(cell);
    }
    // Runs after every cell exists; it also gives the cells their first layout.
    reloadCells();
    updatePrice();
}

void VelmoSKUSelectVCL::reloadCells()
{
    auto scroll = m_scrollView.lock();
    double y = 0;
    for (auto const& cell : m_cells) {
        // Each cell first gets a title-high frame and lays itself out, which sizes its content. It
        // is then resized to that height, and the next cell starts below it. The width falls back
        // to 320 when the scroll view is gone.
        cell->setFrame({ 0, y, scroll ? scroll->bounds().width() : 320, VelmoSKUCell::titleHeight });
        cell->layoutSubviews();
        double const height = cell->customContent() ? cell->customContent()->frame().height() : VelmoSKUCell::titleHeight;
        cell->setFrame({ 0, y, cell->frame().width(), height });
        y += height;
    }
    if (scroll)
        scroll->setContentSize({ scroll->bounds().width(), y });
}

void VelmoSKUSelectVCL::updatePrice()
{
    auto label = priceLabel();
    if (!label)
        return;
    auto const& matching = m_manager->querySKUCombinationList();
    auto chosen = chosenProperty();
    // A complete choice with stock shows its current price and stock count.
    if (!chosen.isNil()) {
        label->setText(base::format("¥%@  库存%@件", yuanText(chosen["curPrice"]), skuSelectTextOf(chosen["activeProductCount"])));
        return;
    }
    // Otherwise the label is blank when exactly one combination matches the partial choice or the
    // product has no price, and shows the product's price in all other cases.
    label->setText(matching.size() == 1 || m_product["price"].isNilOrNull() ? std::string()
                                                                            : base::format("¥%@", yuanText(m_product["price"])));
}

void VelmoSKUSelectVCL::propertyDidSelected(std::int32_t dimension, std::string const& propertyId)
{
    // The manager is updated first so that the cells and the price read the new states.
    m_manager->updatePropertySelectState(dimension, propertyId);
    reloadCells();
    updatePrice();
}

base::Value VelmoSKUSelectVCL::chosenProperty() const
{
    auto const& choice = m_manager->querySelectedPropertyList();
    // Needs one choice per dimension; counting works because the manager keeps at most one choice
    // per dimension.
    if (m_manager->queryDimensionCount() == 0 || static_cast<std::int32_t>(choice.size()) != m_manager->queryDimensionCount())
        return base::Value();
    auto chosenIn = [&](std::int32_t dimension) -> std::string {
        for (auto const& entry : choice) {
            if (entry.dimension == dimension)
                return entry.vId;
        }
        return {};
    };
    if (!m_skuInfo.isDictionary())
        return base::Value();
    // Dimension 0 is matched against "prop_1" ids and dimension 1 against "prop_2" ids; with one
    // dimension, any stocked "prop_2" element of the matching entry answers. The first stocked
    // match in dictionary order wins, and its "property" dictionary is returned.
    for (auto const& [key, entry] : m_skuInfo.dictionary()) {
        if (skuSelectTextOf(entry["prop_1"]["vId"]) != chosenIn(0))
            continue;
        auto const& seconds = entry["prop_2"];
        for (std::size_t i = 0; i < seconds.count(); ++i) {
            auto const& element = seconds.at(i);
            bool const matches = m_manager->queryDimensionCount() < 2 || skuSelectTextOf(element["vId"]) == chosenIn(1);
            if (matches && element["property"]["activeProductCount"].toInt64() >= 1)
                return element["property"];
        }
    }
    return base::Value();
}

std::shared_ptr<VelmoPaymentProductVo> VelmoSKUSelectVCL::productForChoice() const
{
    auto chosen = chosenProperty();
    if (chosen.isNil())
        return nullptr;
    std::vector<std::string> names;
    // Names follow the choice list, ordered by when each dimension was first chosen rather than by
    // dimension index. A vId not found adds no name, and nameAt turns a missing name into empty
    // text.
    for (auto const& entry : m_manager->querySelectedPropertyList()) {
        auto const* values = m_manager->queryPropertyList(entry.dimension);
        if (!values)
            continue;
        for (auto const& value : *values) {
            if (value->vId == entry.vId)
                names.push_back(value->vName.value_or(""));
        }
    }
    auto nameAt = [&](std::size_t i) { return i < names.size() ? names[i] : std::string(); };
    auto product = std::make_shared<VelmoPaymentProductVo>();
    product->sellerId = skuSelectTextOf(m_product["sellerId"]);
    product->tradeCode = skuSelectTextOf(m_product["tradeCode"]);
    product->productId = skuSelectTextOf(m_product["productId"]);
    product->skuNum = skuSelectTextOf(chosen["skuNum"]);
    product->sku1 = nameAt(0);
    product->sku2 = nameAt(1);
    // The combination's score is used when present, the product's otherwise.
    product->score = skuSelectTextOf(chosen["score"].isNilOrNull() ? m_product["score"] : chosen["score"]);
    product->price = skuSelectTextOf(chosen["curPrice"]);
    product->title = skuSelectTextOf(m_product["title"]);
    product->imageUrl = skuSelectTextOf(m_product["imageUrl"]);
    product->maxBuyLimit = m_product["maxBuyLimit"].toInt();
    // Stock comes from the chosen combination, while the purchase limit and postage fields come
    // from the product.
    product->stockCount = chosen["activeProductCount"].toInt();
    product->postType = m_product["postType"].toInt();
    product->noFree = skuSelectTextOf(m_product["noFree"]);
    product->firstPostPrice = skuSelectTextOf(m_product["firstPostPrice"]);
    product->addPostPrice = skuSelectTextOf(m_product["addPostPrice"]);
    return product;
}

void VelmoSKUSelectVCL::confirmAction()
{
    // Null when the choice is incomplete or no combination for it is in stock.
    auto product = productForChoice();
    if (!product) {
        auto const& choice = m_manager->querySelectedPropertyList();
        // Names the first dimension with no choice by its first value's pName; a dimension with no
        // values is passed over. When every dimension is chosen, the tip says the choice is sold
        // out.
        for (std::int32_t d = 0; d < m_manager->queryDimensionCount(); ++d) {
            bool chosen = false;
            for (auto const& entry : choice)
                chosen = chosen || entry.dimension == d;
            auto const* values = m_manager->queryPropertyList(d);
            if (!chosen && values && !values->empty()) {
                kd::showTextTip(*this, "请选择" + values->front()->pName.value_or(""));
                return;
            }
        }
        kd::showTextTip(*this, "该规格已售完");
        return;
    }
    // The route carries the product under "productVo" and orderRoute under the segue's route key,
    // and goes to ForwardTo with this controller as the source.
    base::Dictionary route { { "productVo", base::Value(std::static_pointer_cast<base::Object>(product)) },
        { VelmoForwardSegue::routeKey, orderRoute } };
    VelmoForwardSegue::ForwardTo(base::Value(std::move(route)), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

} // namespace app
