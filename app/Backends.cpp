#include "Backends.h"

#include "platform/Failure.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/browser/BackgroundBrowser.h"
#include "platform/browser/PagePointer.h"
#include "platform/browser/PageReleasingPointer.h"

namespace kestrova::app {
namespace {

// Nobody sits at a machine with no display: the run never waits for a person.
class NoPerson final : public ActivitySource {
public:
    void restart() override {}
    std::optional<std::chrono::milliseconds> sinceUserInput() override { return std::nullopt; }
};

// Turns the pointer's Failure into a plain no; an exception of another type still passes through.
bool Usable(Pointer& pointer)
{
    try {
        pointer.ensureAvailable();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

} // namespace

PointerPlace ChoosePointerPlace(std::optional<PointerPlace> asked, bool browserOffScreen, SessionKind session,
                                const std::function<bool()>& xPointerUsable)
{
    if (asked)
        return *asked;
    if (browserOffScreen || session == SessionKind::Wayland || !xPointerUsable())
        return PointerPlace::Page;
    return PointerPlace::Screen;
}

Backends CreateBackends(const Presets& presets, const Parts& parts)
{
    const bool window = !presets.noWindow;
    const BrowserPlace place = parts.browserPlace(presets.webdriver);
    for (const QString& note : place.notes)
        parts.say(note);
    if (presets.webdriver && presets.webdriver->passwordGiven())
        parts.say(PasswordOnCommandLineNote());

    Backends backends;
    backends.session = parts.session;
    if (window)
        backends.windows = std::make_unique<QtWindowServices>();
    backends.clock = std::make_unique<SystemClock>();
    backends.scheduler =
        std::make_unique<QtScheduler>(*backends.clock, window ? parts.modalDialog : QtScheduler::ModalDialog());
    backends.dice = std::make_unique<SystemDice>();
    Screen screen;
    if (window) {
        screen = parts.screen();
        backends.activity = std::move(screen.activity);
    } else {
        backends.activity = std::make_unique<NoPerson>();
    }
    // With no window there is no display to move a pointer on.
    const auto asked = window ? presets.pointer : std::optional(PointerPlace::Page);
    backends.place = ChoosePointerPlace(asked, presets.headless || place.remote.has_value(),
                                        parts.session, [&screen] { return Usable(*screen.pointer); });
    backends.driver = place.remote ? parts.remoteBrowser(*place.remote, presets.headless, presets.browserArgs)
                                   : parts.localBrowser(presets.headless, presets.browserArgs);
    backends.browser = std::make_unique<BackgroundBrowser>(*backends.driver, *backends.scheduler);
    if (backends.place == PointerPlace::Page) {
        parts.say(QStringLiteral("Kestrova moves the pointer inside the browser's page."));
        backends.pointer = std::make_unique<PagePointer>(*backends.browser);
        // The activity source reads the X pointer, which must outlive it.
        backends.screen = std::move(screen.pointer);
    } else {
        parts.say(QStringLiteral("Kestrova moves the screen's pointer."));
        backends.pointer = std::make_unique<PageReleasingPointer>(
            std::move(screen.pointer), *backends.browser,
            [say = parts.say](const std::string& line) { say(QString::fromStdString(line)); });
    }
    return backends;
}

} // namespace kestrova::app
