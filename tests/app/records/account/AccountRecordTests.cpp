/*
 * Checks the account records: building a user from a passport reply, archiving users, grades and
 * partner tokens and reading them back, reading archives with fewer fields, and copying a user.
 * Archives go through the support helpers, whose text form lets two records be compared whole.
 * fullUser fills each user field, so a lost field shows in that text.
 */
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using app::KDUserVo;
using testing_support::archiveRoundTrip;
using testing_support::archiveText;
using testing_support::unarchiveFields;

namespace {

class AccountRecordTest : public testing_support::MirelleTest { };

base::Value json(char const* text)
{
    // Dereferences the parse result, so the text must be valid JSON.
    return *base::parseJson(std::string(text));
}

TEST_F(AccountRecordTest, PassportReplyBecomesAUser)
{
    // An id, whether number or string, becomes text, and a null or missing id gives none.
    // active_status 1 or "1" gives status 2; any other value, or none, gives 1.
    struct Case {
        char const* reply;
        std::optional<std::string> userId;
        std::int32_t userStatus;
    } const cases[] = {
        { R"({"id": 123, "active_status": 1})", "123", 2 },
        { R"({"id": "u-77", "active_status": "1"})", "u-77", 2 },
        { R"({"id": null, "active_status": 0})", std::nullopt, 1 },
        { R"({"active_status": "0"})", std::nullopt, 1 },
        { R"({"id": 5})", "5", 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply);
        auto user = KDUserVo::convertJSONToUser(json(c.reply));
        EXPECT_EQ(user->userId, c.userId);
        EXPECT_EQ(user->userStatus, c.userStatus);
    }

    // A null invite_code reads as none, and the login time is set to the clock's now. Password,
    // email and login name are not read from the reply.
    auto user = KDUserVo::convertJSONToUser(json(R"({"id": 9, "phone_number": "13800000000",
        "access_token": "tok", "user_name": "小明", "invite_code": null, "active_status": 1})"));
    EXPECT_EQ(user->phone, "13800000000");
    EXPECT_EQ(user->token, "tok");
    EXPECT_EQ(user->name, "小明");
    EXPECT_EQ(user->inviteCode, std::nullopt);
    EXPECT_EQ(user->lastLoginTime, base::Date { base::Clock::nowSeconds() });
    EXPECT_EQ(user->password, std::nullopt);
    EXPECT_EQ(user->email, std::nullopt);
    EXPECT_EQ(user->nameForLogin, std::nullopt);
}

std::shared_ptr<KDUserVo> fullUser()
{
    auto user = std::make_shared<KDUserVo>();
    user->userId = "1001";
    user->name = "小明";
    user->email = "xm@example.com";
    user->password = "typed-secret";
    user->userStatus = 2;
    user->lastLoginTime = base::Date { 1400000000.25 };
    user->phone = "13800000000";
    user->token = "access-token";
    // An empty invite code, as distinct from none, checks that the archive keeps the empty string.
    user->inviteCode = "";
    user->nameForLogin = "xm";
    user->hasCampusInformation = true;
    user->campusCode = "PKU";
    return user;
}

TEST_F(AccountRecordTest, UserArchiveKeepsEverythingButThePassword)
{
    auto user = fullUser();
    auto text = archiveText(user);
    // The password is never written. The login name is written under the key stringUsedForLogin.
    EXPECT_EQ(text.find("typed-secret"), std::string::npos);
    EXPECT_NE(text.find("\"stringUsedForLogin\""), std::string::npos);

    auto decoded = archiveRoundTrip(user);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->password, std::nullopt);
    EXPECT_EQ(decoded->userId, "1001");
    EXPECT_EQ(decoded->inviteCode, "");
    EXPECT_EQ(decoded->lastLoginTime, user->lastLoginTime);
    EXPECT_EQ(decoded->nameForLogin, "xm");
    EXPECT_TRUE(decoded->hasCampusInformation);
    // Archiving the decoded user again gives the same text, so every archived field, campus fields
    // included, came back unchanged.
    EXPECT_EQ(archiveText(decoded), text);
}

TEST_F(AccountRecordTest, UserFromAnOlderArchive)
{
    // A numeric userId is read as text, and a stored password is ignored. A status absent from the
    // archive stays 0, unlike the 1 a passport reply gives.
    auto user = unarchiveFields<KDUserVo>("KDUserVo", R"({"userId": 123, "name": "老用户", "password": "old"})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "123");
    EXPECT_EQ(user->name, "老用户");
    EXPECT_EQ(user->password, std::nullopt);
    EXPECT_EQ(user->userStatus, 0);
    EXPECT_EQ(user->inviteCode, std::nullopt);
}

TEST_F(AccountRecordTest, UserCopyLeavesTheCampusFieldsOut)
{
    auto user = fullUser();
    // The copy keeps the password but not the campus fields. Once those are set back the two
    // archives match, since the password is in neither.
    auto copy = user->copy();
    EXPECT_EQ(copy->password, "typed-secret");
    EXPECT_FALSE(copy->hasCampusInformation);
    EXPECT_EQ(copy->campusCode, std::nullopt);
    copy->hasCampusInformation = true;
    copy->campusCode = "PKU";
    EXPECT_EQ(archiveText(copy), archiveText(user));
}

TEST_F(AccountRecordTest, GradeKey)
{
    struct Case {
        std::int32_t grade;
        char const* key;
    } const cases[] = { { 0, "z0" }, { 1, "z0" }, { 2, "z1" }, { 5, "z4" }, { -1, "z-1" } };
    for (auto const& c : cases) {
        app::VelmoMyGradeVo grade;
        grade.grade = c.grade;
        EXPECT_EQ(grade.getGradeKey(), c.key) << c.grade;
    }
}

TEST_F(AccountRecordTest, GradeAndPartnerTokensRoundTrip)
{
    auto grade = std::make_shared<app::VelmoMyGradeVo>();
    grade->grade = 3;
    grade->price = 2990;
    auto decodedGrade = archiveRoundTrip(grade);
    ASSERT_TRUE(decodedGrade);
    EXPECT_EQ(decodedGrade->grade, 3);
    EXPECT_EQ(decodedGrade->price, 2990);

    auto taobao = std::make_shared<app::VelmoTaobaoVo>();
    taobao->nickName = "淘友";
    taobao->expiresAt = base::Date { 1500000000 };
    taobao->accessToken = "tb-token";
    taobao->partnerType = 1;
    auto decodedTaobao = archiveRoundTrip(taobao);
    ASSERT_TRUE(decodedTaobao);
    EXPECT_EQ(decodedTaobao->nickName, "淘友");
    EXPECT_EQ(decodedTaobao->expiresAt, taobao->expiresAt);
    EXPECT_EQ(decodedTaobao->accessToken, "tb-token");
    EXPECT_EQ(decodedTaobao->partnerType, 1);

    // Fields absent from the archive read back as none.
    auto weibo = unarchiveFields<app::VelmoSinaWeiboVo>("VelmoSinaWeiboVo", R"({"accessToken": "wb", "partnerType": 2})");
    ASSERT_TRUE(weibo);
    EXPECT_EQ(weibo->accessToken, "wb");
    EXPECT_EQ(weibo->partnerType, 2);
    EXPECT_EQ(weibo->nickName, std::nullopt);
    EXPECT_EQ(weibo->expiresAt, std::nullopt);
}

} // namespace
