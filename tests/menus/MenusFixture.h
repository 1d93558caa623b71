#pragma once

#include "../hud/PlayScreenFixture.h"

#include "../support/FakeApplication.h"
#include "menus/HomePanelControl.h"
#include "menus/MyGameManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/GameObject.h"
#include "platform/services/Mediation.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

namespace cs::test {

/// The game scene with its menus, an application that records what it is asked, and a
/// mediation report the test delivers; trace lines are kept.
class MenusTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        engine.services().application = &app;
        engine.services().mediation = &mediation;
        engine.trace().capture([this](const std::string& line) { lines.push_back(line); });
    }

    MyGameManager& menus() { return *MyGameManager::Inst; }
    HomePanelControl& home() { return *HomePanelControl::Instance; }
    SettingsPanelControl& settings() { return *SettingsPanelControl::Instance; }

    /// The device's back key for one frame.
    void back() {
        input.back = true;
        engine.tick();
        input.back = false;
    }
    /// A click on the button of the first active object with this name.
    void click(const std::string& name) {
        GameObject* o = world().find(name);
        ASSERT_NE(o, nullptr) << name;
        Button* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        if (b->interactable) {
            b->click();
        }
    }
    static float scaleOf(const ObjectRef& o) { return o.get()->transform().localScale().x; }
    int traced(const std::string& needle) const {
        int n = 0;
        for (const std::string& l : lines) {
            n += l.find(needle) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    FakeApplication app;
    Mediation mediation;
    std::vector<std::string> lines;
};

} // namespace cs::test
