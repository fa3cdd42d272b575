#include "framework/share/KDShareVo.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/KeyedArchiver.h"

namespace kd {

namespace {

void encodeText(base::KeyedArchiver& archiver, std::optional<std::string> const& text, char const* key)
{
    if (text)
        archiver.encodeObject(*text, key);
}

std::optional<std::string> decodeText(base::KeyedUnarchiver& unarchiver, char const* key)
{
    auto value = unarchiver.decodeObject(key);
    if (!value.isText())
        return std::nullopt;
    return value.text();
}

} // namespace

std::shared_ptr<KDShareVo> KDShareVo::copy() const
{
    auto made = base::ClassRegistry::shared().createAs<KDShareVo>(className());
    if (!made)
        made = std::make_shared<KDShareVo>();
    made->title = title;
    made->appTitle = appTitle;
    made->message = message;
    made->imageNormal = imageNormal;
    made->imageSmall = imageSmall;
    made->shareUrl = shareUrl;
    made->previewText = previewText;
    made->data = data;
    made->order = order;
    return made;
}

void KDShareVo::encode(base::KeyedArchiver& archiver) const
{
    encodeText(archiver, title, "title");
    encodeText(archiver, appTitle, "appTitle");
    encodeText(archiver, message, "message");
    archiver.encodeObject(data, "data");
    archiver.encodeObject(order, "order");
    encodeText(archiver, imageNormal, "imageNormal");
    encodeText(archiver, imageSmall, "imageSmall");
    encodeText(archiver, shareUrl, "shareUrl");
    encodeText(archiver, previewText, "previewText");
}

void KDShareVo::decode(base::KeyedUnarchiver& unarchiver)
{
    // NOTE: the flag is not archived and an unarchived record leaves it off.
    needAppendDostraDownload = false;
    title = decodeText(unarchiver, "title");
    appTitle = decodeText(unarchiver, "appTitle");
    message = decodeText(unarchiver, "message");
    data = unarchiver.decodeObject("data");
    order = unarchiver.decodeObject("order");
    imageNormal = decodeText(unarchiver, "imageNormal");
    imageSmall = decodeText(unarchiver, "imageSmall");
    shareUrl = decodeText(unarchiver, "shareUrl");
    previewText = decodeText(unarchiver, "previewText");
}

} // namespace kd
