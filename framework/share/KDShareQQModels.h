#pragma once

#include "framework/share/KDShareQQBaseModel.h"

namespace kd {

// Sends the share's text (with its link) to a QQ friend through the QQ app. A message handed
// over leaves the send callbacks stored: the outcome comes when QQ reopens the app.
class KDShareQQModel : public KDShareQQBaseModel {
    BASE_CLASS(KDShareQQModel)
public:
    void sendMessage() override;
    void handleSendResult(int code);
};

// Posts a news item (title, text, link, preview picture) to QZone through the QQ app. The
// results it gives are interim notices: the outcome comes when QQ reopens the app.
class KDShareQZoneModel : public KDShareQQBaseModel {
    BASE_CLASS(KDShareQZoneModel)
public:
    void sendMessage() override;
    void checkQQApiSendResultCode(int code);

private:
    void sendNews(sdk::QqNewsObject news);
};

// Posts the share's text with its picture to QQ microblog through the QQ library.
class KDShareQQMicroBlogModel : public KDShareQQBaseModel {
    BASE_CLASS(KDShareQQMicroBlogModel)
public:
    void sendMessage() override;
};

} // namespace kd
