#include "app/catalogue/services/VelmoJsonReaders.h"

#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"

#include <limits>

namespace app::jsonread {

std::optional<std::string> textOf(base::Value const& value)
{
    return kd::optionalText(value);
}

std::int32_t int32Of(base::Value const& value)
{
    auto number = value.toInt64();
    if (number > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (number < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

std::int32_t creditLevel(base::Value const& name)
{
    if (!name.isText())
        return 0;
    auto const& text = name.text();
    if (text == "cap")
        return 2;
    if (text == "blue")
        return 1;
    if (text == "crown")
        return 3;
    return 0;
}

std::shared_ptr<VelmoSoftVo> softOf(base::Value const& json)
{
    auto soft = std::make_shared<VelmoSoftVo>();
    if (!json.isDictionary())
        return soft;
    soft->url = textOf(json["url"]);
    soft->minVersion = textOf(json["min_version"]);
    soft->version = textOf(json["version"]);
    soft->mustUpdate = json["must-update"].toBool();
    soft->softDescription = textOf(json["description"]);
    return soft;
}

std::shared_ptr<VelmoBannerVo> bannerOf(base::Value const& json, BannerPictures pictures)
{
    auto banner = std::make_shared<VelmoBannerVo>();
    banner->bannerId = json.get("id");
    banner->bannerType = json.get("banner_type");
    banner->title = textOf(json["title"]);
    banner->value = textOf(json["value"]);
    banner->dealUrl = textOf(json["deal_url"]);
    banner->wapUrl = textOf(json["wap_url"]);
    banner->bigImageUrl = textOf(json["image_largest_ios_url"]);
    if (pictures == BannerPictures::PhoneAndTablet) {
        banner->imageBigUrl = textOf(json["image_big_ios_url"]);
        if (kd::isPad())
            banner->bigImageUrl = banner->imageBigUrl;
    }
    banner->normalImageUrl = textOf(json["image_middle_ios_url"]);
    banner->smallImageUrl = textOf(json["image_little_ios_url"]);
    banner->show_model = json["show_model"].toBool();
    banner->detailString = textOf(json["detail"]);
    auto const& children = json["child_topics"];
    if (children.isArray() && children.count() > 0) {
        banner->childTopics = recordsOf(children, [](base::Value const& child) {
            auto topic = std::make_shared<VelmoActivityVo>();
            topic->bannerType = child.get("banner_type");
            topic->mImageUrl = textOf(child["image_ios_url"]);
            topic->title = textOf(child["title"]);
            topic->value = textOf(child["value"]);
            return topic;
        });
    }
    return banner;
}

std::shared_ptr<VelmoActivityVo> activityOf(base::Value const& json, ActivityList list)
{
    bool const hot = list == ActivityList::Hot;
    auto activity = std::make_shared<VelmoActivityVo>();
    activity->bannerType = json.get("banner_type");
    activity->dealUrl = textOf(json["deal_url"]);
    activity->activityId = json.get("id");
    activity->lImageUrl = textOf(json[hot ? "image_largest_ios_url2" : "image_largest_ios_url"]);
    activity->mImageUrl = textOf(json[hot ? "image_middle_ios_url2" : "image_middle_ios_url"]);
    activity->sImageUrl = textOf(json[hot ? "image_little_ios_url2" : "image_little_ios_url"]);
    activity->title = textOf(json["title"]);
    activity->value = textOf(json["value"]);
    activity->status = int32Of(json["status"]);
    activity->wapUrl = textOf(json["wap_url"]);
    activity->show_model = json["show_model"].toBool();
    activity->detailString = textOf(json["detail"]);
    activity->ext = textOf(json["ext"]);
    if (hot)
        activity->urlName = textOf(json["url_name"]);
    return activity;
}

} // namespace app::jsonread
