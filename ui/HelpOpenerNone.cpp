#include "HelpOpener.h"

namespace kestrova::ui {
namespace {

// Used only in a build without the help viewer.
class NoHelp final : public HelpOpener {
public:
    void open(const QString&, const QString&) override {}
    void close() override {}
};

} // namespace

std::unique_ptr<HelpOpener> MakeHelpOpener(WindowServices&, const QString&)
{
    return std::make_unique<NoHelp>();
}

} // namespace kestrova::ui
