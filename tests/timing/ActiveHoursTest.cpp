// Active hours: the text read and written back, and the answer on a wall clock in real time
// zones, Europe/Berlin's summer-time changes of 2026 among them (29 March 02:00 -> 03:00,
// 25 October 03:00 -> 02:00).
#include "timing/ActiveHours.h"

#include "fakes/FakeWallClock.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::FakeWallClock;
using test::Utc;

TEST(ActiveHoursTest, GoodTextsReadAndComeBackInTheirCanonicalForm)
{
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"Mon-Fri 08:30-12:00,13:00-17:30", "Mon-Fri 08:30-12:00,13:00-17:30"},
        {"Sat 22:00-02:00", "Sat 22:00-02:00"},
        {" mon-FRI 8:30-17:30 ;SAT 10:00-14:00 ", "Mon-Fri 08:30-17:30; Sat 10:00-14:00"},
        {"Mon,Wed,Fri 09:00-10:00", "Mon,Wed,Fri 09:00-10:00"},
        {"Fri-Mon 20:00-24:00", "Mon,Fri-Sun 20:00-24:00"},
        {"Sat,Sun 10:00-11:00", "Sat-Sun 10:00-11:00"},
        {"Mon-Sun 00:00-24:00", "Mon-Sun 00:00-24:00"},
        {"Tue 13:00-17:00, 08:00-12:00", "Tue 08:00-12:00,13:00-17:00"},
        {"Mon-Fri 09:00-17:00; Mon 18:00-20:00; Tue 09:00-17:00", "Mon 09:00-17:00,18:00-20:00; Tue-Fri 09:00-17:00"},
        {"Sun 23:59-00:00", "Sun 23:59-00:00"},
        {"  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ActiveHours hours = ActiveHours::parse(c.text);
        EXPECT_EQ(hours.text(), c.canonical);
        EXPECT_EQ(ActiveHours::parse(hours.text()), hours);
    }
}

TEST(ActiveHoursTest, ABadTextFailsQuotingThePartThatCannotBeRead)
{
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"Mnd 08:00-09:00", "'Mnd'"},
        {"Monday 08:00-09:00", "'Monday'"},
        {"Mon-Funday 08:00-09:00", "'Funday'"},
        {"Mon-Fri", "'Mon-Fri'"},
        {"08:00-17:00", "'08:00-17:00'"},
        {"Mon 08:00", "'08:00'"},
        {"Mon - Fri 08:00-09:00", "'- Fri 08:00-09:00'"},
        {"Mon 08:00-09:00 10:00-11:00", "'08:00-09:00 10:00-11:00'"},
        {"Mon 25:00-26:00", "'25:00'"},
        {"Mon 08:60-09:00", "'08:60'"},
        {"Mon 8:5-9:00", "'8:5'"},
        {"Mon 0800-0900", "'0800'"},
        {"Mon 24:00-02:00", "'24:00'"},
        {"Mon 09:00-24:30", "'24:30'"},
        {"Mon 08:00-08:00", "'08:00-08:00'"},
        {"Mon 08:00-09:00,", "','"},
        {"Mon 08:00-09:00;; Tue 10:00-11:00", "';'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ActiveHours::parse(c.text);
            ADD_FAILURE() << "read without a failure";
        } catch (const Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.quoted), std::string::npos) << failure.what();
        }
    }
}

TEST(ActiveHoursTest, TheAnswerSaysWhetherActiveAndUntilTheNextChange)
{
    const auto never = WallClock::Instant::max();
    const struct {
        const char* what;
        const char* zone;
        const char* text;
        WallClock::Instant now;
        bool active;
        WallClock::Instant until;
    } cases[] = {
        {"late on Saturday", "Europe/Berlin", "Sat 22:00-02:00", Utc(2026, 1, 10, 22, 30), true, Utc(2026, 1, 11, 1)},
        {"after midnight, on Sunday", "Europe/Berlin", "Sat 22:00-02:00", Utc(2026, 1, 11, 0, 59), true, Utc(2026, 1, 11, 1)},
        {"at the range's end", "Europe/Berlin", "Sat 22:00-02:00", Utc(2026, 1, 11, 1), false, Utc(2026, 1, 17, 21)},
        {"the weekend", "Europe/Berlin", "Mon-Fri 08:30-12:00,13:00-17:30", Utc(2026, 1, 9, 17), false, Utc(2026, 1, 12, 7, 30)},
        {"lunch", "Europe/Berlin", "Mon-Fri 08:30-12:00,13:00-17:30", Utc(2026, 1, 7, 11, 30), false, Utc(2026, 1, 7, 12)},
        {"ranges that meet at midnight", "Europe/Berlin", "Mon 20:00-24:00; Tue 00:00-06:00", Utc(2026, 1, 12, 20), true, Utc(2026, 1, 13, 5)},
        {"another time zone", "Asia/Tokyo", "Mon-Fri 08:30-12:00,13:00-17:30", Utc(2026, 1, 7, 11, 30), false, Utc(2026, 1, 7, 23, 30)},
        {"before a range begun in the skipped hour", "Europe/Berlin", "Sun 02:30-05:00", Utc(2026, 3, 29, 0, 59), false, Utc(2026, 3, 29, 1)},
        {"in a range begun in the skipped hour", "Europe/Berlin", "Sun 02:30-05:00", Utc(2026, 3, 29, 1), true, Utc(2026, 3, 29, 3)},
        {"a range wholly in the skipped hour", "Europe/Berlin", "Sun 02:00-02:45", Utc(2026, 3, 29, 0, 30), false, Utc(2026, 4, 5, 0)},
        {"a night shortened by the skip", "Europe/Berlin", "Sat 22:00-04:00", Utc(2026, 3, 29, 0, 30), true, Utc(2026, 3, 29, 2)},
        {"the first of a repeated hour", "Europe/Berlin", "Sun 02:00-02:30", Utc(2026, 10, 25, 0, 10), true, Utc(2026, 10, 25, 0, 30)},
        {"the second of a repeated hour", "Europe/Berlin", "Sun 02:00-02:30", Utc(2026, 10, 25, 1, 10), false, Utc(2026, 11, 1, 1)},
        {"a night lengthened by the repeat", "Europe/Berlin", "Sun 01:00-04:00", Utc(2026, 10, 25, 2, 30), true, Utc(2026, 10, 25, 3)},
        {"all but Sunday", "Europe/Berlin", "Mon-Sat 00:00-24:00", Utc(2026, 1, 10, 11), true, Utc(2026, 1, 10, 23)},
        {"the empty schedule", "Europe/Berlin", "", Utc(2026, 1, 10, 11), false, never},
        {"the whole week", "Europe/Berlin", "Mon-Sun 00:00-24:00", Utc(2026, 3, 29, 1), true, never},
        {"the whole week in pieces", "Europe/Berlin", "Mon-Sun 12:00-00:00; Mon-Sun 00:00-12:00", Utc(2026, 10, 25, 1), true, never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeWallClock clock(c.zone, c.now);
        const ActiveAnswer answer = ActiveHours::parse(c.text).answer(clock);
        EXPECT_EQ(answer.active, c.active);
        EXPECT_EQ(answer.until, c.until) << OutsideActiveHoursText(clock, answer.until);
    }
}

TEST(ActiveHoursTest, TheAnswerFollowsAChangeOfTimeZone)
{
    const auto hours = ActiveHours::parse("Mon-Fri 08:30-17:30");
    FakeWallClock clock("Europe/Berlin", Utc(2026, 1, 7, 8));
    EXPECT_TRUE(hours.answer(clock).active);
    FakeWallClock::setZone("America/New_York");
    EXPECT_EQ(hours.answer(clock).until, Utc(2026, 1, 7, 13, 30));
    EXPECT_FALSE(hours.answer(clock).active);
}

TEST(ActiveHoursTest, TheTraySaysUntilWhenOnTheWallClock)
{
    const FakeWallClock clock("Europe/Berlin", Utc(2026, 1, 9, 17));
    const auto answer = ActiveHours::parse("Mon-Fri 08:30-17:30").answer(clock);
    EXPECT_EQ(OutsideActiveHoursText(clock, answer.until), "outside active hours until Mon 08:30");
    EXPECT_EQ(OutsideActiveHoursText(clock, WallClock::Instant::max()), "outside active hours");
}

} // namespace
} // namespace kestrova
