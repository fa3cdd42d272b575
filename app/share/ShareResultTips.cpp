#include "app/share/ShareResultTips.h"

#include "app/core/QNUtils.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/share/KDShareBaseModel.h"
#include "platform/base/Value.h"

namespace app::sharetips {

void showSendResult(ui::ViewController& page, base::Value const& result, bool done)
{
    auto const& message = result[kd::KDShareBaseModel::messageKey];
    if (!message.isText())
        return;
    if (done)
        kd::showSuccessTip(page, message.text());
    else
        kd::showFailTip(page, message.text());
}

void showQQReply(ui::ViewController& page, int status)
{
    if (status == QNUtils::qqShareSucceeded)
        kd::showSuccessTip(page, "分享成功");
    else if (status == QNUtils::qqShareFailed)
        kd::showFailTip(page, "分享失败");
}

} // namespace app::sharetips
