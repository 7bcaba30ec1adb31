// The holds as the settings file keeps them and the command line lays them over for one launch.
#include "app/HoldChoice.h"

#include <QCoreApplication>
#include <QSettings>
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
        QCoreApplication::setOrganizationName(QStringLiteral("kestrova"));
        QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    }

    QTemporaryDir m_config;
};

TEST_F(HoldChoiceTest, StartsOffButTheFullScreenHoldWhereATrayIsAndKeepsWhatIsStored)
{
    EXPECT_EQ(LoadHoldChoice(false), HoldChoice{});
    EXPECT_TRUE(LoadHoldChoice(true).pauseWhenFullScreen);

    const HoldChoice stored{true, "Mon-Fri 08:30-17:30", true, false};
    ASSERT_FALSE(StoreHoldChoice(stored));
    EXPECT_EQ(LoadHoldChoice(true), stored);

    // A schedule edited by hand into something unreadable is kept, with the switch off.
    QSettings().setValue(QStringLiteral("run/activeHours"), QStringLiteral("Mon 25:00-26:00"));
    const HoldChoice read = LoadHoldChoice(true);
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
