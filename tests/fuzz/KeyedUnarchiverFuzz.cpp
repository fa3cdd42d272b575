// Archives are files in the sandbox, which can be damaged or edited: unarchiving any bytes must
// not crash, whatever records of registered classes the document names.
#include "platform/base/ClassRegistry.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/PropertyTable.h"

#include <cstddef>
#include <cstdint>

namespace {

struct FuzzCity : base::Object {
    BASE_CLASS(FuzzCity)
public:
    std::string cityId;
    std::optional<std::string> name;
};
BASE_PROPERTIES(FuzzCity, base::Object, cityId, name);

struct FuzzUser : base::Object {
    BASE_CLASS(FuzzUser)
public:
    base::Value userId;
    std::string nickName;
    std::int64_t score = 0;
    bool isVip = false;
    double ratio = 0;
    std::optional<base::Date> signDate;
    base::Data avatar;
    std::shared_ptr<FuzzCity> city;
    std::vector<std::shared_ptr<FuzzCity>> visited;
    base::Value extras;
};
BASE_PROPERTIES(FuzzUser, base::Object, userId, nickName, score, isVip, ratio, signDate, avatar, city, visited, extras);

// Reads every kind of entry, as records that code themselves do.
struct FuzzState : base::Object
    , base::Coding {
    BASE_CLASS(FuzzState)
public:
    void encode(base::KeyedArchiver&) const override { }
    void decode(base::KeyedUnarchiver& u) override
    {
        for (auto const* key : { "user", "list", "count", "flag", "ratio", "version", "data", "date" }) {
            u.decodeObject(key);
            u.decodeBool(key);
            u.decodeInt32(key);
            u.decodeInt64(key);
            u.decodeDouble(key);
            u.decodeText(key);
            u.decodeData(key);
            u.decodeDate(key);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    base::registerClass<FuzzCity, base::Object>();
    base::registerClass<FuzzUser, base::Object>();
    base::registerClass<FuzzState, base::Object>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    base::Value root = base::KeyedUnarchiver::unarchive(base::Data(data, data + size));
    // Writing back what was read must not crash either.
    if (!root.isNil())
        base::KeyedArchiver::archivedData(root);
    return 0;
}
