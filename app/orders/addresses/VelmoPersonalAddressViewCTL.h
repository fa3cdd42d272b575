#pragma once

#include "app/navigation/QNTableVCL.h"
#include "app/orders/addresses/VelmoAddressForm.h"
#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/Picker.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace ui {
class Button;
class Label;
class Toolbar;
}

namespace app {

class VelmoAddressDetailModel;
struct VelmoAddressCityVo;
struct VelmoAddressListVo;

// The screen of one delivery address (scene "VelmoAddressDetailCTL" of the storyboard
// "VelmoAddress"). It shows an existing address read-only (kinds 0 and 1: "修改" opens a second,
// editable form of kind 3 above it, "     删除收货地址" deletes after a confirmation, and a
// non-default address can be made the default from the bottom bar), or takes a new address
// (kind 2). The region row opens a three-column picker (province, city, district) fed from the
// city list. "保存" checks the entries in a fixed order, the first failing check showing its
// message, and sends them.
//
// After each successful change it posts willListTipNotification with the change code as the
// notification's userInfo (a number), then returns to `addressListVCL` (the list, web page or
// order screen that started the flow), or pops itself when there is none.
//
// Opened with "addressVo", "addressStyle", "edit" and "addressListVCL" (held weakly). The picker
// is told of turns by a person only. Main thread only.
class VelmoPersonalAddressViewCTL : public QNTableVCL
    , public ui::TextFieldDelegate
    , public ui::PickerDataSource
    , public ui::PickerDelegate
    , public EFAlertViewDelegate {
    BASE_CLASS(VelmoPersonalAddressViewCTL)
public:
    using AddressCallBack = std::function<void(std::shared_ptr<VelmoAddressListVo> const&)>;

    static constexpr char const* willListTipNotification = "VelmoPersonalAddressViewCTLWillListTipNotification";
    // Change codes; messageAlertTag is the message alert's tag, never posted.
    static constexpr int addedCode = 2268;
    static constexpr int messageAlertTag = 2269;
    static constexpr int deletedCode = 2270;
    static constexpr int defaultSetCode = 2271;
    static constexpr int editedCode = 2272;
    // Form kinds.
    static constexpr int styleNotDefault = 0;
    static constexpr int styleDefault = 1;
    static constexpr int styleNew = 2;
    static constexpr int styleEdit = 3;
    // Input tags.
    static constexpr int nameTag = VelmoAddressForm::nameTag;
    static constexpr int areaTag = VelmoAddressForm::areaTag;
    static constexpr int streetTag = VelmoAddressForm::streetTag;
    static constexpr int phoneTag = VelmoAddressForm::phoneTag;
    static constexpr int zipcodeTag = VelmoAddressForm::zipcodeTag;
    static constexpr int pickerTag = 200;
    // The white ground behind the picker's bar from system 7.
    static constexpr int pickerGroundTag = 201;
    static constexpr int setDefaultButtonTag = 300;
    static constexpr std::size_t streetMaxLength = 100;
    static constexpr double rowHeight = VelmoAddressForm::rowHeight;
    static constexpr double pickerHeight = 216;
    static constexpr double toolbarHeight = 44;
    static constexpr char const* route = "VelmoAddress@VelmoAddressDetailCTL";
    static constexpr char const* titleText = "管理收货地址";
    static constexpr char const* alertTitle = "提示";

    static std::shared_ptr<VelmoPersonalAddressViewCTL> create(base::Value const& params = {})
    {
        return makeWithParams<VelmoPersonalAddressViewCTL>(params);
    }

    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    ui::Rect getLoadingRect() override;
    // Every row of the form is rowHeight high.
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    void editOrSave();
    void deleteCurrentAddress();
    void deleteCurrentAddressRequest();
    void defaultCurrentAddressDefault();
    void addOrEditAddress(base::Dictionary const& fields);
    void getAddressDetail();
    void reloadAddressInfo(std::shared_ptr<VelmoAddressListVo> const& address);
    void loadAddressInfo();
    void dealAddressFinish(base::Value const& reply);
    void dealError(kd::KDErrorDescription const& error) override;
    void showTipListNotify(int code);
    void tipShow(std::string const& title, std::string const& detail);
    void updateButtonState();
    void loadFooterView();
    // The first failing check's message, or nothing when every entry passes.
    std::optional<std::string> validationMessage() const;

    void hideKeyboard();
    void cancelPickerView();
    void selectProvince();
    void changeProivce(std::shared_ptr<VelmoAddressCityVo> const& region);
    void changeCity(std::shared_ptr<VelmoAddressCityVo> const& region);
    void changeArea(std::shared_ptr<VelmoAddressCityVo> const& region);
    void getDefaultPickLocationProvince();
    void getDefaultPickLocationCity();
    void getDefaultPickLocationArea();
    void defaultAllLocation();
    void getAddressCityListFinish(base::Value const& result);

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, base::Range range,
        std::string const& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    int numberOfComponentsInPickerView(ui::Picker&) override { return 3; }
    int pickerViewNumberOfRowsInComponent(ui::Picker&, int component) override;
    std::string pickerViewTitleForRowForComponent(ui::Picker&, int row, int component) override;
    void pickerViewDidSelectRowInComponent(ui::Picker&, int row, int component) override;
    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;

    // Ready for the scene's controls, unused by the form itself: whether the text names a remote
    // region, whether the inputs differ from the address, a footer with a save button, and the
    // success text a notification may carry for the next time the address loads.
    static bool hasRomateArea(std::string const& text);
    bool changeAddressData() const;
    void showSaveButtonFooterView();
    void receiveAddressTip(base::Notification const& notification);
    // The form's own back button set-up, which the form does not use (its base screen's is):
    // the navigation item's left and back items emptied, an empty custom button as the left
    // item, and the back button added to the custom bar, which stays where it is.
    void addBackButton();

    std::shared_ptr<VelmoAddressDetailModel> detailModel() const;
    bool isEditable() const { return m_isEdit || m_addressStyle == styleNew; }
    bool isEdit() const { return m_isEdit; }
    int addressStyle() const { return m_addressStyle; }
    std::shared_ptr<VelmoAddressListVo> const& addressVo() const { return m_addressVo; }
    std::shared_ptr<ui::ViewController> addressListVCL() const { return m_addressListVCL.lock(); }
    // The entry rows (made when the view loads) and their fields.
    std::shared_ptr<VelmoAddressForm> const& form() const { return m_form; }
    std::shared_ptr<ui::TextField> nameTextField() const { return m_form ? m_form->nameTextField() : nullptr; }
    std::shared_ptr<ui::TextField> phoneTextField() const { return m_form ? m_form->phoneTextField() : nullptr; }
    std::shared_ptr<ui::TextField> zipcodeTextField() const { return m_form ? m_form->zipcodeTextField() : nullptr; }
    std::shared_ptr<ui::TextField> provinceTextField() const { return m_form ? m_form->provinceTextField() : nullptr; }
    std::shared_ptr<ui::TextField> addressTextField() const { return m_form ? m_form->addressTextField() : nullptr; }
    std::shared_ptr<ui::Button> const& editOrSaveButton() const { return m_editOrSaveButton; }
    std::shared_ptr<ui::Picker> const& provincePickerView() const { return m_provincePickerView; }
    std::shared_ptr<ui::Toolbar> const& provinceToolBar() const { return m_provinceToolBar; }
    std::vector<std::shared_ptr<VelmoAddressCityVo>> const& provinceList() const { return m_provinceList; }
    std::vector<std::shared_ptr<VelmoAddressCityVo>> const& cityList() const { return m_cityList; }
    std::vector<std::shared_ptr<VelmoAddressCityVo>> const& areaList() const { return m_areaList; }
    std::string const& selectProvinceId() const { return m_selectProvinceId; }
    std::string const& selectProvinceName() const { return m_selectProvinceName; }
    std::string const& selectCityId() const { return m_selectCityId; }
    std::string const& selectCityName() const { return m_selectCityName; }
    std::string const& selectAreaId() const { return m_selectAreaId; }
    std::string const& selectAreaName() const { return m_selectAreaName; }
    int pickerDefault() const { return m_pickerDefault; }
    std::shared_ptr<EFAlertView> const& tips() const { return m_tips; }
    std::shared_ptr<ui::View> bottomBar() const { return m_bottomBar.lock(); }
    // Told of a new address once the server has taken it, before the form returns: the address
    // as the server sends it back, or as the form sent it when the reply holds none.
    AddressCallBack const& addAddressallBack() const { return m_addAddressallBack; }
    void setAddAddressallBack(AddressCallBack callback) { m_addAddressallBack = std::move(callback); }

private:
    void announceAddedAddress(base::Dictionary const& fields, base::Value const& reply);
    void buildSceneViews();
    void buildRows();
    void buildPicker();
    std::shared_ptr<ui::Toolbar> keyboardToolbar();
    // The address's region, as far as it has one, becomes the chosen region.
    void takeRegionOf(VelmoAddressListVo const& address);
    void moveTableTop(double y);
    double navigationBarBottom();
    void runRequest(char const* loadingText, int code, bool hideFirst,
        std::function<void(std::function<void(base::Value const&)>, std::function<void(kd::KDErrorDescription const&)>)> send);
    std::shared_ptr<ui::Button> resetButton(std::string const& title, void (VelmoPersonalAddressViewCTL::*action)(), ui::Rect frame,
        ui::View& container);
    std::vector<std::shared_ptr<VelmoAddressCityVo>> childrenOf(std::string const& parentId) const;
    void setRowFromDefault(int& row, std::vector<std::shared_ptr<VelmoAddressCityVo>> const& column, std::string const& id);

    std::shared_ptr<VelmoAddressForm> m_form;
    std::shared_ptr<ui::Toolbar> m_keyboardToolbar;
    bool m_isEdit = false;
    std::shared_ptr<ui::Button> m_editOrSaveButton;
    int m_addressStyle = styleNew;
    std::shared_ptr<VelmoAddressListVo> m_addressVo;
    std::shared_ptr<VelmoAddressCityVo> m_blankAddressVo;
    std::vector<std::shared_ptr<VelmoAddressCityVo>> m_addressCityList;
    std::vector<std::shared_ptr<VelmoAddressCityVo>> m_provinceList;
    std::vector<std::shared_ptr<VelmoAddressCityVo>> m_cityList;
    std::vector<std::shared_ptr<VelmoAddressCityVo>> m_areaList;
    std::string m_selectProvinceId;
    std::string m_selectProvinceName;
    std::string m_selectCityId;
    std::string m_selectCityName;
    std::string m_selectAreaId;
    std::string m_selectAreaName;
    std::shared_ptr<ui::Picker> m_provincePickerView;
    std::shared_ptr<ui::Toolbar> m_provinceToolBar;
    int m_defaultProvinceRow = 0;
    int m_defaultCityRow = 0;
    int m_defaultAreaRow = 0;
    int m_pickerDefault = 0;
    std::shared_ptr<EFAlertView> m_tips;
    std::string m_tipString;
    std::weak_ptr<ui::ViewController> m_addressListVCL;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::View> m_bottomBar;
    AddressCallBack m_addAddressallBack;
};

} // namespace app
