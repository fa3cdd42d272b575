#include "app/home/areas/QNAreaMainVCL.h"

#include "app/home/areas/QNMainModel.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace app {

void QNAreaMainVCL::viewDidLoad()
{
    VelmoHorizontalSlideVCL::viewDidLoad();
    hideArrowButtonAlltime();
    m_topBarItems = QNMainModel::topBarItemsArray();
    auto root = view();
    auto const bounds = root->bounds();
    auto title = ui::View::create({ 0, 0, bounds.width(), titleHeight });
    title->setBackgroundColor(kd::colorWithHex(titleHex));
    root->addSubview(title);
    m_titleView = title;
    if (auto const& pages = pagingScrollView()) {
        auto const top = title->frame().maxY();
        pages->setFrame({ bounds.x(), top, bounds.width(), bounds.height() - top + 5 });
        pages->setBackgroundColor(ui::Color::whiteColor());
    }
    settingInstanceClass(0);
    setItems(m_topBarItems);
    m_selectedIndex = 0;
    toPage(0);
}

void QNAreaMainVCL::settingInstanceClass(int index)
{
    if (index == 0)
        setInstanceClass(QNSpecialAreaCTL::staticClassName());
    else if (index == 1)
        setInstanceClass("QNBrandMainVCL");
}

void QNAreaMainVCL::toPageWithAnimate(unsigned page, bool animate)
{
    settingInstanceClass(static_cast<int>(page));
    VelmoHorizontalSlideVCL::toPageWithAnimate(page, animate);
}

void QNAreaMainVCL::tilePages()
{
    if (auto const& pages = pagingScrollView(); pages && pages->bounds().width() > 0) {
        auto const visible = pages->bounds();
        settingInstanceClass(static_cast<int>(std::floor((visible.maxX() - 1) / visible.width())));
    }
    VelmoHorizontalSlideVCL::tilePages();
}

} // namespace app
