/*
 * Builds and drives the shake panel. registerNib registers a builder that lays out the panel's
 * subviews in code, sized to the owner's width (320 when it has none), and gives the owner weak
 * references to them. initWithFrame loads that nib, adds the root content view, which the panel
 * holds strongly, and sets pictures, colours and sizes. Button taps go to the callbacks the screen
 * sets. showChances and showAccount redraw the coins, the chances text and the account area from
 * values the screen passes in.
 */
#include "app/envelopes/shake/QNShakeView.h"

#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NibRegistry.h"

namespace app {

namespace {

// Makes a system-font label with a clear background. It is used for text, and with a background
// colour and no text for the hairlines.
std::shared_ptr<ui::Label> label(ui::Rect frame, std::string text, double size, ui::Color colour)
{
    auto view = ui::Label::create(frame);
    view->setText(std::move(text));
    view->setFont(ui::Font::systemFont(size));
    view->setTextColor(colour);
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

// A custom button with a white 14-point title, used for the login and share buttons.
std::shared_ptr<ui::Button> button(ui::Rect frame, std::string title)
{
    auto view = ui::Button::create(ui::ButtonType::Custom, frame);
    view->setTitle(std::move(title), ui::ControlState::Normal);
    view->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    view->titleLabel()->setFont(ui::Font::systemFont(14));
    return view;
}

} // namespace

void QNShakeView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto panel = std::dynamic_pointer_cast<QNShakeView>(owner);
        // An owner that is not yet laid out (width 0), or is not a panel, gets a 320-wide layout;
        // the flexible width lets the content stretch to fit afterwards.
        double const width = panel && panel->bounds().width() > 0 ? panel->bounds().width() : 320;
        auto content = ui::View::create({ 0, 0, width, panelHeight });
        content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);

        auto background = kd::KDImageView::create({ 0, 0, width, panelHeight });
        background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        content->addSubview(background);

        // The phone in the middle, with the shake button over it.
        double const phoneX = (width - 150) / 2;
        // For width 320, phoneX is 85, so the phone and the same-size shake button placed over it
        // span x 85 to 235.
        auto phone = kd::KDImageView::create({ phoneX, 100, 150, 200 });
        content->addSubview(phone);
        auto shake = ui::Button::create(ui::ButtonType::Custom, { phoneX, 100, 150, 200 });
        content->addSubview(shake);

        auto count = ui::MarkupLabel::create({ 0, 320, width, 24 });
        count->setBackgroundColor(ui::Color::clear());
        content->addSubview(count);

        // Four coins with a hairline at each side.
        double const coinsX = (width - 4 * 36 + 6) / 2;
        // Each coin is 30 wide and the coins are 36 apart, so the row is 138 wide and coinsX
        // centres it: for width 320, coinsX is 91, the coins start at 91, 127, 163 and 199, and
        // the last ends at 229.
        std::array<std::shared_ptr<kd::KDImageView>, 4> coins;
        std::array<std::shared_ptr<ui::Label>, 4> coinLabels;
        for (int i = 0; i < 4; ++i) {
            coins[i] = kd::KDImageView::create({ coinsX + i * 36, 356, 30, 30 });
            content->addSubview(coins[i]);
            coinLabels[i] = label({ coinsX + i * 36, 388, 30, 12 }, {}, 10, ui::Color::whiteColor());
            content->addSubview(coinLabels[i]);
        }
        // Each line leaves 10 points of gap to the coin row: for width 320 the left line runs from
        // 15 to 81 and the right one from 239 to 305, which is 15 from the edge.
        auto leftLine = label({ 15, 371, coinsX - 25, 1 }, {}, 1, ui::Color::whiteColor());
        leftLine->setBackgroundColor(ui::Color::whiteColor().withAlpha(0.5));
        content->addSubview(leftLine);
        auto rightLine = label({ width - coinsX + 10, 371, coinsX - 25, 1 }, {}, 1, ui::Color::whiteColor());
        rightLine->setBackgroundColor(ui::Color::whiteColor().withAlpha(0.5));
        content->addSubview(rightLine);

        // The balance, or the login button, and the share button.
        auto balanceTip = label({ 20, 420, 120, 20 }, "我的红包(元)", 13, ui::Color::whiteColor());
        content->addSubview(balanceTip);
        auto balance = label({ 20, 440, 120, 30 }, "0", 24, ui::Color::whiteColor());
        content->addSubview(balance);
        auto loginImage = ui::ImageView::create({ 20, 432, 24, 24 });
        loginImage->setImage(picture("bundle://home_login_icon@2x.png"));
        content->addSubview(loginImage);
        auto login = button({ 48, 424, 110, 40 }, loginTitle);
        content->addSubview(login);
        auto share = button({ width - 150, 424, 130, 40 }, "告诉好友");
        content->addSubview(share);
        auto shareCaption = label({ width - 150, 464, 130, 16 }, {}, 11, ui::Color::whiteColor());
        content->addSubview(shareCaption);

        // Only a QNShakeView owner gets the references and the targets. Any other owner just gets
        // the built tree back. Only content is held strongly; the other members are weak and live
        // as long as the tree holds them.
        if (panel) {
            panel->m_customView = content;
            panel->m_shakeBgImgView = background;
            panel->m_phoneImgView = phone;
            panel->m_shakeBtn = shake;
            panel->m_shakeCountLabel = count;
            for (int i = 0; i < 4; ++i) {
                panel->m_fendraImgs[i] = coins[i];
                panel->m_fendraLabels[i] = coinLabels[i];
            }
            panel->m_leftLine = leftLine;
            panel->m_rightline = rightLine;
            panel->m_allBaoTipLabel = balanceTip;
            panel->m_allBaoSumLabel = balance;
            panel->m_loginTitleImg = loginImage;
            panel->m_loginBtn = login;
            panel->m_shareBtn = share;
            panel->m_shareLabel = shareCaption;
            login->addTarget(panel, &QNShakeView::addLoginHomeClicked, ui::ControlEvent::TouchUpInside);
            share->addTarget(panel, &QNShakeView::addShareFriendClicked, ui::ControlEvent::TouchUpInside);
            shake->addTarget(panel, &QNShakeView::addShakeClicked, ui::ControlEvent::TouchUpInside);
        }
        return ui::NibRegistry::Objects { content };
    });
}

void QNShakeView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    // The builder fills the weak members during load, so they can only be read after it.
    // m_customView keeps the tree, and so those members, alive.
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    if (m_customView)
        addSubview(m_customView);

    auto background = shakeBgImgView();
    auto phone = phoneImgView();
    if (background)
        background->setDefaultImage(picture("bundle://home_main_bg@2x.png"));
    if (phone)
        phone->setDefaultImage(picture("bundle://home_shake@2x.png"));
    for (auto const& coin : m_fendraImgs) {
        if (auto view = coin.lock())
            view->setDefaultImage(picture(coinPicture));
    }
    for (auto view : { background, phone })
        if (view)
            view->setBackgroundColor(ui::Color::clear());
    // The array is rebuilt from scratch, so a second init does not double it. It holds in order
    // the coins that still exist, so a coin missing here shifts the later indexes in
    // freshCountImage.
    m_countImgArray.clear();
    for (auto const& coin : m_fendraImgs) {
        auto view = coin.lock();
        if (!view)
            continue;
        view->setBackgroundColor(ui::Color::clear());
        m_countImgArray.push_back(view);
    }
    if (auto count = shakeCountLabel())
        count->setTextAlignment(ui::TextAlignment::Center);
    // The phone picture takes no touches; taps are left to the shake button over it.
    if (phone)
        phone->setUserInteractionEnabled(false);
    for (auto line : { leftLine(), rightline() }) {
        if (!line)
            continue;
        // The lines are built 1 point high and thinned here to 0.5 points.
        auto lineFrame = line->frame();
        line->setFrame({ lineFrame.x(), lineFrame.y(), lineFrame.width(), 0.5 });
    }
    // The panel and its content share one colour, so any area the content does not cover matches
    // it.
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    if (m_customView)
        m_customView->setBackgroundColor(kd::colorWithHex(backgroundHex));
}

void QNShakeView::addShareFriendClicked(ui::Control&)
{
    if (m_shareCallBack)
        m_shareCallBack();
}

void QNShakeView::addLoginHomeClicked(ui::Control&)
{
    if (m_loginCallBack)
        m_loginCallBack();
}

void QNShakeView::addShakeClicked(ui::Control&)
{
    if (m_shakeClickCallBack)
        m_shakeClickCallBack();
}

void QNShakeView::freshCountImage(int n)
{
    // freshCountImage(2) turns coins 0 and 1 gold and leaves 2 and 3 plain; with n 0 or below
    // every coin is plain, and with n 4 or above every coin is gold.
    for (std::size_t i = 0; i < m_countImgArray.size(); ++i)
        m_countImgArray[i]->setDefaultImage(picture(static_cast<int>(i) < n ? goldCoinPicture : coinPicture));
}

namespace {

constexpr char const* whiteText = "<font size=16 color='#FFFFFF'>%@</font>";
constexpr char const* chancesText
    = "<font size=16 color='#FFFFFF'>%@</font><font size=16 color='#FFFFFF'>%i</font><font size=16 color='#FFFFFF'>%@</font>";

} // namespace

void QNShakeView::showChances(int chances)
{
    if (auto count = shakeCountLabel()) {
        // For chances 3 the markup reads "今天还有", then "3", then "次机会哦", in white 16-point text;
        // zero or fewer chances show the single can't-shake line.
        if (chances >= 1)
            count->setMarkup(base::format(chancesText, "今天还有", chances, "次机会哦"));
        else
            count->setMarkup(base::format(whiteText, "今天不能摇了"));
    }
    // The coins are updated even when the label is gone.
    freshCountImage(chances);
}

void QNShakeView::showAccount(bool signedIn, std::string const& balance, bool hasShare)
{
    auto tipLabel = allBaoTipLabel();
    auto sumLabel = allBaoSumLabel();
    auto share = shareBtn();
    auto login = loginBtn();
    auto loginImage = loginTitleImg();
    // The share caption is hidden in both states.
    if (auto label = shareLabel())
        label->setHidden(true);
    for (auto const& label : { tipLabel, sumLabel })
        if (label)
            label->setHidden(!signedIn);
    if (loginImage)
        loginImage->setHidden(signedIn);
    if (login) {
        login->setEnabled(!signedIn);
        // Signed in, the login button stays in place but is disabled and has an empty title.
        login->setTitle(signedIn ? std::string() : loginTitle, ui::ControlState::Normal);
    }
    // Signed out, the balance text is left as it was, since its labels are hidden anyway, and the
    // share button shows its plain title.
    if (!signedIn) {
        if (share)
            share->setTitle("告诉好友", ui::ControlState::Normal);
        return;
    }
    if (sumLabel)
        sumLabel->setText(balance);
    // Once the day's share is done (hasShare) the plain title shows; before that, the title offers
    // the extra chance.
    if (share)
        share->setTitle(hasShare ? "告诉好友" : "告诉好友+1机会", ui::ControlState::Normal);
}

} // namespace app
