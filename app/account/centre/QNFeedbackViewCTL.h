#pragma once

#include "app/account/centre/KDFeedBackApi.h"
#include "app/navigation/QNTableVCL.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <memory>

namespace ui {
class Label;
class ScrollView;
}

namespace kd {
class KDUIPlaceHolderTextView;
}

namespace app {

// "意见反馈": a suggestion of at most 200 characters and a contact (phone or QQ number), sent to
// the feedback endpoint of the main API host. The outcome is posted as one of two
// notifications, which the personal centre turns into tips over whatever screen shows. Once
// the server answers the form closes: the suggestion counts as taken unless the answer names a
// status other than 0. A failed request (no reply, or an HTTP error) shows the base screen's
// error and keeps the form open with the user's text.
//
// Made in code and pushed by the personal centre and the about page. Main thread only.
class QNFeedbackViewCTL : public QNTableVCL
    , public KDFeedBackApiDelegate
    , public ui::TextFieldDelegate
    , public ui::TextViewDelegate {
    BASE_CLASS(QNFeedbackViewCTL)
public:
    static constexpr char const* didSubmitSuccessNotification = "VelmoSettingsFeedbackViewCTLDidSubmitSuccessNotifyCation";
    static constexpr char const* didSubmitFailNotification = "VelmoSettingsFeedbackViewCTLDidSubmitFailNotifyCation";
    static constexpr int feedbackTextViewTag = 111;
    static constexpr int contactTextFieldTag = 222;
    static constexpr int maxLength = 200;
    static constexpr char const* placeholderText = "请输入您的建议";
    static constexpr char const* emptySuggestionText = "您还未输入任何意见呢";
    static constexpr char const* emptyContactText = "您的联系方式为空哦";
    static constexpr char const* tooLongFormat = "字数不能超过%d字";

    static std::shared_ptr<QNFeedbackViewCTL> create(base::Value const& params = {}) { return makeWithParams<QNFeedbackViewCTL>(params); }

    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void loadItems() override;
    ui::Rect getLoadingRect() override;

    // The system back items cleared and the back button put into the form's own bar, which lies
    // along the top, 44 points high, below the status bar (at the top before system 7). Nothing
    // of the form calls it.
    void addBackButton();
    void hideKeyboard();
    // YES lifts the contact field above the keyboard.
    void scrollTop(bool up);
    void submitFeedback();
    void feedbackV2Finish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& userInfo) override;

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, base::Range range, std::string const& text) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<KDFeedBackApi> const& feedbackApi() const { return m_feedbackApi; }
    std::shared_ptr<ui::ScrollView> const& scrollView() const { return m_scrollView; }
    std::shared_ptr<ui::Label> const& topTitleLabel() const { return m_topTitleLabel; }
    std::shared_ptr<ui::Label> const& subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<kd::KDUIPlaceHolderTextView> const& feedbackTextView() const { return m_feedbackTextView; }
    std::shared_ptr<ui::TextField> const& contactTextField() const { return m_contactTextField; }

private:
    std::shared_ptr<ui::View> toolbar();

    std::shared_ptr<KDFeedBackApi> m_feedbackApi;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::Label> m_topTitleLabel;
    std::shared_ptr<ui::Label> m_subTitleLabel;
    std::shared_ptr<kd::KDUIPlaceHolderTextView> m_feedbackTextView;
    std::shared_ptr<ui::TextField> m_contactTextField;
};

} // namespace app
