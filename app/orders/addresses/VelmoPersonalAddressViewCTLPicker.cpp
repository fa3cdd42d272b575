// The address form's keyboard handling and its region picker: three columns (province, city,
// district) that cascade from the city list, preselected from the address's own region when the
// region row is touched.
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressForm.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

namespace app {

namespace {

// pickerDefault: the preselection is pending (0) or done, or a person turned a column (5).
constexpr int preselectionPending = 0;
constexpr int preselected = 5;
// The row search runs while pickerDefault is at most this, the preselection while below it.
constexpr int searchLimit = 3;
constexpr double shortScreen = 500;

template<class List>
std::shared_ptr<VelmoAddressCityVo> rowOf(List const& column, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= column.size())
        return nullptr;
    return column[static_cast<std::size_t>(row)];
}

} // namespace

// Builds the picker and its bar pinned to the bottom of the view: the picker's top is at height
// minus pickerHeight, and the bar sits directly above it. The controller is both data source and
// delegate. Cancel closes the picker without changes, and Confirm commits the three columns
// through selectProvince. Neither view is shown until changeArea adds them.
void VelmoPersonalAddressViewCTL::buildPicker()
{
    double const height = view()->frame().height();
    m_provincePickerView = ui::Picker::create({ 0, height - pickerHeight, 320, pickerHeight });
    m_provincePickerView->setShowsSelectionIndicator(true);
    m_provincePickerView->setTag(pickerTag);
    auto self = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    m_provincePickerView->setDataSource(std::static_pointer_cast<ui::PickerDataSource>(self));
    m_provincePickerView->setDelegate(std::static_pointer_cast<ui::PickerDelegate>(self));

    m_provinceToolBar = ui::Toolbar::create({ 0, height - pickerHeight - toolbarHeight, 320, toolbarHeight });
    m_provinceToolBar->setTranslucent(true);
    auto cancel = ui::BarItem::create("取消");
    cancel->addTarget(self, &VelmoPersonalAddressViewCTL::cancelPickerView);
    auto confirm = ui::BarItem::create("确定");
    confirm->addTarget(self, &VelmoPersonalAddressViewCTL::selectProvince);
    m_provinceToolBar->setItems({ cancel, ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), confirm });
    // Below system 7 the bar keeps the black style and gets no ground view.
    if (!kd::isSystemVersionAtLeast("7")) {
        m_provinceToolBar->setBarStyle(ui::BarStyle::Black);
        return;
    }
    // From system 7 bars and pickers show what lies behind them: a white ground as large as the
    // picker stands behind the bar's items, and reaches down behind the picker.
    m_provinceToolBar->setBarStyle(ui::BarStyle::Default);
    auto ground = ui::View::create({ 0, 0, 320, pickerHeight });
    ground->setBackgroundColor(ui::Color::whiteColor());
    ground->setTag(pickerGroundTag);
    m_provinceToolBar->insertSubviewAt(ground, 0);
}

// Built on the first call and cached in m_keyboardToolbar, so later calls return the same bar. The
// flexible space pushes the hide item to the right edge.
std::shared_ptr<ui::Toolbar> VelmoPersonalAddressViewCTL::keyboardToolbar()
{
    if (m_keyboardToolbar)
        return m_keyboardToolbar;
    m_keyboardToolbar = ui::Toolbar::create({ 0, 0, 320, 44 });
    m_keyboardToolbar->setBarStyle(ui::BarStyle::Black);
    m_keyboardToolbar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏键盘");
    hide->addTarget(std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()), &VelmoPersonalAddressViewCTL::hideKeyboard);
    m_keyboardToolbar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    return m_keyboardToolbar;
}

void VelmoPersonalAddressViewCTL::takeRegionOf(VelmoAddressListVo const& address)
{
    // Each part the address has becomes the chosen one; a part it lacks keeps the last choice.
    auto take = [](std::string& chosen, std::string const& given) {
        if (!given.empty())
            chosen = given;
    };
    take(m_selectProvinceId, address.provinceId);
    take(m_selectProvinceName, address.provinceName);
    take(m_selectCityId, address.cityId);
    take(m_selectCityName, address.cityName);
    take(m_selectAreaId, address.countyId);
    take(m_selectAreaName, address.countyName);
}

// Moves only the table's top edge to y and keeps x, width and height. A negative y puts the
// table's top above the view's top. A missing table is left alone.
void VelmoPersonalAddressViewCTL::moveTableTop(double y)
{
    auto table = tableView();
    if (!table)
        return;
    auto frame = table->frame();
    table->setFrame({ frame.x(), y, frame.width(), frame.height() });
}

// Touching any field first closes an open region picker and resets m_pickerDefault, so the next
// opening preselects from the address again. Text fields then shift the table by a fixed amount
// for their tag and accept editing. The region field never edits and opens the picker instead.
bool VelmoPersonalAddressViewCTL::textFieldShouldBeginEditing(ui::TextField& field)
{
    m_provinceToolBar->removeFromSuperview();
    m_provincePickerView->removeFromSuperview();
    m_pickerDefault = preselectionPending;
    switch (field.tag()) {
    case nameTag:
        moveTableTop(navigationBarBottom());
        return true;
    case phoneTag:
        moveTableTop(5);
        return true;
    case zipcodeTag:
        moveTableTop(-40);
        return true;
    case streetTag:
        moveTableTop(-80);
        return true;
    // The region row hides the keyboard and returns false in both branches, so no keyboard appears
    // for it. With no provinces loaded yet, nothing opens at all. Otherwise defaultAllLocation
    // cascades from the address's own province and shows the picker.
    case areaTag:
        hideKeyboard();
        if (m_provinceList.empty())
            return false;
        defaultAllLocation();
        if (ui::Screen::main().bounds().height() < shortScreen)
            moveTableTop(-60);
        return false;
    default:
        return true;
    }
}

// Refuses a street edit whose range starts at or beyond streetMaxLength, deletions included. With
// a limit of 50, an edit at location 50 is refused while one at 49 passes. Every other field
// accepts any change.
bool VelmoPersonalAddressViewCTL::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, base::Range range,
    std::string const&)
{
    return !(field.tag() == streetTag && range.location >= streetMaxLength);
}

bool VelmoPersonalAddressViewCTL::textFieldShouldReturn(ui::TextField&)
{
    hideKeyboard();
    return true;
}

// Puts the table back under the navigation bar, the same top the name field uses, before the
// fields resign. Without m_form only the table moves.
void VelmoPersonalAddressViewCTL::hideKeyboard()
{
    moveTableTop(navigationBarBottom());
    if (m_form)
        m_form->resignFields();
}

// Closes without touching the chosen region or the address. Resetting m_pickerDefault makes the
// next opening search for the address's rows again.
void VelmoPersonalAddressViewCTL::cancelPickerView()
{
    hideKeyboard();
    m_provinceToolBar->removeFromSuperview();
    m_provincePickerView->removeFromSuperview();
    m_pickerDefault = preselectionPending;
}

// Commits the three columns. A column whose selected row is out of range keeps that part's last
// choice. The ids go into the address, while the names are joined without a separator into the
// region field's text: province A, city B and district C show as "ABC".
void VelmoPersonalAddressViewCTL::selectProvince()
{
    auto province = rowOf(m_provinceList, m_provincePickerView->selectedRowInComponent(0));
    auto city = rowOf(m_cityList, m_provincePickerView->selectedRowInComponent(1));
    auto area = rowOf(m_areaList, m_provincePickerView->selectedRowInComponent(2));
    if (province) {
        m_selectProvinceId = province->cityId;
        m_selectProvinceName = province->name;
    }
    if (city) {
        m_selectCityId = city->cityId;
        m_selectCityName = city->name;
    }
    if (area) {
        m_selectAreaId = area->cityId;
        m_selectAreaName = area->name;
    }
    m_addressVo->provinceId = m_selectProvinceId;
    m_addressVo->cityId = m_selectCityId;
    m_addressVo->countyId = m_selectAreaId;
    m_form->provinceTextField()->setText(m_selectProvinceName + m_selectCityName + m_selectAreaName);
    cancelPickerView();
}

// Rebuilds both lists from the reply's "items". Entries that do not convert are skipped; every
// other one joins the flat list used by childrenOf, and those whose parent is provinceParentId
// also form column 0. Only the province row is looked up here; the picker opens later from the
// region row.
void VelmoPersonalAddressViewCTL::getAddressCityListFinish(base::Value const& result)
{
    m_addressCityList.clear();
    m_provinceList.clear();
    for (auto const& entry : result["items"].array()) {
        auto region = entry.objectAs<VelmoAddressCityVo>();
        if (!region)
            continue;
        m_addressCityList.push_back(region);
        if (region->parentId == VelmoAddressCityVo::provinceParentId)
            m_provinceList.push_back(region);
    }
    getDefaultPickLocationProvince();
}

// Opens the picker preselected. The pending state lets each setRowFromDefault call search. The
// null argument then makes changeProivce take the found province row and cascade through city and
// district to changeArea, which shows the picker and selects all three rows.
void VelmoPersonalAddressViewCTL::defaultAllLocation()
{
    m_pickerDefault = preselectionPending;
    getDefaultPickLocationProvince();
    changeProivce(nullptr);
}

// Sets row to the index of the first entry whose cityId equals id. Row keeps its old value when no
// entry matches, the column is empty, or a preselection already happened (m_pickerDefault 5 is
// above searchLimit 3). Example: the address's province at index 3 of m_provinceList gives row 3.
void VelmoPersonalAddressViewCTL::setRowFromDefault(int& row, std::vector<std::shared_ptr<VelmoAddressCityVo>> const& column,
    std::string const& id)
{
    if (m_pickerDefault > searchLimit || column.empty())
        return;
    for (std::size_t index = 0; index < column.size(); ++index) {
        if (column[index]->cityId == id) {
            row = static_cast<int>(index);
            return;
        }
    }
}

void VelmoPersonalAddressViewCTL::getDefaultPickLocationProvince()
{
    setRowFromDefault(m_defaultProvinceRow, m_provinceList, m_addressVo->provinceId);
}

void VelmoPersonalAddressViewCTL::getDefaultPickLocationCity()
{
    setRowFromDefault(m_defaultCityRow, m_cityList, m_addressVo->cityId);
}

void VelmoPersonalAddressViewCTL::getDefaultPickLocationArea()
{
    setRowFromDefault(m_defaultAreaRow, m_areaList, m_addressVo->countyId);
}

// Scans the flat region list for direct children, keeping list order. A region with none gets the
// single blank entry, so the next column always has one row and its cascade still runs.
std::vector<std::shared_ptr<VelmoAddressCityVo>> VelmoPersonalAddressViewCTL::childrenOf(std::string const& parentId) const
{
    std::vector<std::shared_ptr<VelmoAddressCityVo>> children;
    for (auto const& region : m_addressCityList) {
        if (region->parentId == parentId)
            children.push_back(region);
    }
    if (children.empty())
        children.push_back(m_blankAddressVo);
    return children;
}

// Cascade entry for column 0. A region means a person turned the column: all default rows go back
// to 0, and the city and district columns scroll to their first row because their old rows
// belonged to other lists. Without a region, the province at m_defaultProvinceRow is used; if that
// row is out of range, the previous province id stays and its cities are listed.
void VelmoPersonalAddressViewCTL::changeProivce(std::shared_ptr<VelmoAddressCityVo> const& region)
{
    auto chosen = region;
    if (region) {
        m_defaultProvinceRow = m_defaultCityRow = m_defaultAreaRow = 0;
        m_provincePickerView->selectRow(0, 1, /*animated=*/false);
        m_provincePickerView->selectRow(0, 2, /*animated=*/false);
    } else {
        chosen = rowOf(m_provinceList, m_defaultProvinceRow);
    }
    if (chosen) {
        m_selectProvinceId = chosen->cityId;
        m_selectProvinceName = chosen->name;
    }
    // The city column is replaced and reloaded before its default row is looked up, so the search
    // runs over the new list.
    m_cityList = childrenOf(m_selectProvinceId);
    m_provincePickerView->reloadComponent(1);
    getDefaultPickLocationCity();
    changeCity(nullptr);
}

// Works like changeProivce, one column further right. A turned city marks the preselection done,
// so setRowFromDefault stops searching and changeArea no longer reselects the default rows over
// the person's choice.
void VelmoPersonalAddressViewCTL::changeCity(std::shared_ptr<VelmoAddressCityVo> const& region)
{
    auto chosen = region;
    if (region) {
        m_pickerDefault = preselected;
        m_defaultProvinceRow = m_defaultCityRow = m_defaultAreaRow = 0;
        m_provincePickerView->selectRow(0, 2, /*animated=*/false);
    } else {
        chosen = rowOf(m_cityList, m_defaultCityRow);
    }
    if (chosen) {
        m_selectCityId = chosen->cityId;
        m_selectCityName = chosen->name;
    }
    m_areaList = childrenOf(m_selectCityId);
    m_provincePickerView->reloadComponent(2);
    getDefaultPickLocationArea();
    changeArea(nullptr);
}

// Last step of every cascade: it picks the district, shows the picker if it is not yet a subview,
// and during a preselection selects the three found rows.
void VelmoPersonalAddressViewCTL::changeArea(std::shared_ptr<VelmoAddressCityVo> const& region)
{
    auto chosen = region;
    if (region) {
        m_pickerDefault = preselected;
        m_defaultProvinceRow = m_defaultCityRow = m_defaultAreaRow = 0;
    } else {
        chosen = rowOf(m_areaList, m_defaultAreaRow);
    }
    if (chosen) {
        m_selectAreaId = chosen->cityId;
        m_selectAreaName = chosen->name;
    }
    // viewWithTag finds the picker once it is shown, so repeated cascades add the bar and picker
    // only once. The bar is added first, so the picker lies above it.
    if (!view()->viewWithTag(pickerTag)) {
        view()->addSubview(m_provinceToolBar);
        view()->addSubview(m_provincePickerView);
    }
    // The found rows are applied only while the state is pending (0 is below searchLimit 3).
    // Setting preselected afterwards keeps later cascades from moving the wheels.
    if (m_pickerDefault < searchLimit) {
        m_provincePickerView->selectRow(m_defaultProvinceRow, 0, /*animated=*/false);
        m_provincePickerView->selectRow(m_defaultCityRow, 1, /*animated=*/false);
        m_provincePickerView->selectRow(m_defaultAreaRow, 2, /*animated=*/false);
        m_pickerDefault = preselected;
    }
}

// Row counts follow the three cached lists; any other component has none.
int VelmoPersonalAddressViewCTL::pickerViewNumberOfRowsInComponent(ui::Picker&, int component)
{
    switch (component) {
    case 0:
        return static_cast<int>(m_provinceList.size());
    case 1:
        return static_cast<int>(m_cityList.size());
    case 2:
        return static_cast<int>(m_areaList.size());
    default:
        return 0;
    }
}

// Out-of-range rows and unknown components get an empty title instead of a lookup past the list.
std::string VelmoPersonalAddressViewCTL::pickerViewTitleForRowForComponent(ui::Picker&, int row, int component)
{
    std::shared_ptr<VelmoAddressCityVo> region;
    if (component == 0)
        region = rowOf(m_provinceList, row);
    else if (component == 1)
        region = rowOf(m_cityList, row);
    else if (component == 2)
        region = rowOf(m_areaList, row);
    return region ? region->name : std::string();
}

// A turned column re-cascades only the columns to its right: a province reloads cities and
// districts, a city reloads districts, and a district only records its choice.
void VelmoPersonalAddressViewCTL::pickerViewDidSelectRowInComponent(ui::Picker&, int row, int component)
{
    if (component == 0) {
        if (auto region = rowOf(m_provinceList, row))
            changeProivce(region);
    } else if (component == 1) {
        if (auto region = rowOf(m_cityList, row))
            changeCity(region);
    } else if (component == 2) {
        if (auto region = rowOf(m_areaList, row))
            changeArea(region);
    }
}

} // namespace app
