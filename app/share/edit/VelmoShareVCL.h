#pragma once

#include "app/navigation/QNBaseVCL.h"
#include "app/navigation/QNForwardPages.h"
#include "platform/ui/TextView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
class Layer;
class Toolbar;
}
namespace kd {
class KDImageView;
class KDUIPlaceHolderTextView;
}

namespace app {

struct VelmoShareVo;
class VelmoShareModel;

// The share edit page: the user's own words above the record's preview text and picture, and the
// send button in the bar, which sends the words, a space and the preview text through the
// channel the record names (shareToTag). Opened by route with {"shareVo", optional "tipText"}.
//
// Limit: a text counts its UTF-16 length plus that of the record's messageSuffix, less 35 with a
// tip text; an edit that would take the count over 130 is refused (the keyboard closes and an
// alert says so). The count may fall below zero. Only a record with a preview text is limited.
//
// A QZone share ends with QQ's return (VelmoAppHandlerQQMessageDidResponseNotification), which
// shows nothing: the finish callback hears tag 2233 with the status (0 shared, 1 cancelled, 2
// otherwise) and the page goes back. A QQ microblog or Sina result with a message also takes the page back.
// Main thread only.
class VelmoShareVCL : public QNBaseVCL
    , public ui::TextViewDelegate
    , public VelmoShareEditPage {
    BASE_CLASS(VelmoShareVCL)
public:
    static constexpr int maxCount = 130;
    // What a tip text takes off the count.
    static constexpr int tipTextAllowance = 35;
    // The scene's tag of the text view.
    static constexpr int textViewTag = 300;
    // The title in the page's bar.
    static constexpr char const* sceneTitle = "分享";

    ~VelmoShareVCL() override;

    void initWithParams(base::Value const& params) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void handleSend();
    void handleShare(std::int32_t tag);
    void hideKeyboard();
    void keyboardDidHide(base::Notification const& notification);
    // The result's message, as a success when the channel reported the share done (`done`).
    void showSendCompletionTip(base::Value const& result, bool done);
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, base::Range range, std::string const& text) override;

    void setFinishCallBack(FinishCallBack callBack) override { m_finishBlock = std::move(callBack); }
    FinishCallBack const& finishBlock() const { return m_finishBlock; }
    std::optional<std::string> const& tipText() const { return m_tipText; }
    std::shared_ptr<VelmoShareModel> const& shareModel() const { return m_shareModel; }
    std::shared_ptr<VelmoShareVo> shareVo() const;

    std::shared_ptr<ui::View> outView() const { return m_outView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<kd::KDUIPlaceHolderTextView> textView() const { return m_textView.lock(); }
    std::shared_ptr<ui::View> previewOutView() const { return m_previewOutView.lock(); }
    std::shared_ptr<kd::KDImageView> imageView() const { return m_imageView.lock(); }
    std::shared_ptr<ui::Label> previewTitleLabel() const { return m_previewTitleLabel.lock(); }
    std::shared_ptr<ui::Button> sendButton() const { return m_sendButton.lock(); }
    std::shared_ptr<ui::Label> countLabel() const { return m_countLabel.lock(); }
    std::shared_ptr<ui::Label> tipLabel() const { return m_tipLabel.lock(); }
    std::shared_ptr<ui::Toolbar> const& keyboardToolbar() const { return m_keyboardToolbar; }

private:
    void buildSceneViews();
    void observe();
    void makeKeyboardToolbar();
    void resetNavRect();
    void qqNote(base::Notification const& notification);
    // The count of a text as the limit sees it.
    long countOf(std::size_t textLength) const;

    std::shared_ptr<ui::Layer> m_lineLayer;
    ui::Rect m_kdNaviRect;
    std::weak_ptr<ui::View> m_outView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<kd::KDUIPlaceHolderTextView> m_textView;
    std::weak_ptr<ui::View> m_previewOutView;
    std::weak_ptr<kd::KDImageView> m_imageView;
    std::weak_ptr<ui::Label> m_previewTitleLabel;
    std::weak_ptr<ui::Button> m_sendButton;
    std::weak_ptr<ui::Label> m_countLabel;
    FinishCallBack m_finishBlock;
    std::weak_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<VelmoShareModel> m_shareModel;
    std::optional<std::string> m_tipText;
    std::shared_ptr<ui::Toolbar> m_keyboardToolbar;
    bool m_observing = false;
};

} // namespace app
