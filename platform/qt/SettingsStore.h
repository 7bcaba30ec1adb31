#pragma once
// The settings kept between starts, all of them, in one file: QSettings' own under the user's
// configuration folder (~/.config/kestrova/kestrova.conf, or under $XDG_CONFIG_HOME). Every change
// is written at once, since Exit ends the program without running any destructor, and the file is
// left readable by its owner alone every time, since it may keep a WebDriver server's password.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova {

enum class SettingsKey {
    PauseWhileUserActive,
    BrowseLikeAPerson,
    SecondsOnAPage,
    KeepActiveHours,
    ActiveHours,
    PauseOnBattery,
    PauseWhenFullScreen,
    WebDriverServer,
    KeepScreenAwake,
    StartWithSession,
    StartRunWithSession,
};

struct KeptSetting {
    enum class Kind { Switch, Text };

    SettingsKey key;
    std::string_view fileKey; // as earlier Kestrovas wrote it: the files people have must go on working
    Kind kind;
    bool startOn; // a switch's state while the file keeps none; a text starts empty
    std::string_view caption; // what the person knows it by
};

// Every kept setting, in the order of SettingsKey.
std::span<const KeptSetting> KeptSettings();
const KeptSetting& KeptSettingOf(SettingsKey key);

class SettingsStore final : public QObject {
    Q_OBJECT
public:
    // Told, once a run, the line that says why the settings file could not be written.
    using Report = std::function<void(const QString& line)>;
    using Change = std::pair<SettingsKey, QVariant>;

    // Reads the environment's folders once, now. A file that other accounts could read or write
    // is made readable by its owner alone.
    explicit SettingsStore(Report report);

    bool isOn(SettingsKey key) const;
    // Empty when nothing is kept.
    QString text(SettingsKey key) const;
    // Whether the file keeps a value, rather than the start value standing in.
    bool isKept(SettingsKey key) const;

    // Writes now, together; an empty text takes the key out of the file. A change that cannot be
    // written holds until the program ends, and the first such change of a run is reported. Empty
    // once written; otherwise that line.
    std::optional<QString> set(const std::vector<Change>& changes);
    std::optional<QString> set(SettingsKey key, bool on) { return set({{key, on}}); }
    std::optional<QString> set(SettingsKey key, const QString& text) { return set({{key, text}}); }

    // Whether a change could not be written during this run, and the line that said so.
    bool hasAccessError() const { return !m_accessError.isEmpty(); }
    const QString& accessError() const { return m_accessError; }

    // The file as found at start could be read by other accounts, and is now owner-only.
    bool madeOwnerOnlyAtStart() const { return m_madeOwnerOnly; }
    QString fileName() const;

signals:
    // A setting took a new value, from whichever window or menu changed it.
    void changed(kestrova::SettingsKey key);

private:
    QVariant value(SettingsKey key) const;
    std::optional<QString> write(const std::vector<Change>& changes) const;

    Report m_report;
    bool m_hasAHome = false;
    bool m_madeOwnerOnly = false;
    QString m_accessError;
    std::map<SettingsKey, QVariant> m_unwritten; // changes that hold only until the program ends
};

} // namespace kestrova
