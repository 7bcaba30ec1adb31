#pragma once
#include "platform/Controls.h"
#include "settings/Catalogue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrova::test {

// The windows' controls as a table, with the start values of a fresh program. A change
// notification can be attached to a box; it runs only when a write changes the text.
class FakeControls final : public Controls {
public:
    FakeControls()
    {
        for (const auto& setting : BoxSettings())
            m_text[std::string(setting.name)] = std::string(setting.startText);
        m_text[std::string(control::kCurrentWebSite)] = "";
        m_enabled = {{"cmdStart", true}, {"cmdStop", false}};
    }

    std::string text(std::string_view name) override { return m_text.at(std::string(name)); }
    void setText(std::string_view name, std::string_view text) override
    {
        auto& current = m_text.at(std::string(name));
        if (current == text)
            return;
        current = std::string(text);
        writes.push_back(std::string(name) + "=" + current);
        if (const auto it = onChange.find(std::string(name)); it != onChange.end())
            it->second();
    }
    int check(std::string_view name) override
    {
        const auto it = m_check.find(std::string(name));
        return it == m_check.end() ? 0 : it->second;
    }
    void setEnabled(std::string_view name, bool enabled) override { m_enabled[std::string(name)] = enabled; }
    void reportUnusable(std::string_view name, std::string_view why) override
    {
        unusable.push_back(std::string(name) + ": " + std::string(why));
    }

    void setCheck(const std::string& name, int value) { m_check[name] = value; }
    bool enabled(const std::string& name) const { return m_enabled.at(name); }

    std::map<std::string, std::function<void()>> onChange;
    std::vector<std::string> writes;
    std::vector<std::string> unusable;

private:
    std::map<std::string, std::string> m_text;
    std::map<std::string, int> m_check;
    std::map<std::string, bool> m_enabled;
};

} // namespace kestrova::test
