#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/base/Bundle.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"
#include "tests/app/envelopes/EnvelopeTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace envelope_testing {

// The shake screen's fixture: a bundle with the shake sounds and two coin pictures of different
// sizes (plain 1 x 1 points, gold 1.5 x 1), the intro and the help mask already seen, and the
// screen as the root of the key window's navigation, its configuration answered.
class ShakeScreenTest : public EnvelopeTest {
protected:
    void SetUp() override
    {
        EnvelopeTest::SetUp();
        app::QNHomeCenterVCL::resetForTesting();
        app::QNForwardSingleton::resetForTesting();
        namespace fs = std::filesystem;
        auto bundle = tempRoot() / "bundle";
        fs::copy(fixturePath("bundle"), bundle, fs::copy_options::recursive);
        for (auto const* sound : { "shake_sound.wav", "shake_get.caf", "shake_fail.caf" })
            std::ofstream(bundle / sound) << "RIFF";
        fs::copy_file(fixturePath("images/palette.png"), bundle / "home_coin@2x.png");
        fs::copy_file(fixturePath("images/rgba.png"), bundle / "home_coin_gold@2x.png");
        base::Bundle::setMainPath(bundle.string());
        state = app::VelmoDataModelSingleton::sharedInstance();
        state->versions().oldCurrVersion = state->versions().currentVersion;
        base::UserDefaults::standard().set(app::QNHomeCenterVCL::helpTipKey, std::string());
    }

    void TearDown() override
    {
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        root.reset();
        screen.reset();
        app::QNHomeCenterVCL::resetForTesting();
        EnvelopeTest::TearDown();
    }

    // Shows the screen and answers its configuration request with `config` and, when signed in,
    // its balance request with `balance`.
    void open(std::string const& config = R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})",
        std::string const& balance = R"({"totalprice":0,"remaincount":3,"share":0})")
    {
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        screen = app::QNHomeCenterVCL::create();
        root = kd::KDNavigationViewCTL::create(screen);
        window->setRootViewController(root);
        base::RunLoop::main().runUntilIdle();
        auto const first = transport().requests().front().urlText();
        ASSERT_EQ(first.substr(0, first.find('?')), std::string(host) + "/api/v2/prizeconfig");
        answer(200, config);
        if (state->session().user)
            answer(200, balance);
    }

    void signIn(std::optional<std::string> phone = "13800138000")
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "88";
        user->phone = std::move(phone);
        state->session().user = user;
    }

    std::shared_ptr<app::QNHomeModel> model() { return screen->homeModel(); }
    std::shared_ptr<ui::View> hostView() { return screen->tabContainerView(); }
    std::shared_ptr<ui::View> hosted(int tag)
    {
        for (auto const& view : hostView()->subviews())
            if (view->tag() == tag)
                return view;
        return nullptr;
    }
    std::size_t requestCount() { return transport().requests().size(); }
    int wobbleSteps()
    {
        int steps = 0;
        for (auto const& record : ui::ViewAnimator::shared().records())
            steps += record.context == "QNHomeCenterWobble";
        return steps;
    }
    std::vector<std::string> const& played() { return ui::SoundPlayer::played(); }
    // The sounds played after the first `count` (a reset of the player would forget the sounds
    // the screen has made, which then play nothing).
    std::vector<std::string> playedSince(std::size_t count)
    {
        auto const& all = played();
        return { all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end() };
    }
    // A shake that the screen hears: the shake sound plays and one request asks the envelope host
    // for a prize at `path`.
    void shakeIsHeard(std::string const& path)
    {
        auto const sounds = played().size();
        auto const before = requestCount();
        ui::Input::shake();
        clock().advance(1);
        EXPECT_EQ(playedSince(sounds), std::vector<std::string> { "shake_sound.wav" });
        ASSERT_EQ(requestCount(), before + 1);
        EXPECT_EQ(lastPath(), std::string(host) + path);
    }

    std::shared_ptr<app::VelmoDataModelSingleton> state;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> root;
    std::shared_ptr<app::QNHomeCenterVCL> screen;
};

} // namespace envelope_testing
