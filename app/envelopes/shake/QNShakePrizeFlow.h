#pragma once

#include "platform/base/Object.h"
#include "platform/ui/AnimationDelegate.h"

#include <memory>
#include <string>

namespace app {

class QNShakeBalanceFlow;
class QNShakeBindFlow;
class QNShakeFlowHost;

// The shake itself: a shake (or the panel's shake button) plays the shake sound and wobbles the
// panel's phone picture in four steps of wobbleStep seconds (its tag counts the steps), then asks
// the model for a prize, signed in or out. The reply plays the prize sound when there is a prize
// and has the screen show the result. A shake is refused while the result mask is up (no sound,
// no wobble), sends nothing while a prize request is in flight or a result popup is up, and with
// no chances left only shows the toast. Held by the shake screen, which it holds weakly, with the
// account and binding flows it resets; the wobble's animation delegate; main thread only.
class QNShakePrizeFlow : public base::Object
    , public ui::AnimationDelegate {
    BASE_CLASS(QNShakePrizeFlow)
public:
    static constexpr double wobbleStep = 0.05;
    static constexpr double wobbleAngle = 0.3490658;
    static constexpr char const* wobbleContext = "QNHomeCenterWobble";

    static std::shared_ptr<QNShakePrizeFlow> create(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeBalanceFlow> balance,
        std::shared_ptr<QNShakeBindFlow> bind);

    // A shake or the shake button: the sound and the first step of the wobble.
    void shake();
    // One step of the wobble; the next step starts when this one's animation ends.
    void shakeAnmation();
    void playShakeSound();
    // The prize request, when a shake may send one.
    void loadShakeFendra();

    bool endShaking() const { return m_endShaking; }
    void setEndShaking(bool on) { m_endShaking = on; }

    void animationDidStop(std::string const& context, bool finished) override;

private:
    QNShakePrizeFlow(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeBalanceFlow> balance, std::shared_ptr<QNShakeBindFlow> bind);

    // The prize sound, when the reply holds a prize.
    void checkGetFendraPlaySound();

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::shared_ptr<QNShakeBalanceFlow> m_balance;
    std::shared_ptr<QNShakeBindFlow> m_bind;
    bool m_endShaking = false;
};

} // namespace app
