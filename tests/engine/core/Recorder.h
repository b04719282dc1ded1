// A component that writes each callback it gets into a shared event list.
#pragma once

#include "platform/Component.h"
#include "platform/Physics.h"

#include <string>
#include <vector>

namespace tests {

/// Records "LABEL.callback" lines; the label defaults to the object's name.
class Recorder : public platform::Component {
public:
    Recorder(std::vector<std::string>& events, std::string label = {}) : events_(events), label_(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(platform::Collider& other) override { note("enter " + other.object().name()); }
    void onTriggerExit(platform::Collider& other) override { note("exit " + other.object().name()); }

    void note(const std::string& what) { events_.push_back((label_.empty() ? object().name() : label_) + "." + what); }

private:
    std::vector<std::string>& events_;
    std::string label_;
};

} // namespace tests
