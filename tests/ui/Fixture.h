#pragma once
#include "platform/Failure.h"
#include "app/Windows.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/qt/SettingsStore.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrova::ui::test {

// What the next start would read from the settings file.
inline bool KeptOn(SettingsKey key) { return SettingsStore({}).isOn(key); }
inline QString KeptText(SettingsKey key) { return SettingsStore({}).text(key); }

// A freshly started main window, shown, with its two advanced windows loaded hidden, put together
// as the program puts them.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_windows = std::make_unique<app::Windows>(m_services, m_store, QtWindowServices::programFolder());
        m_window = &m_windows->main();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }

    template <typename T = QWidget>
    T* in(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    template <typename T = QWidget>
    T* main(const char* name) { return in<T>(m_window, name); }
    QLineEdit* box(const char* name) { return main<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return main<QCheckBox>(name); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    QtWindowServices m_services;
    SettingsStore m_store{{}};
    std::unique_ptr<app::Windows> m_windows;
    MainWindow* m_window = nullptr;
};

} // namespace kestrova::ui::test
