/*
 * Defines the app's fixed store model: seven entities, each with typed attributes and a list of
 * name-to-entity links. The model is built once on first call and returned by reference after
 * that. The coordinator turns each entity into a table with one column per attribute. Renaming an
 * attribute or changing its type therefore makes existing store files fail the coordinator's fit
 * check and be refused.
 */
#include "platform/store/CoreDataModel.h"

#include "platform/store/Model.h"

namespace store {

namespace {

// Short aliases keep the attribute lists below readable.
constexpr auto text = AttributeType::Text;
constexpr auto date = AttributeType::Date;
constexpr auto binary = AttributeType::Binary;

} // namespace

Model const& coreDataModel()
{
    // NOTE: attribute1 and attribute2, and the deal and shop links of the favourites, are part
    // of the stored layout although the app never sets them.
    static Model const model { {
        { "VelmoDeal",
            { { "dealId", text }, { "content", binary }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            {} },
        { "VelmoShop",
            { { "shopId", text }, { "content", binary }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            {} },
        { "VelmoDealFavorite",
            { { "dealId", text }, { "userId", text }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            { { "deal", "VelmoDeal" } } },
        { "VelmoShopFavorite",
            { { "shopId", text }, { "userId", text }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            { { "shop", "VelmoShop" } } },
        { "VelmoConfig", { { "configKey", text }, { "configValue", binary } }, {} },
        { "VelmoDealHistory",
            { { "dealId", text }, { "updated", date }, { "attribute1", text }, { "attribute2", text } }, {} },
        { "VelmoShopHistory",
            { { "shopId", text }, { "updated", date }, { "attribute1", text }, { "attribute2", text } }, {} },
    } };
    // A function-local static is initialised once, even when first called from several threads, so
    // every caller gets the same model.
    return model;
}

} // namespace store
