/*
 * Shows the text under the share model's message key as a success or failure tip on the page,
 * depending on done.
 */
#include "app/share/ShareResultTips.h"

#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/share/KDShareBaseModel.h"
#include "platform/base/Value.h"

namespace app::sharetips {

void showSendResult(ui::ViewController& page, base::Value const& result, bool done)
{
    auto const& message = result[kd::KDShareBaseModel::messageKey];
    // Any result whose message is missing or is not text shows no tip at all.
    if (!message.isText())
        return;
    if (done)
        kd::showSuccessTip(page, message.text());
    else
        kd::showFailTip(page, message.text());
}

} // namespace app::sharetips
