#include "HelpOpener.h"

#include "ui/help/HelpViewer.h"

namespace kestrova::ui {
namespace {

class ViewerOpener final : public HelpOpener {
public:
    ViewerOpener(WindowServices& windows, const QString& folder) : m_viewer(windows, folder) {}
    void open(const QString& fileName, const QString& caption) override { m_viewer.open(fileName, caption); }
    void close() override { m_viewer.close(); }

private:
    HelpViewer m_viewer;
};

} // namespace

std::unique_ptr<HelpOpener> MakeHelpOpener(WindowServices& windows, const QString& documentFolder)
{
    return std::make_unique<ViewerOpener>(windows, documentFolder);
}

} // namespace kestrova::ui
