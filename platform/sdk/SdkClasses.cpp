/*
 * Registers twelve SDK classes with the class registry in one call, each with the base class named
 * beside it. Response types go under their response bases, WechatResponse and WeiboResponse; the
 * composers go under ui::ViewController; the rest, the response bases included, go under
 * base::Object.
 */
#include "platform/sdk/SdkClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/sdk/LocationManager.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/SmsComposer.h"
#include "platform/sdk/WechatMessages.h"
#include "platform/sdk/WeiboHttpRequest.h"
#include "platform/sdk/WeiboMessages.h"

namespace sdk {

void registerSdkClasses()
{
    base::registerClass<LocationManager, base::Object>();
    base::registerClass<MailComposer, ui::ViewController>();
    base::registerClass<QqAuthorization, base::Object>();
    base::registerClass<SmsComposer, ui::ViewController>();
    base::registerClass<WechatAuthResponse, WechatResponse>();
    base::registerClass<WechatPayResponse, WechatResponse>();
    base::registerClass<WechatResponse, base::Object>();
    base::registerClass<WechatSendMessageResponse, WechatResponse>();
    base::registerClass<WeiboHttpRequest, base::Object>();
    base::registerClass<WeiboAuthorizeResponse, WeiboResponse>();
    base::registerClass<WeiboResponse, base::Object>();
    base::registerClass<WeiboSendMessageResponse, WeiboResponse>();
}

} // namespace sdk
