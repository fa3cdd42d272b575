/*
 * Checks every record class of the linked app: each property with a setter and a sample must take
 * its value, then survive a keyed-archive round trip or a copy exactly when its table entry says
 * so, and otherwise read back as a fresh instance's value. recordClasses picks the records out of
 * the class registry, and archiveText turns every value into comparable text. A second test pins
 * that the user's password stays out of the archive and the property description but is kept by
 * copy.
 */
#include "app/records/account/KDUserVo.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Coding.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/PropertyTable.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <algorithm>
#include <gtest/gtest.h>

// Runs in the program that links the whole app, so every record class is registered.

namespace {

using testing_support::archiveText;

// The records: registered classes made by name that archive from their property table.
std::vector<std::string> recordClasses()
{
    auto& classes = base::ClassRegistry::shared();
    std::vector<std::string> records;
    for (auto const& name : classes.classNames()) {
        // Only classes that can be made by name and have a property table are candidates.
        if (!classes.canCreate(name) || !base::PropertyTable::forClass(name))
            continue;
        auto made = classes.create(name);
        // Classes that implement Coding themselves are left out, so only records archived through
        // their property table remain.
        if (made && !dynamic_cast<base::Coding*>(made.get()))
            records.push_back(name);
    }
    return records;
}

TEST(RecordRoundTrip, EveryDeclaredPropertyOfEveryRecordArchivesAndCopiesByItsRules)
{
    auto const records = recordClasses();
    // A few known records must appear, so a filter that quietly selects nothing still fails.
    for (auto const* expected : { "KDUserVo", "KDCityVo", "VelmoDealVo", "VelmoShopVo", "VelmoConfigBVO", "KDGpsAddressVo" })
        EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end()) << expected;
    for (auto const& name : records) {
        SCOPED_TRACE(name);
        auto& classes = base::ClassRegistry::shared();
        // Two instances are made: fresh keeps the defaults, and filled receives every sample.
        auto const fresh = classes.create(name);
        auto const filled = classes.create(name);
        auto const table = base::PropertyTable::forClass(name);
        for (auto const& property : table->all()) {
            // A property without a setter or sample keeps its default in filled, so both
            // expectations below compare equal for it.
            if (!property.set || !property.sample)
                continue;
            property.set(*filled, property.sample());
            // Each sample must differ from the default, or this check fails.
            EXPECT_NE(archiveText(property.get(*filled)), archiveText(property.get(*fresh))) << property.name << " didn't take its value";
        }

        auto const restored = base::KeyedUnarchiver::unarchive(*base::KeyedArchiver::archivedData(filled)).object();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->className(), name);
        auto const copy = base::copyRecord(*filled);
        ASSERT_TRUE(copy);
        for (auto const& property : table->all()) {
            auto const value = archiveText(property.get(*filled));
            auto const empty = archiveText(property.get(*fresh));
            // The archived and copied flags pick the expectation: the filled value when the
            // property is carried, the fresh default when it is not.
            EXPECT_EQ(archiveText(property.get(*restored)), property.archived ? value : empty) << property.name << " through the archive";
            EXPECT_EQ(archiveText(property.get(*copy)), property.copied ? value : empty) << property.name << " in the copy";
        }
    }
}

TEST(RecordRoundTrip, TheUsersPasswordStaysInMemoryAndOutOfItsTextForm)
{
    auto user = std::make_shared<app::KDUserVo>();
    user->name = "小明";
    user->password = "secret-pass";
    user->token = "secret-token";
    user->nameForLogin = "13800000000";
    auto const archived = archiveText(user);
    EXPECT_EQ(archived.find("secret-pass"), std::string::npos);
    // The login name is archived under the key stringUsedForLogin rather than under its member
    // name.
    EXPECT_NE(archived.find("\"stringUsedForLogin\""), std::string::npos);
    auto const text = base::describeProperties(*user);
    // Neither the password nor the token reaches the description, while the name does.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_NE(text.find("小明"), std::string::npos);
    EXPECT_EQ(user->copy()->password, "secret-pass");
}

} // namespace
