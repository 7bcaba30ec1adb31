// The holds as the settings file keeps them and the command line lays them over for one launch.
#include "app/HoldChoice.h"
#include "platform/qt/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrova::app {
namespace {

class HoldChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ::setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
    }

    QTemporaryDir m_config;
};

TEST_F(HoldChoiceTest, StartsOffButTheFullScreenHoldWhereATrayIsAndKeepsWhatIsStored)
{
    SettingsStore store({});
    EXPECT_EQ(LoadHoldChoice(store, false), HoldChoice{});
    EXPECT_TRUE(LoadHoldChoice(store, true).pauseWhenFullScreen);

    const HoldChoice stored{true, "Mon-Fri 08:30-17:30", true, false};
    ASSERT_FALSE(StoreHoldChoice(store, stored));
    EXPECT_EQ(LoadHoldChoice(SettingsStore({}), true), stored) << "as the next start reads it";

    // A schedule edited by hand into something unreadable is kept, with the switch off.
    ASSERT_FALSE(store.set(SettingsKey::ActiveHours, QStringLiteral("Mon 25:00-26:00")));
    const HoldChoice read = LoadHoldChoice(store, true);
    EXPECT_FALSE(read.keepActiveHours);
    EXPECT_EQ(read.activeHours, "Mon 25:00-26:00");
}

TEST_F(HoldChoiceTest, TheCommandLineSetsOnlyWhatItNames)
{
    const HoldChoice remembered{true, "Sat 22:00-02:00", false, true};
    const struct {
        Presets presets;
        HoldChoice expected;
    } cases[] = {
        {{}, remembered},
        {{.keepActiveHours = false}, {false, "Sat 22:00-02:00", false, true}},
        {{.keepActiveHours = true, .activeHours = "Mon 09:00-10:00"}, {true, "Mon 09:00-10:00", false, true}},
        {{.pauseOnBattery = true, .pauseWhenFullScreen = false}, {true, "Sat 22:00-02:00", true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithPresets(remembered, c.presets), c.expected);
}

} // namespace
} // namespace kestrova::app
