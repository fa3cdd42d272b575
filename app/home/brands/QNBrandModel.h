#pragma once

#include "app/deallists/VelmoDealListModel.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace app {

class QNDealService;

// The brand sales of one category: pages of brand sections from the envelope host, twenty to a
// page, each section a QNBrandItem row (the brand's card record and id) in arrival order, a
// brand sent twice listed twice, then a loading VelmoLoadMoreItem while a next page exists.
// After every merged page it posts QNBrandListDidChangeNotification with {"model": itself}; the
// page of its category shows the rows then. One model per category lives in the app state's
// categoryDealsCacheDict for the whole run, with the part of the table last seen, so a page
// made again for the category shows the rows at once where the user left them. Main thread only.
class QNBrandModel : public VelmoDealListModel {
    BASE_CLASS(QNBrandModel)
public:
    static constexpr char const* didChangeNotification = "QNBrandListDidChangeNotification";
    static constexpr char const* counts = "2";

    static std::shared_ptr<QNBrandModel> create() { return make<QNBrandModel>(); }
    void init() override;

    // Asks for the page pageNumber of the category params["tag"] ("" without one). The
    // completion gets nil after the rows are merged and the change is posted; a failure hands on
    // the error and changes nothing.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;
    // The rows of one reply {"items", "sections", "meta"}: page 1 replaces every row, later
    // pages append.
    void wrapperItems(base::Value const& reply) override;
    // The load-more row, then the change notification, then loading off.
    void wrapperLoadMoreItem() override;

    std::shared_ptr<QNDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<QNDealService> service) { m_dealService = std::move(service); }
    ui::Rect visibleRect() const { return m_visibleRect; }
    void setVisibleRect(ui::Rect rect) { m_visibleRect = rect; }
    ui::Size visibleContentSize() const { return m_visibleContentSize; }
    void setVisibleContentSize(ui::Size size) { m_visibleContentSize = size; }

private:
    std::shared_ptr<QNDealService> m_dealService;
    ui::Rect m_visibleRect;
    ui::Size m_visibleContentSize;
};

} // namespace app
