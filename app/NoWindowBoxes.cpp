#include "NoWindowBoxes.h"

#include "settings/Catalogue.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestrova::app {
namespace {

// Boxes by control name, with their texts, in the order set.
using Settings = std::vector<std::pair<std::string, std::string>>;

// An interval option of a run with no window: one box's seconds, or four for the advanced timing.
struct IntervalOption {
    QString option;
    Box fixed;
    bool advanced;
};

// The boxes that an interval option sets, with their texts, or why it cannot be used: the box's
// own rule with the mode box as the option's --*-random leaves it.
std::variant<Settings, QString> CheckIntervals(const IntervalOption& option, const QString& value, bool randomized)
{
    const QStringList texts = option.advanced ? value.split(QLatin1Char(',')) : QStringList{value};
    if (texts.size() != (option.advanced ? 4 : 1))
        return QStringLiteral("--%1: %2 is not four numbers of seconds separated by commas.")
            .arg(option.option, Quoted(value));
    Settings boxes;
    for (int n = 0; n < texts.size(); ++n) {
        const BoxSetting& box = option.advanced ? AlternativeOf(option.fixed, n + 1) : SettingOf(option.fixed);
        const std::string text = texts[n].toStdString();
        if (const auto why = WhyUnusable(box, text, randomized))
            return QStringLiteral("--%1: %2.").arg(option.option, QString::fromStdString(*why));
        boxes.emplace_back(box.name, text);
    }
    return boxes;
}

// The boxes of one kind of event in a run with no window: its interval, its four advanced ones and
// whether its waits are random, // whose random mode box is the catalogue's.
struct IntervalBoxes {
    const char* fixed;
    const char* four;
    const char* random;
    Box box;
    std::string_view advancedBox;
};

const IntervalBoxes kIntervalBoxes[] = {
    {"site-interval", "site-intervals", "site-random", Box::TimeIntervalWeb, control::kAdvancedTimingWeb},
    {"cursor-interval", "cursor-intervals", "cursor-random", Box::TimeIntervalCursor, control::kAdvancedTimingCursor},
};


void Tick(Settings& settings, std::string_view box, bool on) { settings.emplace_back(box, on ? "1" : "0"); }

// The boxes' start texts, joined as the option would give them.
QString StartTexts(Box box, bool advanced)
{
    QStringList starts;
    for (int n = 1; n <= (advanced ? 4 : 1); ++n)
        starts << QString::fromUtf8((advanced ? AlternativeOf(box, n) : SettingOf(box)).startText);
    return starts.join(QLatin1Char(','));
}

// Sets one kind of event's boxes from its options, or says why it cannot. The start texts are
// checked too: a randomized bound must fit where a fixed interval need not.
std::optional<QString> SetIntervals(const QCommandLineParser& parser, const IntervalBoxes& kind, Settings& settings)
{
    const bool randomized = parser.isSet(QString::fromUtf8(kind.random));
    Tick(settings, SettingOf(kind.box).mode, randomized);
    Tick(settings, kind.advancedBox, parser.isSet(QString::fromUtf8(kind.four)));
    for (const bool advanced : {false, true}) {
        const QString name = QString::fromUtf8(advanced ? kind.four : kind.fixed);
        const bool given = parser.isSet(name);
        const auto boxes =
            CheckIntervals({name, kind.box, advanced}, given ? parser.value(name) : StartTexts(kind.box, advanced),
                           randomized);
        if (const auto* wrong = std::get_if<QString>(&boxes))
            return *wrong;
        if (given)
            settings.insert(settings.end(), std::get<0>(boxes).begin(), std::get<0>(boxes).end());
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> SetNoWindowBoxes(const QCommandLineParser& parser, Presets& presets)
{
    Settings& settings = presets.settings;
    if (presets.likeAPerson)
        Tick(settings, control::kLikeAPerson, *presets.likeAPerson);
    if (presets.dwell)
        settings.emplace_back(SettingOf(Box::Dwell).name, presets.dwell->toStdString());
    for (const IntervalBoxes& kind : kIntervalBoxes)
        if (const auto wrong = SetIntervals(parser, kind, settings))
            return wrong;
    const QString confine = QStringLiteral("confine");
    Tick(settings, control::kAdvMouseClicks, parser.isSet(QStringLiteral("cursor-path")));
    Tick(settings, control::kMouseClick, parser.isSet(QStringLiteral("click")));
    Tick(settings, control::kConfineCursorMoves, parser.isSet(confine));
    if (parser.isSet(confine)) {
        const BoxSetting& box = SettingOf(Box::ConfineCursorMoves);
        const std::string text = parser.value(confine).toStdString();
        if (const auto why = WhyUnusable(box, text, true))
            return QStringLiteral("--confine: %1.").arg(QString::fromStdString(*why));
        settings.emplace_back(box.name, text);
    }
    return std::nullopt;
}

} // namespace kestrova::app
